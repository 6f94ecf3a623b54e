// A temporary folder for one test, removed with everything in it when the test ends, and the
// small file chores tests repeat: write a file, read it back, list a folder, make a file
// read-only. Paths are native ("/"), without a trailing separator.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/fault_hook.h"

class TempFolder {
 public:
  TempFolder();

  bool valid() const { return m_dir.isValid(); }
  QString path() const { return m_dir.path(); }
  // path() + "/" + relative.
  QString file(const QString& relative) const;

  // Writes bytes directly (no atomic replace: the fixture, not the code under test), creating
  // missing folders. Returns the full path.
  QString write(const QString& relative, const QByteArray& bytes) const;
  QString makeFolder(const QString& relative) const;
  // Copies every file below the folder source (a real path) to the same places below relative.
  void copyFiles(const QString& source, const QString& relative) const;
  // The whole file, or an empty array when it cannot be read.
  QByteArray read(const QString& relative) const;
  // The names in a folder (files and subfolders, hidden ones included), sorted.
  QStringList names(const QString& relative = {}) const;

  static void setReadOnly(const QString& fullPath, bool readOnly);

 private:
  QTemporaryDir m_dir;
};

// Sets the platform's fault hook for one scope and clears it on leaving, so a failing test
// cannot leave the hook set for the next one.
class ScopedFaultHook {
 public:
  explicit ScopedFaultHook(album::FaultHook hook) { album::setFaultHook(std::move(hook)); }
  ~ScopedFaultHook() { album::setFaultHook({}); }
  ScopedFaultHook(const ScopedFaultHook&) = delete;
  ScopedFaultHook& operator=(const ScopedFaultHook&) = delete;
};
