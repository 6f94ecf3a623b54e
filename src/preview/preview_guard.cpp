#include "preview/preview_guard.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace {

// The form a path is compared in: links resolved where the file exists, "." and ".." folded
// where it does not yet.
QString comparable(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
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
    const QString path = comparable(folder);
    if (path != u"/") kept << path;
  }
  QMutexLocker lock(&m_mutex);
  m_albumFolders = kept;
}

void PreviewGuard::openedByProgram(const QUrl& url) {
  if (!url.isLocalFile()) return;
  const QString folder = QFileInfo(comparable(url.toLocalFile())).absolutePath();
  QMutexLocker lock(&m_mutex);
  m_pageFolder = folder == u"/" ? QString() : folder;
}

bool PreviewGuard::allows(const QUrl& url) const {
  const QString scheme = url.scheme().toLower();
  // What the engine makes itself, without a file or a server behind it.
  if (scheme == u"data" || scheme == u"blob" || scheme == u"about") return true;
  if (scheme != u"file") return false;
  const QString path = comparable(url.toLocalFile());
  QMutexLocker lock(&m_mutex);
  if (isInside(path, m_pageFolder)) return true;
  for (const QString& folder : m_albumFolders)
    if (isInside(path, folder)) return true;
  return false;
}

void PreviewGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!allows(info.requestUrl()) || !isPartOfAPage(info.resourceType())) info.block(true);
}
