#include "platform/temporary_file.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <climits>

#include "platform/file_system.h"

namespace album {

mode_t newFileMode() {
  // The umask can only be read by setting it; do it once, before any thread may create files.
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
  }();
  return mode;
}

QByteArray temporaryTemplate(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  const qsizetype nameLength = target.size() - (slash + 1);
  if (nameLength + 12 <= NAME_MAX) return target + ".fern-XXXXXX";
  return target.left(slash + 1) + ".fern-XXXXXX";
}

int createTemporaryFile(const QString& path, QByteArray& tmp, Status* error) {
  const int fd = ::mkstemp(tmp.data());
  if (fd >= 0) return fd;
  const int err = errno;
  if (err == EACCES || err == EPERM || err == EROFS) {
    const qsizetype slash = tmp.lastIndexOf('/');
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : QFile::decodeName(tmp.left(slash));
    *error = Status::Error(StatusKind::Permission, folder,
                           QStringLiteral("フォルダに書き込めません (%1)").arg(systemError(err)));
  } else {
    *error = systemFailure(path, err);
  }
  return -1;
}

}  // namespace album
