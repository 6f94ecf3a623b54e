/*
 * Fills an application folder with the shipped files it lacks. The first existing candidate folder
 * is the source; the template folder is copied through a staging folder, then the single files one
 * by one. A name already taken is skipped, so a later run adds only what is still absent. Failures
 * are gathered in the result and do not stop the remaining names.
 */
#include "settings/app_folder_seed.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/fault_hook.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "settings/album_file_names.h"
#include "settings/template_folder.h"

namespace album {

// The list names come from inline functions rather than from another global, so this initialiser
// does not depend on when another file's list is set up.
const QStringList kShippedFiles =
    QStringList{QStringLiteral("title.html"), QStringLiteral("temp-folder.txt")} + listFileNames();

namespace {

QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// exists() follows a link and is false when its target is gone, so isSymLink() is needed to count
// a dangling link as taken.
bool nameTaken(const QString& path) {
  return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

Status copyFile(const QString& source, const QString& target) {
  Status error;
  const std::optional<QByteArray> bytes = readFileBytes(source, &error);
  if (!bytes) return error;
  return writeFileAtomic(target, *bytes);
}

// Copies the folder tree source into target (which must not exist yet); the first failure ends
// the copy.
Status copyTree(const QString& source, const QString& target) {
  if (Status s = CreateFolder(target); !s.ok) return s;
  // Hidden brings in dot files; without NoDotAndDotDot the recursion would enter the folder itself
  // and its parent.
  const QFileInfoList entries = QDir(source).entryInfoList(
      QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QString to = inFolder(target, entry.fileName());
    const Status s =
        entry.isDir() ? copyTree(entry.filePath(), to) : copyFile(entry.filePath(), to);
    if (!s.ok) return s;
  }
  return Status::Ok();
}

Status copyFolderWhole(const QString& source, const QString& target) {
  // A copy cut short (a full disk, a crash) must not leave a template folder with files
  // missing, which the next start would take for the user's own and never complete.
  const QFileInfo targetInfo(target);
  // For "x/temp" this is "x/.temp.copying": in the same parent folder, so a plain rename can put
  // the finished copy in place.
  const QString staging = inFolder(targetInfo.path(), "." + targetInfo.fileName() + ".copying");
  // Left by a run that was cut short; copyTree needs a target that does not exist yet.
  if (QFileInfo::exists(staging)) QDir(staging).removeRecursively();
  Status s = copyTree(source, staging);
  // An injected fault skips the real rename, so the target stays absent as it would after a true
  // failure.
  if (s.ok && (faultInjected(FileOp::Rename, target) || !QDir().rename(staging, target)))
    s = Status::Error(StatusKind::Other, target, QStringLiteral("フォルダの名前を変えられません"));
  if (!s.ok) QDir(staging).removeRecursively();
  return s;
}

}  // namespace

QStringList shippedDataCandidates() {
  QStringList candidates;
  // applicationDirPath() needs the application object, so without one this candidate is left out.
  if (QCoreApplication::instance())
    candidates << QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../share/fernlightpage"));
  candidates << QStringLiteral(FERN_DATA_INSTALL_DIR) << QStringLiteral(FERN_SOURCE_DATA_DIR);
  return candidates;
}

QString findShippedDataFolder() {
  for (const QString& folder : shippedDataCandidates())
    if (FolderExists(folder)) return folder;
  return {};
}

SeedResult seedApplicationFolderFrom(const QString& appFolder, const QString& shippedFolder) {
  SeedResult result;
  const QString templateSource = inFolder(shippedFolder, kDefaultTemplateFolder);
  const QString templateTarget = inFolder(appFolder, kDefaultTemplateFolder);
  if (!nameTaken(templateTarget) && FolderExists(templateSource)) {
    const Status s = copyFolderWhole(templateSource, templateTarget);
    if (s.ok)
      result.copied << kDefaultTemplateFolder;
    else
      result.failures << s;
  }
  for (const QString& name : kShippedFiles) {
    const QString source = inFolder(shippedFolder, name);
    const QString target = inFolder(appFolder, name);
    // isFile() also passes over a folder that bears the name.
    if (nameTaken(target) || !QFileInfo(source).isFile()) continue;
    const Status s = copyFile(source, target);
    if (s.ok)
      result.copied << name;
    else
      result.failures << s;
  }
  return result;
}

SeedResult seedApplicationFolder(const QString& appFolder) {
  const QString shipped = findShippedDataFolder();
  // QDir("") means the current directory, so an empty name passed on would copy from wherever the
  // program was started.
  if (shipped.isEmpty()) return {};
  return seedApplicationFolderFrom(appFolder, shipped);
}

}  // namespace album
