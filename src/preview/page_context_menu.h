// The preview's right-click menu, in Japanese and with only what works in a pane of one page:
// the web engine's own menu is English (Debian ships no Japanese catalogue for it), and its
// items that open windows or save files do nothing here. The addresses it copies are the
// files' own, never the private address of the page server the pane reads them from.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QWebEngineView;

class PageContextMenu : public QObject {
  Q_OBJECT

 public:
  // Takes over the view's right-click menu. toFile turns an address the pane reads from into
  // the address of the file it stands for (other addresses it leaves as they are).
  PageContextMenu(QWebEngineView* view, std::function<QUrl(const QUrl&)> toFile);

  // Adds 「ブラウザで開く」 (the page shown) and, on a link, 「リンクをブラウザで開く」: open gets
  // the file's own address. Without it the menu has neither.
  void setOpenInBrowser(std::function<void(const QUrl&)> open) { m_openInBrowser = std::move(open); }

  // The menu shown last, while it is open (for tests); null otherwise.
  QMenu* openMenu() const { return m_menu; }

  // Puts an address on the clipboard as text and as a URL.
  static void copyAddress(const QUrl& address);

 private:
  void show(const QPoint& at);

  QWebEngineView* m_view;
  std::function<QUrl(const QUrl&)> m_toFile;
  std::function<void(const QUrl&)> m_openInBrowser;
  QPointer<QMenu> m_menu;
};
