#include "preview/browser_pane.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "preview/album_server.h"
#include "preview/allowed_folders.h"
#include "preview/drag_addresses.h"
#include "preview/page_context_menu.h"
#include "preview/preview_guard.h"
#include "preview/problem_page.h"

namespace {

// The query item that makes a fresh load of a local page: the query is not part of the file
// read, but it makes the address differ from the one shown, so the browser loads the document
// instead of scrolling within the old one.
const QString kFreshLoadKey = QStringLiteral("fern-load");

QUrl withoutFreshLoadKey(QUrl url) {
  if (!url.isLocalFile() || !url.hasQuery()) return url;
  QUrlQuery query(url);
  query.removeAllQueryItems(kFreshLoadKey);
  url.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded));
  return url;
}

// A text as a JavaScript string literal.
QString jsString(const QString& text) {
  QString out = text;
  out.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
  out.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
  return u'\'' + out + u'\'';
}

// Scrolls the element of the anchor name into view and answers whether it is there; with load,
// only in the document of that fresh load, not in the one it replaces.
QString scrollToAnchorScript(const QString& name, const QString& load) {
  return QStringLiteral(
             "(function (name, load) {"
             "  if (load && new URLSearchParams(location.search).get(%1) !== load)"
             "    return false;"
             "  const target = document.getElementById(name) ||"
             "      document.getElementsByName(name)[0];"
             "  if (target) target.scrollIntoView();"
             "  return !!target;"
             "})(%2, %3)")
      .arg(jsString(kFreshLoadKey), jsString(name), jsString(load));
}

bool startsWithScheme(const QString& address) {
  // Two letters at least, so that a Windows drive ("C:") is not taken for a scheme.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(address).hasMatch();
}

}  // namespace

BrowserPane::BrowserPane(QWidget* parent) : QWidget(parent), m_view(new QWebEngineView(this)) {
  auto folders = std::make_shared<AllowedFolders>();
  m_server = new AlbumServer(folders, this);
  m_guard = new PreviewGuard(m_view->page(), folders);
  // Without a port the pages are opened as files: slower with many thumbnails, but shown.
  if (m_server->start()) m_guard->setServerOrigin(m_server->origin());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  // A long page comes in for seconds: its anchor is looked for while it does, and shown as soon
  // as its element is there rather than once the whole page is.
  m_anchorWatch = new QTimer(this);
  m_anchorWatch->setInterval(50);
  connect(m_anchorWatch, &QTimer::timeout, this, &BrowserPane::lookForAnchor);
  connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
    // The engine scrolls to the anchor once the page is parsed; a long page laid out further
    // after that can leave the anchor elsewhere, so it is scrolled to once more at the end.
    if (ok && !m_anchorAfterLoad.isEmpty())
      m_view->page()->runJavaScript(scrollToAnchorScript(m_anchorAfterLoad, QString()),
                                    QWebEngineScript::ApplicationWorld);
    m_anchorAfterLoad.clear();
    m_watchedLoad.clear();
    m_anchorWatch->stop();
    emit loadFinished(ok);
  });
  connect(m_view->page(), &QWebEnginePage::loadingChanged, this, &BrowserPane::loadingChanged);
  m_contextMenu = new PageContextMenu(
      m_view, [this](const QUrl& url) { return withoutFreshLoadKey(m_server->fileUrl(url)); });
  carryFileAddressesInDrags(m_view->page());
}

void BrowserPane::loadingChanged(const QWebEngineLoadingInfo& info) {
  if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return;
  // A page that is not there comes as the server's "404" or the engine's file error, both
  // English and bare: the pane says which file is missing instead.
  const QUrl file = withoutFreshLoadKey(m_server->fileUrl(info.url()));
  if (!file.isLocalFile() || QFileInfo::exists(file.toLocalFile())) return;
  m_view->setHtml(problemPage(kMissingPageTitle,
                              {QStringLiteral("次のファイルがありません。"), file.toLocalFile()}),
                  info.url());
}

void BrowserPane::showProblem(const QString& title, const QStringList& details) {
  m_view->setHtml(problemPage(title, details), m_view->url());
}

