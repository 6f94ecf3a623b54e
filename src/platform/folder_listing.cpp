#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>

namespace album {

QSet<QString> regularFilesIn(const QString& folder) {
  QSet<QString> names;
  if (folder.isEmpty() || folder.contains(QChar(0))) return names;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    bool regular = entry->d_type == DT_REG;
    // A link, or a file system that does not say the type, is asked after by name.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      regular = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.insert(QFile::decodeName(entry->d_name));
  }
  ::closedir(dir);
  return names;
}

}  // namespace album
