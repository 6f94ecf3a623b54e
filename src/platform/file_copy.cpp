#include "platform/file_copy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHashFunctions>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/fault_hook.h"
#include "platform/file_system.h"
#include "platform/temporary_file.h"
#include "platform/text_file.h"

namespace album {

namespace {

// Big enough that a camera's picture takes a handful of reads, small enough that a cancel is
// heard within a few milliseconds.
constexpr size_t kChunk = 1 << 20;

class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now, reporting what close says (a full disk may show only here).
  int close() {
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc;
  }

 private:
  int m_fd;
};

// Reads up to size bytes, as many as the file still holds; -1 on an error.
ssize_t readFully(int fd, char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += size_t(n);
  }
  return ssize_t(got);
}

bool writeFully(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes += n;
    size -= size_t(n);
  }
  return true;
}

// Gives tmp the name target without replacing anything there: EEXIST when it is taken. A file
// system that cannot rename without replacing (RENAME_NOREPLACE) gets a hard link instead, and
// one that has neither (FAT on a memory card) a rename after a look, the best it allows.
int linkWithoutReplacing(const QByteArray& tmp, const QByteArray& target) {
  if (::renameat2(AT_FDCWD, tmp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  if (::link(tmp.constData(), target.constData()) == 0) {
    ::unlink(tmp.constData());
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
  struct stat st;
  if (::lstat(target.constData(), &st) == 0) return EEXIST;
  return ::rename(tmp.constData(), target.constData()) == 0 ? 0 : errno;
}

// What check says of the file open at fd, read from its start; the descriptor is left at the
// start again.
QString refusalOf(int fd, const ContentCheck& check) {
  if (!check) return {};
  QString why;
  {
    QFile content;
    if (::lseek(fd, 0, SEEK_SET) != 0 ||
        !content.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
      return systemError(errno);
    why = check(content);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) return systemError(errno);
  return why;
}

// One reading of a file from its start, chunk by chunk, with a hash of what it read: enough to
// tell one version of a file from another (nobody chooses the bytes against it here).
struct Pass {
  enum End { Whole, Cancelled, Unreadable, Stopped } end = Whole;
  size_t hash = 0;
  int err = 0;  // for Unreadable
};

// Hands each chunk to use, which stops the pass by returning false. cancel is read between
// chunks.
template <typename Use>
Pass readThrough(int fd, char* buffer, const std::atomic<bool>& cancel, Use use) {
  Pass pass;
  if (::lseek(fd, 0, SEEK_SET) != 0) return {Pass::Unreadable, 0, errno};
  for (;;) {
    if (cancel.load()) return {Pass::Cancelled};
    const ssize_t n = readFully(fd, buffer, kChunk);
    if (n < 0) return {Pass::Unreadable, 0, errno};
    if (n == 0) return pass;
    pass.hash = qHashBits(buffer, size_t(n), pass.hash);
    if (!use(size_t(n))) return {Pass::Stopped};
  }
}

}  // namespace

CopyResult copyToFreeName(const QString& source, const QString& target,
                          const std::atomic<bool>& cancel, const ContentCheck& check) {
  const auto failed = [](const QString& path, int err) {
    return CopyResult{CopyResult::Failed, systemFailure(path, err)};
  };
  const auto refused = [](const QString& path, StatusKind kind, const QString& reason) {
    return CopyResult{CopyResult::Failed, Status::Error(kind, path, reason)};
  };
  struct stat st;
  Status error;
  Descriptor in(openPlainFile(source, &error, &st));
  if (in.get() < 0) return {CopyResult::Failed, error};
  if (holdsNul(target)) return failed(target, EINVAL);
  const QByteArray native = QFile::encodeName(target);
  if (FileExists(target) || FolderExists(target)) return {CopyResult::Taken, {}};
  if (faultInjected(FileOp::Create, target)) return failed(target, EACCES);
  // Refused before anything is written: a big file that is no picture costs no copy.
  if (const QString why = refusalOf(in.get(), check); !why.isEmpty())
    return refused(source, StatusKind::BadData, why);

  QByteArray tmp = temporaryTemplate(native);
  Descriptor out(createTemporaryFile(target, tmp, &error));
  if (out.get() < 0) return {CopyResult::Failed, error};
  // From here on every way out that is not Copied removes the temporary file.
  std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> removeTmp(
      &tmp, [](const QByteArray* t) { ::unlink(t->constData()); });
  ::fchmod(out.get(), newFileMode());

  const std::unique_ptr<char[]> buffer(new char[kChunk]);
  for (int attempt = 1;; ++attempt) {
    if (::fstat(in.get(), &st) != 0) return failed(source, errno);
    if (::ftruncate(out.get(), 0) != 0 || ::lseek(out.get(), 0, SEEK_SET) != 0)
      return failed(target, errno);
    CopyResult stopped;
    const Pass copy = readThrough(in.get(), buffer.get(), cancel, [&](size_t n) {
      // Asked before every chunk, so that an injected failure strikes as a full disk does: with
      // part of the bytes out.
      if (faultInjected(FileOp::Write, target)) stopped = failed(target, ENOSPC);
      else if (!writeFully(out.get(), buffer.get(), n)) stopped = failed(target, errno);
      return stopped.outcome == CopyResult::Copied;
    });
    // Read again: a source written to while it was copied (a camera still saving, a program
    // rewriting it) gives other bytes now, and the copy may hold parts of two versions.
    const Pass again = copy.end == Pass::Whole
                           ? readThrough(in.get(), buffer.get(), cancel, [](size_t) { return true; })
                           : copy;
    switch (again.end) {
      case Pass::Cancelled: return {CopyResult::Cancelled, {}};
      case Pass::Unreadable: return failed(source, again.err);
      case Pass::Stopped: return stopped;
      case Pass::Whole: break;
    }
    if (again.hash == copy.hash) break;
    if (attempt == kCopyAttempts)
      return refused(source, StatusKind::BadData,
                     QStringLiteral("コピーしている間にファイルが書き換えられました (%1 回)")
                         .arg(kCopyAttempts));
  }
  if (const QString why = refusalOf(out.get(), check); !why.isEmpty()) return refused(source, StatusKind::BadData, why);
  // The picture keeps the time it was taken at, as far as its file tells it.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (::futimens(out.get(), times) != 0) return failed(target, errno);
  if (out.close() != 0) return failed(target, errno);
  if (faultInjected(FileOp::Rename, target)) return failed(target, EIO);
  const int err = linkWithoutReplacing(tmp, native);
  if (err == EEXIST) return {CopyResult::Taken, {}};
  if (err != 0) return failed(target, err);
  removeTmp.release();
  return {CopyResult::Copied, {}};
}

Comparison compareFiles(const QString& a, const QString& b, Status* error) {
  struct stat sa, sb;
  Descriptor fa(openPlainFile(a, error, &sa));
  if (fa.get() < 0) return Comparison::Unreadable;
  Descriptor fb(openPlainFile(b, error, &sb));
  if (fb.get() < 0) return Comparison::Unreadable;
  if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return Comparison::Same;
  if (sa.st_size != sb.st_size) return Comparison::Different;
  const std::unique_ptr<char[]> ba(new char[kChunk]), bb(new char[kChunk]);
  for (;;) {
    const ssize_t na = readFully(fa.get(), ba.get(), kChunk);
    const ssize_t nb = na < 0 ? 0 : readFully(fb.get(), bb.get(), kChunk);
    if (na < 0 || nb < 0) {
      if (error) *error = systemFailure(na < 0 ? a : b, errno);
      return Comparison::Unreadable;
    }
    // A file that grew or shrank since the look at its size differs too.
    if (na != nb || std::memcmp(ba.get(), bb.get(), size_t(na)) != 0) return Comparison::Different;
    if (na == 0) return Comparison::Same;
  }
}

}  // namespace album
