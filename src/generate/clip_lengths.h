// The lengths of the clips of a list, for the list page's cells: read once per run from the clips'
// headers, before the page is built, so that the page itself touches no file. Only entries named
// as clips are opened; a list of pictures costs a look at each name and nothing more.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "clips/clip_facts.h"

namespace album {

// isClipName of a file part (GetFN of an entry), asked of every entry of a list of 100,000: the
// four extensions have three letters, so a name without a dot in that place is passed over
// before its extension is taken out.
inline bool isClipFilePart(QStringView filePart) {
  return filePart.size() >= 4 && filePart[filePart.size() - 4] == u'.' && isClipName(filePart);
}

// The length in seconds of every clip among the entries (file parts as GetFN gives them), by file
// part, read from the images folder beside outputFolder. A clip that cannot be read, or whose
// container tells no length, is left out.
QHash<QString, double> clipLengths(const QString& outputFolder, const QStringList& entries);

}  // namespace album
