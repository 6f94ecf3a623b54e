// Whole-file reading, line splitting, and the atomic replacement every written file goes
// through.
#include "platform/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "platform/fault_hook.h"
#include "platform/file_system.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

TEST(TextFile, ReadFileBytesGivesTheWholeFileOrSaysWhy) {
  TempFolder t;
  const QByteArray bytes("a\r\n\x80\x00z", 6);
  const QString path = t.write("x.frn", bytes);
  EXPECT_EQ(readFileBytes(path), bytes);

  // None of these may hold the reader: a named pipe nobody writes into, a device without end,
  // a folder, a name that is missing, a name with a NUL that would name another file.
  const QString pipe = t.file("pipe.frn");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString shortened = t.write("a", "not this");
  for (const QString& bad : {t.file("none.frn"), t.makeFolder("dir.frn"), pipe,
                             QStringLiteral("/dev/zero"), shortened + QStringLiteral("\0/../a")}) {
    Status error;
    EXPECT_FALSE(readFileBytes(bad, &error).has_value()) << bad.toStdString();
    EXPECT_FALSE(error.ok);
    EXPECT_EQ(error.path, bad);
  }
}

TEST(TextFile, SplitLinesAsTheLineReaderSeesThem) {
  struct {
    QByteArray bytes;
    QByteArrayList lines;
  } const cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\nb\n", {"a", "", "b"}},  // LF alone ends a line too
      {"a\rb\r\n", {"a\rb"}},        // a CR not before LF stays in the line
      {"a\r\r\n", {"a\r"}},
      {"\x95\x5c\r\n\x83\x5c", {"\x95\x5c", "\x83\x5c"}},  // trail bytes 0x5C are no concern
  };
  for (const auto& c : cases)
    EXPECT_EQ(splitLines(c.bytes), c.lines) << c.bytes.toHex().toStdString();
}

struct timespec modificationTime(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_mtim;
}

