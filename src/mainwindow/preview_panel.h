// The main window's preview: the browser pane "wbThumbWin" with its address box and buttons
// ("表示", "更新"), and the thumbnail box "imgThumb" with the page cursor ("txtPage" and
// "/N"). It shows the list page after a change (RefreshThumb) and the current entry's picture
// (ThumbView); the list page is written off the window's thread and the picture loaded there.
//
// The panel reads the list and the settings it is given, and the window's fields and
// application folder at the moment it acts, through the two functions it is given.
#pragma once

#include <QObject>
#include <functional>

#include "imagelist/image_list.h"
#include "imagelist/list_options.h"
#include "platform/status.h"
#include "settings/settings_store.h"

class BrowserPane;
class ListPageRefresh;
class PageContextMenu;
class QLabel;
class QLineEdit;
class QPushButton;
class QWebEngineView;
class ThumbnailLoader;

class PreviewPanel : public QObject {
  Q_OBJECT

 public:
  PreviewPanel(album::ImageList& list, const album::Settings& settings, std::function<QString()> appFolder,
               std::function<album::FormFields()> fields, QObject* parent);

  // The controls, made on the window's client area at their designed places; the window calls
  // these in its designed order, which the Tab key follows.
  void createThumbnailBox(QWidget* client);
  void createBrowser(QWidget* client);
  // The resize rules of the preview's controls for a window of W x H twips.
  void layOut(double W, double H);

  // The first page at start-up: the list page of the output folder, or the start page.
  void openFirstPage();
  void RefreshThumb(album::PreviewRefresh refresh);
  // The same refresh for a change the list's own refresh never followed (a drop, a typed
  // header, a comment): the page shows the last row completed, the list itself stays as it is,
  // so that pictures dropped in two goes stand in one row as they always did.
  void refreshLeavingList(album::PreviewRefresh refresh);
  // A list page is being written or waits to be.
  bool listPageRefreshing() const;
  void ThumbView();
  // Empties the thumbnail box (a picture still loading for the entry shown before is dropped).
  // Reads the page shown anew, with everything it shows (thumbnails made since, say).
  void reloadShownPage();
  void clearThumbnail();
  void hidePageCursor();
  void setPageCursor(const QString& page, const QString& total);

  QWebEngineView* browserView() const;
  // The browser pane's right-click menu.
  PageContextMenu* contextMenu() const;

 private:
  // Writes the list page of entries off this thread and shows it as refresh says.
  void requestListPage(album::PreviewRefresh refresh, const QStringList& entries, int pageCount);
  void navigate(const QString& address, bool noCache);
  void showListPageProblem(const album::Status& error);
  void placeThumbnail();
  void showPageCursor(bool visible);
  void setPageCount(const QString& text);  // "/N", the label as wide as its text
  void listClicked();
  void refreshClicked();
  void showListClicked();
  void addressEntered();
  void pageEntered();
  void thumbnailDropped(const QString& text);
  void requestThumbnail(const QString& path);
  QString outputFolder() const;
  QString listPageAddress() const;

  album::ImageList& m_list;
  const album::Settings& m_settings;
  std::function<QString()> m_appFolder;
  std::function<album::FormFields()> m_fields;
  ThumbnailLoader* m_thumbLoader = nullptr;
  ListPageRefresh* m_listRefresh = nullptr;  // made at the first refresh

  QLabel* m_thumbnailBox = nullptr;         // imgThumb
  QLineEdit* m_pageEdit = nullptr;          // txtPage
  QLabel* m_pageCountLabel = nullptr;       // lblTotalPages
  static constexpr int kPageCountWidth = 615;  // lblTotalPages' designed width, in twips
  QPushButton* m_showListButton = nullptr;  // cmdView, hidden
  QPushButton* m_refreshButton = nullptr;   // cmdRefresh
  QLabel* m_addressLabel = nullptr;         // lblURL
  QLineEdit* m_addressEdit = nullptr;       // txtURL
  BrowserPane* m_browser = nullptr;         // wbThumbWin
};
