/*
 * Boils one stat call down to numbers that compare as a whole, with nothing for a path that is
 * empty or holds a NUL.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <QFile>

namespace album {

std::optional<FileIdentity> fileIdentity(const QString& path) {
  if (path.isEmpty() || path.contains(QChar(0))) return std::nullopt;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  // 2 s and 5 ns become 2000000005.
  return FileIdentity{qint64(st.st_size),
                      qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                      qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
                      quint64(st.st_ino), quint64(st.st_dev)};
}

}  // namespace album
