#include "preview/preview_guard.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace {

// A request's path as compared: "." and ".." folded, without asking the file system (a page of
// 100,000 thumbnails makes as many requests, on the window's thread).
QString lexical(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// A folder is allowed under its own name and under the name its links resolve to.
QStringList bothForms(const QString& folder) {
  QStringList forms{lexical(folder)};
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  if (!canonical.isEmpty() && canonical != forms.first()) forms << canonical;
  return forms;
}

bool isInside(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  if (folder == u"/") return true;
  return path == folder || path.startsWith(folder + u'/');
}

// What a page shows of a file: itself, its frames, pictures, stylesheets, scripts, fonts and
// media. Not XMLHttpRequest or fetch, workers, pings or prefetches: the ways a script reads a
// file's bytes or sends something away.
bool isPartOfAPage(QWebEngineUrlRequestInfo::ResourceType type) {
  switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
      return true;
    default:
      return false;
  }
}

}  // namespace

PreviewGuard::PreviewGuard(QWebEnginePage* page) : QWebEngineUrlRequestInterceptor(page) {
  QWebEngineSettings* settings = page->settings();
  // Off, the engine would load no picture of the album either: which files a page reaches, and
  // how, is decided for each request below.
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  page->setUrlRequestInterceptor(this);
}

void PreviewGuard::setAlbumFolders(const QStringList& folders) {
  QStringList kept;
  for (const QString& folder : folders) {
    // An empty name would stand for the current folder, the root for everything.
    if (folder.isEmpty()) continue;
    for (const QString& form : bothForms(folder))
      if (form != u"/") kept << form;
  }
  QMutexLocker lock(&m_mutex);
  m_albumFolders = kept;
}

void PreviewGuard::openedByProgram(const QUrl& url) {
  if (!url.isLocalFile()) return;
  QStringList folders;
  for (const QString& form : bothForms(QFileInfo(url.toLocalFile()).absolutePath()))
    if (form != u"/") folders << form;
  QMutexLocker lock(&m_mutex);
  m_pageFolders = folders;
}

bool PreviewGuard::allows(const QUrl& url) const {
  const QString scheme = url.scheme().toLower();
  // What the engine makes itself, without a file or a server behind it.
  if (scheme == u"data" || scheme == u"blob" || scheme == u"about") return true;
  if (scheme != u"file") return false;
  const QString path = lexical(url.toLocalFile());
  QMutexLocker lock(&m_mutex);
  for (const QStringList* folders : {&m_pageFolders, &m_albumFolders})
    for (const QString& folder : *folders)
      if (isInside(path, folder)) return true;
  return false;
}

void PreviewGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!allows(info.requestUrl()) || !isPartOfAPage(info.resourceType())) info.block(true);
}
