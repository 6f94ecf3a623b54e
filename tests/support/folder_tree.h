// A folder tree as it stands, every file by relative path with its content, and the emptying of
// a scratch folder between rounds. Shared by the tests and the fuzz targets, so it knows no test
// framework.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

// Relative path -> content; a folder is "path/" with no content.
using Tree = QMap<QString, QByteArray>;

inline Tree snapshot(const QString& root) {
  Tree tree;
  const QDir base(root);
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    const QString rel = base.relativeFilePath(info.filePath());
    if (info.isDir()) {
      tree.insert(rel + u'/', QByteArray());
    } else {
      QFile f(info.filePath());
      tree.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
  }
  return tree;
}

// Removes everything below folder, keeping the folder: read-only files too, and a link to a
// folder as a link (never what it points to).
inline void emptyFolder(const QString& folder) {
  const QDir dir(folder);
  for (const QFileInfo& info :
       dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (info.isDir() && !info.isSymLink()) {
      QDir(info.filePath()).removeRecursively();
    } else {
      if (!info.isSymLink())
        QFile::setPermissions(info.filePath(), QFile::ReadOwner | QFile::WriteOwner);
      QFile::remove(info.filePath());
    }
  }
}
