// The project files the user read or saved last, newest first, for the window's menu
// 「最近使ったプロジェクト」. They are kept in a file of their own in the application folder, one
// absolute path a line, so that frn.ini keeps its format and a project file carries no trace of
// the user's other albums.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/status.h"

namespace album {

// The file in the application folder that holds the list.
inline QString recentProjectsFileName() { return QStringLiteral("recent-projects.txt"); }

class RecentProjects {
 public:
  // More would make a menu to search rather than to pick from.
  static constexpr int kMaxEntries = 8;

  // The list stored in file; an absent or unreadable file is an empty list, and lines beyond
  // the cap, blank lines and repeats are dropped.
  static RecentProjects read(const QString& file);
  // Replaces file with the list, atomically.
  Status write(const QString& file) const;

  // Puts path (made absolute and clean) first; it leaves its old place, and the oldest entry
  // beyond the cap goes.
  void add(const QString& path);
  void remove(const QString& path);

  const QStringList& paths() const { return m_paths; }

 private:
  QStringList m_paths;
};

}  // namespace album
