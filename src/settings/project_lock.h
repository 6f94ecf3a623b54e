// Two runs on one settings or project file at once: the lock under which one of them reads,
// changes and writes the file while the other waits, and the version of the file a run read, by
// which a window that keeps a file open for a whole session tells that another run replaced it.
#pragma once

#include <QString>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "imagelist/image_list.h"
#include "platform/prompt.h"
#include "platform/status.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

class QLockFile;

namespace album {

// An advisory lock on a project file, kept in a lock file of its own beside it ("trip.frn.lock"):
// every save replaces the project file by renaming a new one over it, so a lock on the file
// itself would be gone with the first save. Every command that writes a project file and the
// window's saves take it; a program that does not (an editor) is not held back.
//
// The lock file names the holder's process id, program and host. A holder that was killed
// leaves its lock file behind; the next run finds that process gone and takes the lock over.
// A live holder is never overruled, however long it holds the lock (a generation run holds it
// from reading the project to saving it): after the wait the lock is refused, with a message
// that names the holder and the lock file.
class ProjectLock {
 public:
  static constexpr std::chrono::milliseconds kWait{60'000};
  // Told once, when the lock is held by another run and the wait begins.
  using Waiting = std::function<void(const QString& message)>;

  explicit ProjectLock(const QString& projectPath, std::chrono::milliseconds wait = kWait,
                       const Waiting& waiting = {});
  ~ProjectLock();  // lets the lock go
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  bool held() const { return m_held; }
  // Another run held the lock for the whole wait: the caller must leave the file alone, and
  // error() says who holds it and what to do. A lock file that cannot be made at all (a folder
  // without write permission) is no refusal: the save that follows fails with its own reason.
  bool refused() const { return m_refused; }
  const Status& error() const { return m_error; }

  // The lock file of a project file: beside it, its name with ".lock" added, after the path's
  // symbolic links are followed, so that every name of one file finds one lock.
  static QString lockFilePath(const QString& projectPath);

 private:
  std::unique_ptr<QLockFile> m_file;
  bool m_held = false;
  bool m_refused = false;
  Status m_error;
};

// What a file held when this run read or wrote it: its size and a hash of its bytes. Equal
// versions mean the same content (a file written again with the same bytes lost nothing);
// times and inode numbers would not tell, since a rewrite within one tick of the clock can keep
// both.
struct FileVersion {
  bool exists = false;
  qint64 size = 0;
  std::size_t digest = 0;

  // The version on disk now: a file that cannot be read counts as one that is not there.
  static FileVersion of(const QString& path);
  bool operator==(const FileVersion&) const = default;
};

// Runs read (a ReadFile of path) and returns the version it read: the file's version before and
// after, taken again until both agree. Writers replace the file whole, so a reader always sees
// one version of it, and the two looks tell which.
FileVersion readVersioned(const QString& path, const std::function<void()>& read);

// The question asked before a save replaces a file that changed since it was read.
QString changedOnDiskQuestion(const QString& path);

// Whether SaveFile's overwrite question is asked: a program's own settings file is replaced
// without it (the changed-file question is asked all the same).
enum class Overwrite { Ask, Silently };

struct CheckedSave {
  SaveResult saved;
  FileVersion version;  // of the file after the save; unchanged when nothing was written
};

// A save that never replaces another run's changes in silence: under the file's lock, a file
// that is no longer the version seen is replaced only after a Yes to changedOnDiskQuestion
// (then the overwrite question is not asked again); otherwise SaveFile asks what it always asks,
// unless overwrite says not to.
// No leaves the file as the other run wrote it (Declined). seen is null for a file this run
// never read. A lock another run keeps past the wait fails the save with its reason.
CheckedSave saveChecked(const QString& path, const Settings& settings, const FormFields& fields,
                        const ImageList& list, Prompt& prompt, const FileVersion* seen,
                        Overwrite overwrite = Overwrite::Ask,
                        std::chrono::milliseconds wait = ProjectLock::kWait);

}  // namespace album
