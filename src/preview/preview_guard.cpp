#include "preview/preview_guard.h"

#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include "preview/allowed_folders.h"

namespace {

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

PreviewGuard::PreviewGuard(QWebEnginePage* page, std::shared_ptr<AllowedFolders> folders)
    : QWebEngineUrlRequestInterceptor(page), m_folders(std::move(folders)) {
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
  m_folders->setAlbumFolders(folders);
}

void PreviewGuard::openedByProgram(const QUrl& fileUrl) {
  if (fileUrl.isLocalFile())
    m_folders->setPageFolder(QFileInfo(fileUrl.toLocalFile()).absolutePath());
}

bool PreviewGuard::allows(const QUrl& url) const {
  const QString scheme = url.scheme().toLower();
  // What the engine makes itself, without a file or a server behind it.
  if (scheme == u"data" || scheme == u"blob" || scheme == u"about") return true;
  if (scheme == u"file") return m_folders->contains(url.toLocalFile());
  const bool fromServer = !m_serverOrigin.isEmpty() && scheme == m_serverOrigin.scheme() &&
                          url.host() == m_serverOrigin.host() &&
                          url.port() == m_serverOrigin.port();
  return fromServer && m_folders->contains(url.path(QUrl::FullyDecoded));
}

void PreviewGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!allows(info.requestUrl()) || !isPartOfAPage(info.resourceType())) info.block(true);
}
