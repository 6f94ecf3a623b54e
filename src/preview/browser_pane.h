// The browser pane of the main window: a wrapper around the web view that takes the program's
// addresses (a local path, optionally with "#anchor", or a URL) and knows how to show a page
// that was rewritten on disk while it was shown. Its menu, its drags and its pages for a missing
// file speak of files and in Japanese.
#pragma once

#include <QUrl>
#include <QWidget>

class AlbumServer;
class PageContextMenu;
class PreviewGuard;
class QWebEngineLoadingInfo;
class QWebEngineView;
class QTimer;

class BrowserPane : public QWidget {
  Q_OBJECT

 public:
  explicit BrowserPane(QWidget* parent = nullptr);
  // The view goes first, while the pane is whole: the page answers the scripts still pending
  // as it goes, and those answers reach into the pane.
  ~BrowserPane() override;

  // Opens an address. A local path (absolute, or relative to the current directory) may end in
  // "#anchor"; a text that starts with a scheme ("http:", "file:", "about:" …) is taken as a URL.
  // With noCache the page is read anew from its source even when the pane shows the same page
  // and only the anchor differs (the browser would otherwise only scroll), and it opens at the
  // anchor. Returns at once; loadFinished() follows.
  void navigate(const QString& address, bool noCache);
  // Reads the page shown anew and keeps the place the user scrolled to.
  void reload();
  // Whether the page shown (or being opened) is this local file.
  bool shows(const QString& path) const;
  // Scrolls the page shown to the anchor of the address, without reading the page again, when
  // it is the page the address names; opens the address otherwise.
  void goToAnchor(const QString& address);
  // The folders whose files the shown pages may load besides the folder of the page opened
  // (preview_guard.h): nothing else local, nothing from the network.
  void setAlbumFolders(const QStringList& folders);

  // Shows a page of the program's own in place of the one asked for (problem_page.h); the
  // address stays the one that could not be shown.
  void showProblem(const QString& title, const QStringList& details);

  // The address shown (or being opened), as the user would read it: a page of the album's own
  // server as the file it is.
  QUrl currentUrl() const;
  QWebEngineView* view() const { return m_view; }
  // The pane's own right-click menu.
  PageContextMenu* contextMenu() const { return m_contextMenu; }

  // The address text as a URL: a path becomes a file URL whose last "#" starts the anchor
  // (unless the text is the path of an existing file, or a "/" follows that "#").
  static QUrl addressToUrl(const QString& address);

 signals:
  // A load ended (ok false when the page could not be shown).
  void loadFinished(bool ok);

 private:
  void loadingChanged(const QWebEngineLoadingInfo& info);
  // Scrolls to the anchor of the fresh load under way once its element is in the page.
  void lookForAnchor();

  QWebEngineView* m_view;
  PageContextMenu* m_contextMenu;
  AlbumServer* m_server;
  PreviewGuard* m_guard;
  quint64 m_freshLoads = 0;
  QString m_anchorAfterLoad;  // of a fresh load: scrolled to again once the page is whole
  QTimer* m_anchorWatch;      // looks for that anchor while the page comes in
  QString m_watchedLoad;      // the number of that load, in its address
  bool m_askingForAnchor = false;
};
