#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/fault_hook.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"
#include "platform/temporary_file.h"

namespace album {

int openPlainFile(const QString& path, Status* error, struct stat* st) {
  const QByteArray native = QFile::encodeName(path);
  auto fail = [&](StatusKind kind, const QString& reason) {
    if (error) *error = Status::Error(kind, path, reason);
    return -1;
  };
  auto failWith = [&](int err) { return fail(kindOfErrno(err), systemError(err)); };
  if (native.isEmpty() || holdsNul(path)) return failWith(ENOENT);
  // Opened without waiting, and only a plain file is read: a named pipe would hold the reader
  // until somebody writes into it, a device would never end.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EPERM) && FileExists(path))
    return fail(StatusKind::Permission,
                QStringLiteral("ファイルを読み取れません (アクセスが許可されていません)"));
  if (fd < 0) return failWith(errno);
  struct stat own;
  if (!st) st = &own;
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    ::close(fd);
    return fail(StatusKind::BadData, QStringLiteral("通常のファイルではありません"));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<QByteArray> readFileBytes(const QString& path, Status* error) {
  auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
    if (error) *error = Status::Error(StatusKind::Other, path, reason);
    return std::nullopt;
  };
  const int fd = openPlainFile(path, error, nullptr);
  if (fd < 0) return std::nullopt;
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

// A replaced file keeps its permissions (a settings file made private stays private); a new
// one gets what the umask allows.
mode_t modeFor(const QByteArray& target) {
  struct stat st;
  if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return newFileMode();
}

Status failure(const QString& path, int err, const QByteArray& tmp) {
  if (!tmp.isEmpty()) ::unlink(tmp.constData());
  return systemFailure(path, err);
}

// found is what stands at target now; Same never comes here.
Status replaceNative(const QString& path, const QByteArray& target, QByteArrayView bytes,
                     OnDisk found, Durability durability) {
  // A page found missing needs no look at the permissions of a file that is not there.
  const bool absent = found == OnDisk::Absent;
  // The rename would replace a file the user protected from writing without a word.
  if (!absent && isWriteProtected(path))
    return Status::Error(StatusKind::Permission, path, kWriteProtected);
  if (faultInjected(FileOp::Create, path)) return failure(path, EACCES, {});
  QByteArray tmp = temporaryTemplate(target);
  Status created;
  const int fd = createTemporaryFile(path, tmp, &created);
  if (fd < 0) return created;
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
