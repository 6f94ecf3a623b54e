#include "settings/template_folder.h"

#include "platform/file_system.h"
#include "platform/path_names.h"

namespace album {

const QString kDefaultTemplateFolder = QStringLiteral("tt1-デフォルト");
const QString kFolderErrorMessage =
    QStringLiteral("指定されたテンプレートフォルダは「FRN」のフォルダ内にありません。");

namespace {

QString withTrailingSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

QString FolderCheck(const QString& appFolder, const QString& path) {
  const QString name = GetFileName(path);
  // "." and ".." exist in every folder but are the application folder and its parent: reading
  // templates there would leave the folder the user was told templates live in.
  if (!isPlainFileName(name)) return {};
  return FolderExists(withTrailingSlash(appFolder) + name) ? name : QString();
}

QString templateFolderPath(const QString& appFolder, const QString& templatePath) {
  const QString name = FolderCheck(appFolder, templatePath);
  return name.isEmpty() ? QString() : withTrailingSlash(appFolder) + name;
}

}  // namespace album
