// The names the album's own files go by, in one place: the window's settings file, the project
// files, the index page's ending and the files of the drop-down lists. The settings file and the
// list files stand in the application folder; a project file and the pages in the output folder.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/path_names.h"

namespace album {

// The window's state, read at start and written at exit.
inline QString settingsFileName() { return QStringLiteral("frn.ini"); }
// The ending of a project file, without its dot ("album.frn").
inline QString projectFileExtension() { return QStringLiteral("frn"); }
// The index page of an album is the header followed by this ("旅-index.html").
inline QString indexPageSuffix() { return QStringLiteral("-index.html"); }

// Whether the name ends in the project file's ending, as the file dialog's filter takes it.
inline bool hasProjectFileExtension(const QString& path,
                                    Qt::CaseSensitivity cs = Qt::CaseSensitive) {
  return GetExtensionName(path).compare(projectFileExtension(), cs) == 0;
}
inline QString projectFileName(const QString& header) {
  return header + u'.' + projectFileExtension();
}

// The drop-down lists, each a file of lines in the application folder.
inline QString backgroundColourListFile() { return QStringLiteral("bgc.txt"); }
inline QString textColourListFile() { return QStringLiteral("tc.txt"); }
inline QString freeSearchListFile() { return QStringLiteral("free1.txt"); }
inline QString freeReplacementListFile() { return QStringLiteral("free2.txt"); }
inline QStringList listFileNames() {
  return {backgroundColourListFile(), textColourListFile(), freeSearchListFile(),
          freeReplacementListFile()};
}

}  // namespace album
