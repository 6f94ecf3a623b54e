// The folders whose files the preview may load: the album's folders and the folder of the page
// the program opened. The web view's request filter asks on the window's thread, the page
// server on its own: one list, read under a lock.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

class AllowedFolders {
 public:
  // The folders whose files the shown pages may load (the album's, the program's own pages).
  void setAlbumFolders(const QStringList& folders);
  // The folder of the page the program opens, in place of the last one.
  void setPageFolder(const QString& folder);

  // Whether an absolute path lies inside one of the folders. Paths are compared by name, with
  // "." and ".." folded and without asking the file system (a page of 100,000 thumbnails makes
  // as many requests); the page server, which anyone on the machine can ask, passes the real
  // path of what it opens, so that a link out of the folders leads nowhere.
  bool contains(const QString& path) const;

 private:
  mutable QMutex m_mutex;
  QStringList m_albumFolders;
  QStringList m_pageFolders;
};
