// A failure's kind: what errno stands for, and what real failures of the file services carry,
// so that callers can branch on it rather than on the text shown to the user.
#include "platform/status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/file_copy.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

TEST(StatusKind, ErrnoMapsToItsKind) {
  const struct {
    int err;
    StatusKind kind;
  } cases[] = {
      {0, StatusKind::Ok},
      {ENOENT, StatusKind::NotFound},
      {ENOTDIR, StatusKind::NotFound},
      {EACCES, StatusKind::Permission},
      {EPERM, StatusKind::Permission},
      {EROFS, StatusKind::Permission},
      {ENOSPC, StatusKind::NoSpace},
      {EDQUOT, StatusKind::NoSpace},
      {EEXIST, StatusKind::Exists},
      {ENOTEMPTY, StatusKind::Exists},
      {ECANCELED, StatusKind::Cancelled},
      {ECONNREFUSED, StatusKind::Network},
      {ETIMEDOUT, StatusKind::Network},
      {EIO, StatusKind::Other},
      {ENAMETOOLONG, StatusKind::Other},
      {EINVAL, StatusKind::Other},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(kindName(kindOfErrno(c.err)), kindName(c.kind)) << "errno " << c.err;
    // The failure made from it carries the kind beside the words for the user.
    const Status s = systemFailure(QStringLiteral("/a/b"), c.err);
    EXPECT_EQ(s.kind, c.kind) << "errno " << c.err;
    EXPECT_EQ(s.reason, systemError(c.err)) << "errno " << c.err;
    EXPECT_EQ(s.path, QStringLiteral("/a/b"));
  }
  EXPECT_EQ(Status::Ok().kind, StatusKind::Ok);
}

// Real failures on a real folder. The tests run as root, whom the system's permission checks
// never stop: a protected file is refused by its mode bits, which the services honour for root
// too, and a folder the system refuses to write in is the fault hook's EACCES.
TEST(StatusKind, RealFailuresCarryTheirKind) {
  TempFolder t;
  const QString taken = t.write("taken.jpg", "T");
  const QString source = t.write("source.jpg", "S");
  const QString locked = t.write("locked.html", "L");
  TempFolder::setReadOnly(locked, true);
  const QString folder = t.makeFolder("folder");
  const std::atomic<bool> notCancelled{false};
  const struct {
    const char* label;
    std::function<Status()> fail;
    StatusKind kind;
  } cases[] = {
      {"read a missing file",
       [&] {
         Status s;
         readFileBytes(t.file("none.txt"), &s);
         return s;
       },
       StatusKind::NotFound},
      {"read a folder as a file",
       [&] {
         Status s;
         readFileBytes(folder, &s);
         return s;
       },
       StatusKind::BadData},
      {"folder in a missing folder", [&] { return CreateFolder(t.file("none/child")); },
       StatusKind::NotFound},
      {"folder where one stands", [&] { return CreateFolder(folder); }, StatusKind::Exists},
      {"move onto a name taken", [&] { return MoveFile(source, taken); }, StatusKind::Exists},
      {"move a missing file", [&] { return MoveFile(t.file("none.jpg"), folder + u'/'); },
       StatusKind::NotFound},
      {"delete a missing file", [&] { return DeleteFile(t.file("none.jpg")); },
       StatusKind::NotFound},
      {"delete a protected file", [&] { return DeleteFile(locked); }, StatusKind::Permission},
      {"replace a protected file", [&] { return writeFileAtomic(locked, "new"); },
       StatusKind::Permission},
      {"write where the system refuses",
       [&] {
         const ScopedFaultHook refuse(
             [](FileOp op, const QString&) { return op == FileOp::Create; });
         return writeFileAtomic(t.file("page.html"), "new");
       },
       StatusKind::Permission},
      {"write on a full disk",
       [&] {
         const ScopedFaultHook full([](FileOp op, const QString&) { return op == FileOp::Write; });
         return copyToFreeName(source, t.file("copy.jpg"), notCancelled).error;
       },
       StatusKind::NoSpace},
  };
  for (const auto& c : cases) {
    const Status s = c.fail();
    EXPECT_FALSE(s.ok) << c.label;
    EXPECT_FALSE(s.reason.isEmpty()) << c.label;
    EXPECT_STREQ(kindName(s.kind), kindName(c.kind))
        << c.label << ": " << s.message().toStdString();
  }
}

}  // namespace
