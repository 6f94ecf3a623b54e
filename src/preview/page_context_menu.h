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

  // The menu shown last, while it is open (for tests); null otherwise.
  QMenu* openMenu() const { return m_menu; }

  // Puts an address on the clipboard as text and as a URL.
  static void copyAddress(const QUrl& address);

 private:
  void show(const QPoint& at);

  QWebEngineView* m_view;
  std::function<QUrl(const QUrl&)> m_toFile;
  QPointer<QMenu> m_menu;
};
