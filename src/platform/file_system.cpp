/*
 * Wraps the system's file calls so that a failed change comes back as a Status with the path, a
 * kind and a reason for the user. A path is checked for a NUL, encoded to native bytes and passed
 * to the call, whose errno systemFailure turns into that Status. Creating, moving and deleting ask
 * faultInjected after their checks and before the changing call, so an injected fault leaves the
 * disk as it was. MoveAllFiles is a loop over MoveFile and gathers its failures.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fault_hook.h"
#include "platform/path_names.h"

namespace album {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

Status refusedNul(const QString& path) { return systemFailure(path, EINVAL); }

bool statIs(const QString& path, mode_t kind) {
  if (holdsNul(path)) return false;
  struct stat st;
  if (::stat(native(path).constData(), &st) != 0) return false;
  // The mask drops the permission bits: 0100644 & 0170000 leaves 0100000, which is S_IFREG.
  return (st.st_mode & S_IFMT) == kind;
}

}  // namespace

bool holdsNul(const QString& path) { return path.contains(QChar(0)); }

QString systemError(int err) {
  switch (err) {
    case ENOENT:
      return QStringLiteral("ファイルまたはフォルダがありません");
    case EACCES:
    case EPERM:
      return QStringLiteral("アクセスが許可されていません");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("ディスクの空きが足りません");
    case EROFS:
      return QStringLiteral("読み取り専用のファイルシステムです");
    case EISDIR:
      return QStringLiteral("フォルダです");
    case ENOTDIR:
      return QStringLiteral("途中のフォルダがフォルダではありません");
    case ENAMETOOLONG:
      return QStringLiteral("名前が長すぎます");
    case EINVAL:
      return QStringLiteral("使えない名前です");
    case EIO:
      return QStringLiteral("読み書きに失敗しました (入出力エラー)");
    default:
      return QString::fromLocal8Bit(std::strerror(err));
  }
}

Status systemFailure(const QString& path, int err) {
  return Status::Error(kindOfErrno(err), path, systemError(err));
}

const QString kWriteProtected = QStringLiteral("書き込み禁止のファイルです");

namespace {

// Mode 0444 has none of the write bits and is protected without asking further; 0644 owned by
// another user passes that test, and access then decides. Anything but a regular file is never
// protected.
bool writeProtected(const QByteArray& p, const struct stat& st) {
  return S_ISREG(st.st_mode) &&
         ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(p.constData(), W_OK) != 0);
}

}  // namespace

bool isWriteProtected(const QString& path) {
  if (path.isEmpty() || holdsNul(path)) return false;
  const QByteArray p = native(path);
  struct stat st;
  return ::stat(p.constData(), &st) == 0 && writeProtected(p, st);
}

bool FileExists(const QString& path) { return !path.isEmpty() && statIs(path, S_IFREG); }

bool FolderExists(const QString& path) { return !path.isEmpty() && statIs(path, S_IFDIR); }

Status CreateFolder(const QString& path) {
  if (holdsNul(path)) return refusedNul(path);
  if (faultInjected(FileOp::CreateFolder, path)) return systemFailure(path, EIO);
  // The umask narrows 0777. A folder already there is a failure too (EEXIST).
  if (::mkdir(native(path).constData(), 0777) != 0) return systemFailure(path, errno);
  return Status::Ok();
}

Status MoveFile(const QString& source, const QString& destination) {
  QString target = destination;
  if (target.endsWith(u'/')) target += GetFileName(source);
  if (holdsNul(target)) return refusedNul(target);
  // A source that is empty or holds a NUL ends here at the latest, since FileExists is false for
  // it.
  if (!FileExists(source))
    return Status::Error(StatusKind::NotFound, source, QStringLiteral("ファイルがありません"));
  if (faultInjected(FileOp::Move, source)) return systemFailure(source, EIO);
  const QByteArray from = native(source);
  const QByteArray to = native(target);
  // renameat2 with RENAME_NOREPLACE refuses an existing target atomically; where the file
  // system lacks it, a hard link does the same, and the source is unlinked after.
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
    return Status::Ok();
  // Kept at once, before a later call can overwrite errno.
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    if (::link(from.constData(), to.constData()) == 0) {
      ::unlink(from.constData());
      return Status::Ok();
    }
    // The link's own error replaces the first, so a taken name found by either route reaches the
    // EEXIST test below.
    err = errno;
  }
  if (err == EEXIST)
    return Status::Error(StatusKind::Exists, source,
                         QStringLiteral("移動先に同名のファイルがあります: ") + target);
  return systemFailure(source, err);
}

QList<Status> MoveAllFiles(const QString& sourceFolder, const QString& destinationFolder) {
  QList<Status> failures;
  // A missing folder is no empty folder: say so rather than report nothing moved.
  if (!FolderExists(sourceFolder))
    return {
        Status::Error(StatusKind::NotFound, sourceFolder, QStringLiteral("フォルダがありません"))};
  const QDir dir(sourceFolder);
  // The names are all read before the first move, so moving files out cannot disturb the listing.
  // System also lists broken links, sockets and the like; MoveFile refuses these and they appear
  // among the failures.
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  QString dest = destinationFolder;
  // The closing slash makes MoveFile append each file's name.
  if (!dest.endsWith(u'/')) dest += u'/';
  for (const QString& name : names) {
    Status s = MoveFile(joinPath(sourceFolder, name), dest);
    if (!s.ok) failures << s;
  }
  return failures;
}

Status DeleteFile(const QString& path, bool force) {
  if (holdsNul(path)) return refusedNul(path);
  const QByteArray p = native(path);
  struct stat st;
  // lstat looks at a link itself: a link to a folder can be removed, and one to a protected file
  // needs no force, as writeProtected counts regular files only.
  if (::lstat(p.constData(), &st) != 0) return systemFailure(path, errno);
  if (S_ISDIR(st.st_mode)) return systemFailure(path, EISDIR);
  // On this system a read-only file can be unlinked like any other; the flag only keeps the
  // promise that without it a read-only file is refused.
  const bool readOnly = writeProtected(p, st);
  if (!force && readOnly)
    return Status::Error(StatusKind::Permission, path,
                         QStringLiteral("読み取り専用のファイルです"));
  if (faultInjected(FileOp::Delete, path)) return systemFailure(path, EIO);
  if (::unlink(p.constData()) != 0) return systemFailure(path, errno);
  return Status::Ok();
}

qint64 FileSize(const QString& path) {
  if (holdsNul(path)) return -1;
  struct stat st;
  // -1 keeps a missing file or a folder apart from an empty file, whose size is 0.
  if (::stat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

QString ApplicationFolder() {
  QString dir = QDir::currentPath();
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

}  // namespace album