void setOldModificationTime(const QString& path) {
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

TEST(WriteFileAtomic, CreatesAndReplacesLeavingNoTemporaryFile) {
  TempFolder t;
  const QString path = t.file("page.html");
  ASSERT_TRUE(writeFileAtomic(path, "first").ok);
  EXPECT_EQ(t.read("page.html"), "first");
  ASSERT_TRUE(writeFileAtomic(path, "second, longer", WriteMode::Always, Durability::Synced).ok);
  EXPECT_EQ(t.read("page.html"), "second, longer");
  ASSERT_TRUE(writeFileAtomic(path, "").ok);
  EXPECT_EQ(t.read("page.html"), "");
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(t.names(), QStringList{"page.html"});
}

// Pages longer than the block the comparison reads at a time differ in their first, their
// last, or a middle block.
QByteArray big(char last = 'z', qsizetype at = 200000 - 1) {
  QByteArray bytes(200000, 'p');
  bytes[at] = last;
  return bytes;
}

TEST(WriteFileAtomic, SkipIfUnchangedLeavesOnlyAFileHoldingExactlyTheBytes) {
  struct {
    const char* name;
    QByteArray old;
    QByteArray bytes;
    WriteMode mode;
    bool rewritten;
  } const cases[] = {
      {"same_bytes_skipped", "same", "same", WriteMode::SkipIfUnchanged, false},
      {"same_size_other_bytes", "same", "sane", WriteMode::SkipIfUnchanged, true},
      {"longer", "same", "same!", WriteMode::SkipIfUnchanged, true},
      {"shorter", "same", "sam", WriteMode::SkipIfUnchanged, true},
      {"empty_over_empty", "", "", WriteMode::SkipIfUnchanged, false},
      {"empty_over_bytes", "same", "", WriteMode::SkipIfUnchanged, true},
      {"big_same", big(), big(), WriteMode::SkipIfUnchanged, false},
      {"big_last_byte", big(), big('y'), WriteMode::SkipIfUnchanged, true},
      {"big_first_byte", big(), big('y', 0), WriteMode::SkipIfUnchanged, true},
      {"big_block_border", big(), big('y', 65536), WriteMode::SkipIfUnchanged, true},
      {"big_one_byte_more", big(), big() + 'z', WriteMode::SkipIfUnchanged, true},
      {"always_rewrites", "same", "same", WriteMode::Always, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    const QString path = t.write("page.html", c.old);
    setOldModificationTime(path);
    ASSERT_TRUE(writeFileAtomic(path, c.bytes, c.mode).ok);
    EXPECT_EQ(t.read("page.html"), c.bytes);
    EXPECT_EQ(modificationTime(path).tv_sec != 1000000000, c.rewritten);
    EXPECT_EQ(t.names(), QStringList{"page.html"});
  }
}

// What may stand where a page was: each is dealt with as by a plain write, and nothing but the
// page's own name is ever written.
TEST(WriteFileAtomic, SkipIfUnchangedOverWhatIsNoPlainPage) {
  const QByteArray page("<html>page</html>");
  for (const QByteArray& outside : {QByteArray("bait"), page}) {
    SCOPED_TRACE(outside.constData());
    TempFolder t;
    const QString bait = t.write("outside/keep.txt", outside);
    const QString link = t.file("html/link.html");
    t.makeFolder("html");
    ASSERT_TRUE(QFile::link(bait, link));
    ASSERT_TRUE(writeFileAtomic(link, page, WriteMode::SkipIfUnchanged).ok);
    EXPECT_EQ(t.read("html/link.html"), page);
    EXPECT_EQ(t.read("outside/keep.txt"), outside);
  }

  TempFolder t;
  t.write("html/page.html/inside.txt", "keep");
  EXPECT_FALSE(writeFileAtomic(t.file("html/page.html"), page, WriteMode::SkipIfUnchanged).ok);
  EXPECT_EQ(t.names("html/page.html"), QStringList{"inside.txt"});
  EXPECT_EQ(t.names("html"), QStringList{"page.html"});

  // A named pipe nobody writes into must not hold the run.
  const QString pipe = t.file("html/pipe.html");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_TRUE(writeFileAtomic(pipe, page, WriteMode::SkipIfUnchanged).ok);
  EXPECT_EQ(t.read("html/pipe.html"), page);

  // A page the user protected from writing is left when it holds the bytes already, refused
  // otherwise, and keeps its bytes either way.
  const QString guarded = t.write("html/guarded.html", page);
  TempFolder::setReadOnly(guarded, true);
  EXPECT_TRUE(writeFileAtomic(guarded, page, WriteMode::SkipIfUnchanged).ok);
  const Status refused = writeFileAtomic(guarded, "<html>other</html>", WriteMode::SkipIfUnchanged);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.kind, StatusKind::Permission);
  EXPECT_EQ(refused.reason, kWriteProtected);  // the words the run lists the page with
  EXPECT_EQ(t.read("html/guarded.html"), page);
  TempFolder::setReadOnly(guarded, false);
}

// A failure at any step leaves the old file byte for byte (or no file where there was none)
// and no temporary file beside it.
TEST(WriteFileAtomic, FailureAtAnyStepLeavesTheOldFile) {
  const QByteArray old("old\r\ncontent\x80", 13);
  for (FileOp op : {FileOp::Create, FileOp::Write, FileOp::Rename}) {
    for (bool existed : {true, false}) {
      SCOPED_TRACE(testing::Message() << "op " << int(op) << (existed ? " existing" : " new"));
      TempFolder t;
      const QString path = existed ? t.write("frn.ini", old) : t.file("frn.ini");
      ScopedFaultHook hook([op, path](FileOp o, const QString& p) { return o == op && p == path; });
      const Status s = writeFileAtomic(path, "new bytes", WriteMode::Always, Durability::Synced);
      EXPECT_FALSE(s.ok);
      EXPECT_EQ(s.path, path);
      EXPECT_FALSE(s.reason.isEmpty());
      if (existed) {
        EXPECT_EQ(t.read("frn.ini"), old);
        EXPECT_EQ(t.names(), QStringList{"frn.ini"});
      } else {
        EXPECT_TRUE(t.names().isEmpty()) << t.names().join(u',').toStdString();
      }
    }
  }
}

TEST(WriteFileAtomic, FailsWhereNoFileCanStand) {
  TempFolder t;
  const Status missing = writeFileAtomic(t.file("no-folder/page.html"), "x");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.path, t.file("no-folder/page.html"));

  t.write("html/inside.txt", "keep");
  EXPECT_FALSE(writeFileAtomic(t.file("html"), "x").ok);
  EXPECT_EQ(t.names("html"), QStringList{"inside.txt"});
  EXPECT_EQ(t.names(), QStringList{"html"});
}

TEST(WriteFileAtomic, ReplacedFileKeepsItsPermissions) {
  TempFolder t;
  const QString path = t.write("frn.ini", "old");
  ::chmod(QFile::encodeName(path).constData(), 0600);
  ASSERT_TRUE(writeFileAtomic(path, "new").ok);
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
