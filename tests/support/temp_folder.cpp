/*
 * Resolves relative paths against one temporary directory through file(), on which the reading,
 * writing and listing build; copyFiles() stores each file through write(). Failures are not
 * reported: write() returns the path even if the open failed.
 */
#include "support/temp_folder.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace album;

TempFolder::TempFolder() { m_dir.setAutoRemove(true); }

QString TempFolder::file(const QString& relative) const { return m_dir.filePath(relative); }

QString TempFolder::write(const QString& relative, const QByteArray& bytes) const {
  const QString full = file(relative);
  // Opening a file for writing does not create its parent folders.
  QDir().mkpath(QFileInfo(full).path());
  QFile f(full);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return full;
}

// With relative "x", source/b/c.txt lands in x/b/c.txt. Only files are visited, so empty folders
// are not recreated.
void TempFolder::copyFiles(const QString& source, const QString& relative) const {
  const QDir from(source);
  QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      write(relative + u'/' + from.relativeFilePath(path), f.readAll());
  }
}

QString TempFolder::makeFolder(const QString& relative) const {
  const QString full = file(relative);
  QDir().mkpath(full);
  return full;
}

QByteArray TempFolder::read(const QString& relative) const {
  QFile f(file(relative));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QStringList TempFolder::names(const QString& relative) const {
  return QDir(relative.isEmpty() ? path() : file(relative))
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Takes a full path, unlike the others, and replaces the whole mode, dropping execute bits.
void TempFolder::setReadOnly(const QString& fullPath, bool readOnly) {
  ::chmod(QFile::encodeName(fullPath).constData(), readOnly ? 0444 : 0644);
}
