#include "platform/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstring>

#include "platform/file_system.h"

namespace album {

mode_t newFileMode() {
  // The umask can only be read by setting it; do it once, before any thread may create files.
  static const mode_t mode = [] {
    // With a umask of 022 this gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
  }();
  return mode;
}

QByteArray temporaryTemplate(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  // Without a slash, lastIndexOf gives -1, so the whole target counts as the name.
  const qsizetype nameLength = target.size() - (slash + 1);
  if (nameLength + 12 <= NAME_MAX) return target + ".fern-XXXXXX";
  return target.left(slash + 1) + ".fern-XXXXXX";
}

int createTemporaryFile(const QString& path, QByteArray& tmp, Status* error) {
  const int fd = ::mkstemp(tmp.data());
  if (fd >= 0) {
    // Nobody else can hold the new file's lock but a tidy-up that opened it in the moment since
    // it was made, and that one leaves a file so young alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
  }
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

namespace {

constexpr char kMark[] = ".fern-";
constexpr int kFilled = 6;  // the XXXXXX of the template

bool isTemporaryName(const char* name) {
  const size_t length = std::strlen(name);
  const size_t mark = sizeof(kMark) - 1;
  if (length < mark + kFilled) return false;
  const char* tail = name + length - kFilled;
  if (std::memcmp(tail - mark, kMark, mark) != 0) return false;
  for (int i = 0; i < kFilled; ++i)
    if (!std::isalnum(static_cast<unsigned char>(tail[i]))) return false;
  return true;
}

// Whether the file named in dir is a leftover: a plain file, unlocked, quiet for long enough.
// Removed while its lock is held here, and only if the name still names the file looked at.
bool removeIfStale(int dir, const char* name, time_t before) {
  const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat st, now;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_ctim.tv_sec < before &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
      now.st_ino == st.st_ino)
    removed = ::unlinkat(dir, name, 0) == 0;
  ::close(fd);
  return removed;
}

}  // namespace

QStringList removeStaleTemporaryFiles(const QString& folder, int quiet) {
  QStringList removed;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return removed;
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  const time_t before = now.tv_sec - quiet + (quiet <= 0 ? 1 : 0);
  while (const struct dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name)) continue;
    if (removeIfStale(::dirfd(dir), entry->d_name, before))
      removed << QFile::decodeName(entry->d_name);
  }
  ::closedir(dir);
  removed.sort();
  return removed;
}

}  // namespace album
