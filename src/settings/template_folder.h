// The template-folder check: a template folder is a folder directly inside the application
// folder, named by the last component of TemplatePath. The run, the list-page refresh and the
// options dialog all ask this check, so that every reader of templates reads from the same
// folder the check validated.
#pragma once

#include <QString>

namespace album {

// The template folder of a first start, which the program ships and copies into an empty
// application folder.
extern const QString kDefaultTemplateFolder;  // "tt1-デフォルト"

// The last component of path when a folder of that name exists directly inside appFolder (a
// path ending in "/"); otherwise "". "C:\work\tt2", "/work/tt2" and "tt2" give the same
// answer. "", "." and ".." give "": they name no folder inside the application folder.
QString FolderCheck(const QString& appFolder, const QString& path);

// The full path of the template folder that FolderCheck validated, without a trailing "/";
// "" when the check fails.
QString templateFolderPath(const QString& appFolder, const QString& templatePath);

// The message of a failed check, shown with an OK button only.
extern const QString kFolderErrorMessage;

}  // namespace album
