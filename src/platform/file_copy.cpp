#include "platform/file_copy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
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

}  // namespace

CopyResult copyToFreeName(const QString& source, const QString& target,
                          const std::atomic<bool>& cancel) {
  const auto failed = [](const QString& path, int err) {
    return CopyResult{CopyResult::Failed, systemFailure(path, err)};
  };
  struct stat st;
  Status error;
  Descriptor in(openPlainFile(source, &error, &st));
  if (in.get() < 0) return {CopyResult::Failed, error};
  if (holdsNul(target)) return failed(target, EINVAL);
  const QByteArray native = QFile::encodeName(target);
  if (FileExists(target) || FolderExists(target)) return {CopyResult::Taken, {}};
  if (faultInjected(FileOp::Create, target)) return failed(target, EACCES);

  QByteArray tmp = temporaryTemplate(native);
  Descriptor out(createTemporaryFile(target, tmp, &error));
  if (out.get() < 0) return {CopyResult::Failed, error};
  // From here on every way out that is not Copied removes the temporary file.
  std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> removeTmp(
      &tmp, [](const QByteArray* t) { ::unlink(t->constData()); });
  ::fchmod(out.get(), newFileMode());

  const std::unique_ptr<char[]> buffer(new char[kChunk]);
  for (;;) {
    if (cancel.load()) return {CopyResult::Cancelled, {}};
    const ssize_t n = readFully(in.get(), buffer.get(), kChunk);
    if (n < 0) return failed(source, errno);
    if (n == 0) break;
    // Asked before every chunk, so that an injected failure strikes as a full disk does: with
    // part of the bytes out.
    if (faultInjected(FileOp::Write, target)) return failed(target, ENOSPC);
    if (!writeFully(out.get(), buffer.get(), size_t(n))) return failed(target, errno);
  }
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
