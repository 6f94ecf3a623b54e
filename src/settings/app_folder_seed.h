// The files a new user needs in the application folder, copied from the ones the program ships:
// someone who starts the program in an empty folder gets a working album maker.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/status.h"

namespace album {

// Besides the default template folder (template_folder.h), copied whole: the single files, in
// the order they are copied.
extern const QStringList kShippedFiles;  // "title.html", "temp-folder.txt", "bgc.txt", …

// Where the shipped files may be, in the order they are looked for: the folder
// ../share/fernlightpage beside the executable (an installed or relocated program), the
// installation folder the program was built for, the data folder of its source tree.
QStringList shippedDataCandidates();
// The first candidate that exists, or "" when none does.
QString findShippedDataFolder();

struct SeedResult {
  QStringList copied;      // names copied into the application folder, in order
  QList<Status> failures;  // what could not be copied, and why
};

// Copies into appFolder each shipped name it lacks. A name that is there (file or folder) is
// never touched, not even a template folder with files missing. The template folder appears
// whole or not at all: it is put together under a temporary name and then renamed. A name the
// shipped folder does not hold is passed over.
SeedResult seedApplicationFolderFrom(const QString& appFolder, const QString& shippedFolder);

// The same from findShippedDataFolder(); nothing copied when no shipped folder is found.
SeedResult seedApplicationFolder(const QString& appFolder);

}  // namespace album
