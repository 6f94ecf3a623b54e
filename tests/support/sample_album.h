// The bundled sample album, copied into a scratch folder so that tests and benchmarks may write
// into it.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Copies the files of the tree `from` into `to`, following links; pages an earlier run left in
// its "html" folder stay behind, so the copy is the album as a user first gets it.
inline void copySampleAlbum(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = path.mid(from.size());
    if (relative.startsWith(QLatin1String("/html/")) && relative.endsWith(QLatin1String(".html")))
      continue;
    if (relative == QLatin1String("/frn.ini")) continue;
    const QString target = to + relative;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::copy(path, target);
  }
}
