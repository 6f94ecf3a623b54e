// The lengths of the clips of a list, for the list page's cells: read once per run from the clips'
// headers, before the page is built, so that the page itself touches no file. Only entries named
// as clips are opened; a list of pictures costs a look at each name and nothing more.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace album {

// The length in seconds of every clip among the entries (file parts as GetFN gives them), by file
// part, read from the images folder beside outputFolder. A clip that cannot be read, or whose
// container tells no length, is left out.
QHash<QString, double> clipLengths(const QString& outputFolder, const QStringList& entries);

}  // namespace album
