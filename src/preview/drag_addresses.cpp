#include "preview/drag_addresses.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// The server serves a file at its own path, so the file's address is the path with the scheme
// changed; the query that only forces a fresh load is dropped. It runs in a world of its own,
// apart from the page's scripts, and sees the drag before them.
const char kScript[] = R"JS(
(function () {
  if (location.protocol !== 'http:' || !location.hostname.endsWith('.localhost')) return;
  function fileAddress(href) {
    const url = new URL(href, location.href);
    if (url.origin !== location.origin) return href;
    const query = new URLSearchParams(url.search);
    query.delete('fern-load');
    const rest = query.toString();
    return 'file://' + url.pathname + (rest ? '?' + rest : '') + url.hash;
  }
  document.addEventListener('dragstart', function (event) {
    const start = event.target && event.target.nodeType === 1
        ? event.target : event.target && event.target.parentElement;
    if (!start || !event.dataTransfer) return;
    const link = start.closest('a[href]');
    const picture = start.tagName === 'IMG' ? start : null;
    const href = link ? link.href : picture ? (picture.currentSrc || picture.src) : '';
    if (!href) return;
    const file = fileAddress(href);
    if (file === href) return;
    event.dataTransfer.clearData();
    event.dataTransfer.setData('text/uri-list', file);
    event.dataTransfer.setData('text/plain', file);
  }, true);
})();
)JS";

}  // namespace

void carryFileAddressesInDrags(QWebEnginePage* page) {
  QWebEngineScript script;
  script.setName(QStringLiteral("fern-drag-addresses"));
  script.setSourceCode(QString::fromUtf8(kScript));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(true);
  page->scripts().insert(script);
}
