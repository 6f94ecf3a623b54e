// Names of paths, worked out on the text alone without looking at the disk. Paths are native
// ("/" separates folders); a "\" is taken as a separator as well, so that names typed or stored
// on Windows still split where the user expects.
#pragma once

#include <QString>

namespace album {

// Last component with its extension; a bare name gives itself, "" gives "". A trailing
// separator is passed over ("a/b/" gives "b").
QString GetFileName(QStringView path);
// Last component without its extension: the text from its last "." on is dropped.
QString GetBaseName(QStringView path);
// Extension of the last component without the dot, or "".
QString GetExtensionName(QStringView path);
// The path without its last component and without a trailing separator; the root stays "/"
// ("/a" gives "/"). A path with no parent (a bare name, "", or the root itself) gives "", so a
// walk up the parents always ends.
QString GetParentFolderName(QStringView path);

// folder + "/" + name: the join the program uses wherever it builds a path from parts. A folder
// that already ends in a separator (the application folder does) gets no second one.
QString joinPath(QStringView folder, QStringView name);

// True for a name that addresses a file directly inside a folder: not empty, no separator,
// not "." or "..". Entry names and headers come from files a user may not have written, so
// every path built from one is checked with this first.
bool isPlainFileName(QStringView name);

}  // namespace album