QUrl BrowserPane::addressToUrl(const QString& address) {
  if (address.isEmpty()) return {};
  if (startsWithScheme(address)) return QUrl(address);
  const qsizetype hash = address.lastIndexOf(u'#');
  const bool anchored =
      hash >= 0 && !address.mid(hash + 1).contains(u'/') && !QFileInfo(address).isFile();
  // fromLocalFile would encode a "#" into the path: the anchor is set apart.
  QUrl url =
      QUrl::fromLocalFile(QFileInfo(anchored ? address.left(hash) : address).absoluteFilePath());
  if (anchored) url.setFragment(address.mid(hash + 1));
  return url;
}

void BrowserPane::navigate(const QString& address, bool noCache) {
  QUrl url = addressToUrl(address);
  // A script address would run in the page shown, not open one.
  if (url.scheme().compare(u"javascript", Qt::CaseInsensitive) == 0) return;
  m_guard->openedByProgram(url);
  m_anchorAfterLoad = noCache ? url.fragment(QUrl::FullyDecoded) : QString();
  m_watchedLoad.clear();
  m_anchorWatch->stop();
  if (!noCache) {
    m_view->setUrl(m_server->served(url));
    return;
  }
  if (url.isLocalFile()) {
    QUrlQuery query(url);
    query.addQueryItem(kFreshLoadKey, QString::number(++m_freshLoads));
    url.setQuery(query);
    m_view->setUrl(m_server->served(url));
    if (!m_anchorAfterLoad.isEmpty()) {
      m_watchedLoad = QString::number(m_freshLoads);
      m_anchorWatch->start();
    }
    return;
  }
  // A server may answer a query, so remote pages are asked for without the cache instead.
  QWebEngineHttpRequest request(url);
  request.setHeader("Cache-Control", "no-cache");
  request.setHeader("Pragma", "no-cache");
  m_view->load(request);
}

void BrowserPane::setAlbumFolders(const QStringList& folders) { m_guard->setAlbumFolders(folders); }

bool BrowserPane::shows(const QString& path) const {
  const QUrl shown = currentUrl();
  return shown.isLocalFile() &&
         QFileInfo(shown.toLocalFile()).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
}

void BrowserPane::goToAnchor(const QString& address) {
  const QUrl target = addressToUrl(address);
  if (!target.isLocalFile() || !shows(target.toLocalFile())) {
    navigate(address, false);
    return;
  }
  if (!target.hasFragment()) return;
  QUrl url = m_view->url();
  if (url.fragment(QUrl::FullyDecoded) == target.fragment(QUrl::FullyDecoded)) {
    // Asked for once more, the very address shown would be read anew: for a list of 100,000
    // entries tens of megabytes parsed again beside the page still shown, and the jumps asked
    // for meanwhile lost. The user may have scrolled away from the anchor: the pane goes back.
    m_view->page()->runJavaScript(scrollToAnchorScript(target.fragment(QUrl::FullyDecoded), {}),
                                  QWebEngineScript::ApplicationWorld);
  } else {
    // The address shown, fresh-load query and all, with the new anchor: the engine takes it
    // for the same document and only scrolls.
    url.setFragment(target.fragment(QUrl::FullyEncoded), QUrl::TolerantMode);
    m_view->setUrl(url);
  }
  // A page still coming in may not hold the anchor's element yet: it is shown once it is there,
  // and it is the new anchor, not the one the page was opened at, that the end of the load
  // scrolls to.
  if (!m_anchorAfterLoad.isEmpty()) {
    m_anchorAfterLoad = target.fragment(QUrl::FullyDecoded);
    if (!m_watchedLoad.isEmpty()) m_anchorWatch->start();
  }
}

void BrowserPane::lookForAnchor() {
  if (m_askingForAnchor) return;
  m_askingForAnchor = true;
  m_view->page()->runJavaScript(scrollToAnchorScript(m_anchorAfterLoad, m_watchedLoad),
                                QWebEngineScript::ApplicationWorld,
                                [this, anchor = m_anchorAfterLoad](const QVariant& found) {
                                  m_askingForAnchor = false;
                                  if (found.toBool() && anchor == m_anchorAfterLoad)
                                    m_anchorWatch->stop();
                                });
}

BrowserPane::~BrowserPane() { delete m_view; }

void BrowserPane::reload() { m_view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache); }

QUrl BrowserPane::currentUrl() const {
  return withoutFreshLoadKey(m_server->fileUrl(m_view->url()));
}
