/*
 * Builds a new menu for each right click: navigation first, then entries for the link or picture
 * under the pointer, then text entries. The constructor routes the view's menu signal to show(),
 * which reads the details of the click from the view and opens the menu without waiting for a
 * choice. Addresses go through m_toFile on their way to the clipboard or the browser callback,
 * while opening inside the pane uses them as the engine gave them.
 */
#include "preview/page_context_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineView>

PageContextMenu::PageContextMenu(QWebEngineView* view, std::function<QUrl(const QUrl&)> toFile)
    : QObject(view), m_view(view), m_toFile(std::move(toFile)) {
  // With a custom menu the engine asks for it through the view's signal, with the details
  // (link, picture, selection) in the view's last request.
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_view, &QWidget::customContextMenuRequested, this, &PageContextMenu::show);
}

void PageContextMenu::copyAddress(const QUrl& address) {
  // The clipboard takes ownership of the data, so it is not deleted here.
  auto* data = new QMimeData;
  data->setUrls({address});
  data->setText(address.toString());
  QGuiApplication::clipboard()->setMimeData(data);
}

void PageContextMenu::show(const QPoint& at) {
  const QWebEngineContextMenuRequest* request = m_view->lastContextMenuRequest();
  if (!request) return;
  // m_menu turns null by itself once a closed menu is destroyed. One still alive is deleted from
  // the event loop, not in the middle of its own event handling.
  if (m_menu) m_menu->deleteLater();
  m_menu = new QMenu(m_view);
  m_menu->setAttribute(Qt::WA_DeleteOnClose);
  QMenu* menu = m_menu;

  QAction* back = menu->addAction(QStringLiteral("戻る"), m_view, &QWebEngineView::back);
  back->setEnabled(m_view->history()->canGoBack());
  QAction* forward = menu->addAction(QStringLiteral("進む"), m_view, &QWebEngineView::forward);
  forward->setEnabled(m_view->history()->canGoForward());
  // A page rewritten on disk is read anew, not taken from the cache.
  menu->addAction(QStringLiteral("再読み込み"), m_view,
                  [this] { m_view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache); });
  if (m_openInBrowser)
    menu->addAction(QStringLiteral("ブラウザで開く"), m_view,
                    [this] { m_openInBrowser(m_toFile(m_view->url())); });

  // Copied out and captured by value: the view's last request may have changed by the time an
  // entry is chosen.
  const QUrl link = request->linkUrl();
  if (link.isValid() && !link.isEmpty()) {
    menu->addSeparator();
    menu->addAction(QStringLiteral("リンクを開く"), m_view,
                    [this] { m_view->triggerPageAction(QWebEnginePage::OpenLinkInThisWindow); });
    menu->addAction(QStringLiteral("リンクのアドレスをコピー"), m_view,
                    [this, link] { copyAddress(m_toFile(link)); });
    if (m_openInBrowser)
      menu->addAction(QStringLiteral("リンクをブラウザで開く"), m_view,
                      [this, link] { m_openInBrowser(m_toFile(link)); });
  }
  // Tested apart from the link, so a picture inside a link gets both groups of entries.
  const QUrl picture = request->mediaUrl();
  if (request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage && picture.isValid() &&
      !picture.isEmpty()) {
    menu->addSeparator();
    menu->addAction(QStringLiteral("画像を開く"), m_view,
                    [this, picture] { m_view->setUrl(picture); });
    menu->addAction(QStringLiteral("画像のアドレスをコピー"), m_view,
                    [this, picture] { copyAddress(m_toFile(picture)); });
  }
  menu->addSeparator();
  if (!request->selectedText().isEmpty())
    menu->addAction(QStringLiteral("コピー"), m_view,
                    [this] { m_view->triggerPageAction(QWebEnginePage::Copy); });
  menu->addAction(QStringLiteral("すべて選択"), m_view,
                  [this] { m_view->triggerPageAction(QWebEnginePage::SelectAll); });
  // popup() returns at once, so the entries' lambdas run after show() has ended: they may hold
  // this and copies, but no reference to a local.
  menu->popup(m_view->mapToGlobal(at));
}
