#include "preview/allowed_folders.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString lexical(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// A folder is allowed under its own name and under the name its links resolve to. An empty name
// would stand for the current folder, the root for everything: neither is ever allowed.
QStringList bothForms(const QString& folder) {
  if (folder.isEmpty()) return {};
  QStringList forms{lexical(folder)};
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  if (!canonical.isEmpty() && canonical != forms.first()) forms << canonical;
  forms.removeAll(QStringLiteral("/"));
  return forms;
}

bool isInside(const QString& path, const QString& folder) {
  return path == folder || path.startsWith(folder + u'/');
}

}  // namespace

void AllowedFolders::setAlbumFolders(const QStringList& folders) {
  QStringList kept;
  for (const QString& folder : folders) kept << bothForms(folder);
  QMutexLocker lock(&m_mutex);
  m_albumFolders = kept;
}

void AllowedFolders::setPageFolder(const QString& folder) {
  const QStringList forms = bothForms(folder);
  QMutexLocker lock(&m_mutex);
  m_pageFolders = forms;
}

bool AllowedFolders::contains(const QString& path) const {
  if (path.isEmpty()) return false;
  const QString cleaned = lexical(path);
  QMutexLocker lock(&m_mutex);
  for (const QStringList* folders : {&m_pageFolders, &m_albumFolders})
    for (const QString& folder : *folders)
      if (isInside(cleaned, folder)) return true;
  return false;
}
