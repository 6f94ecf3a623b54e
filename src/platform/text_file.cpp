#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>

#include "platform/fault_hook.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"

namespace album {

std::optional<QByteArray> readFileBytes(const QString& path, Status* error) {
  const QByteArray native = QFile::encodeName(path);
  auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
    if (error) *error = Status::Error(path, reason);
    return std::nullopt;
  };
  if (native.isEmpty() || holdsNul(path)) return fail(systemError(ENOENT));
  // Opened without waiting, and only a plain file is read: a named pipe would hold the reader
  // until somebody writes into it, a device would never end.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EPERM) && FileExists(path))
    return fail(QStringLiteral("ファイルを読み取れません (アクセスが許可されていません)"));
  if (fd < 0) return fail(systemError(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(QStringLiteral("通常のファイルではありません"));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  QFile f;
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return fail(f.errorString());
  }
  QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return fail(f.errorString());
  return bytes;
}

QByteArrayList splitLines(QByteArrayView bytes) {
  QByteArrayList lines;
  LineReader<QByteArrayView> reader(bytes);
  while (const std::optional<QByteArrayView> line = reader.next()) lines << line->toByteArray();
  return lines;
}

namespace {

mode_t newFileMode() {
  // The umask can only be read by setting it; do it once, before any thread may create files.
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
  }();
  return mode;
}

// A replaced file keeps its permissions (a settings file made private stays private); a new
// one gets what the umask allows.
mode_t modeFor(const QByteArray& target) {
  struct stat st;
  if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return newFileMode();
}

// The temporary file stands beside the target, so that the rename stays within one file
// system, under the target's name and ".fern-XXXXXX". A target name that leaves no room for
// those 12 bytes within the longest name a folder holds gets the short name ".fern-XXXXXX", so
// every name the system can hold can be written.
QByteArray temporaryTemplate(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  const qsizetype nameLength = target.size() - (slash + 1);
  if (nameLength + 12 <= NAME_MAX) return target + ".fern-XXXXXX";
  return target.left(slash + 1) + ".fern-XXXXXX";
}

Status failure(const QString& path, int err, const QByteArray& tmp) {
  if (!tmp.isEmpty()) ::unlink(tmp.constData());
  return Status::Error(path, systemError(err));
}

// found is what stands at target now; Same never comes here.
Status replaceNative(const QString& path, const QByteArray& target, QByteArrayView bytes,
                     OnDisk found, Durability durability) {
  // A page found missing needs no look at the permissions of a file that is not there.
  const bool absent = found == OnDisk::Absent;
  // The rename would replace a file the user protected from writing without a word.
  if (!absent && isWriteProtected(path)) return Status::Error(path, kWriteProtected);
  if (faultInjected(FileOp::Create, path)) return failure(path, EACCES, {});
  QByteArray tmp = temporaryTemplate(target);
  int fd = ::mkstemp(tmp.data());
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // The file itself may be writable; it is its folder that takes no new file.
    const int err = errno;
    const qsizetype slash = tmp.lastIndexOf('/');
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : QFile::decodeName(tmp.left(slash));
    return Status::Error(folder,
                         QStringLiteral("フォルダに書き込めません (%1)").arg(systemError(err)));
  }
  if (fd < 0) return failure(path, errno, {});
  ::fchmod(fd, absent ? newFileMode() : modeFor(target));
  const char* p = bytes.data();
  qsizetype left = bytes.size();
  // An injected write failure strikes as a full disk does: after part of the bytes are out.
  const bool diskFills = faultInjected(FileOp::Write, path);
  if (diskFills) left /= 2;
  while (left > 0) {
    ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return failure(path, err, tmp);
    }
    p += n;
    left -= n;
  }
  if (diskFills) {
    ::close(fd);
    return failure(path, ENOSPC, tmp);
  }
  if (durability == Durability::Synced && ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return failure(path, err, tmp);
  }
  if (::close(fd) != 0) return failure(path, errno, tmp);
  if (faultInjected(FileOp::Rename, path)) return failure(path, EIO, tmp);
  if (::rename(tmp.constData(), target.constData()) != 0) return failure(path, errno, tmp);
  return Status::Ok();
}

}  // namespace

Status writeComparedFile(const QString& path, QByteArrayView bytes, OnDisk found,
                         Durability durability) {
  if (found == OnDisk::Same) return Status::Ok();
  if (holdsNul(path)) return failure(path, EINVAL, {});
  return replaceNative(path, QFile::encodeName(path), bytes, found, durability);
}

Status writeFileAtomic(const QString& path, QByteArrayView bytes, WriteMode mode,
                       Durability durability) {
  if (holdsNul(path)) return failure(path, EINVAL, {});
  const QByteArray target = QFile::encodeName(path);
  const OnDisk found =
      mode == WriteMode::SkipIfUnchanged ? compareNativeWithDisk(target, bytes) : OnDisk::Other;
  if (found == OnDisk::Same) return Status::Ok();
  return replaceNative(path, target, bytes, found, durability);
}

}  // namespace album
