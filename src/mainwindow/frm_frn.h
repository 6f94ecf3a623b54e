// The main window frmFRN: every field and command of the program. It owns the settings store
// (Settings) and the image list (ImageList, shown by lstImages); the window's stored fields live
// in its widgets and are exchanged with the settings file as FormFields (collectFields,
// applyFields). Creating the window runs the start-up, closing it the shut-down.
//
// The controls keep their designed names and places (in twips, 15 to a pixel); the album's
// logic stays in the album library, and the window binds its controls to it.
#pragma once

#include <QMainWindow>
#include <memory>

#include "colours/colour_conversion.h"
#include "imagelist/image_list.h"
#include "settings/settings_store.h"

struct CommandOutcome;
class BrowserPane;
class Clock;
class ColourButton;
class ColourPicker;
class FileDialogs;
class ImageListView;
class ListPageRefresh;
class LineWidget;
class PictureProbe;
class Prompt;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class ThumbnailLoader;

// How the window reaches the user. Each service left empty is the real one (message boxes, file
// dialogs, the colour dialog, the system clock, the picture-header probe); tests hand in fakes.
// The window does not own them.
struct FrnServices {
  Prompt* prompt = nullptr;
  ColourPicker* colourPicker = nullptr;
  FileDialogs* fileDialogs = nullptr;
  Clock* clock = nullptr;         // the time of day for the run's captions
  PictureProbe* probe = nullptr;  // picture sizes for "A.D.I." by size
};

class frmFRN : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs the start-up in the current directory (the application folder).
  explicit frmFRN(FrnServices services = FrnServices(), QWidget* parent = nullptr);
  ~frmFRN() override;

  // --- The store ---------------------------------------------------------------------------
  Settings& settings() { return m_settings; }
  ImageList& imageList() { return m_list; }
  // The application folder fixed at start-up (txtAP), ending in "/".
  QString appFolder() const;
  FormFields collectFields() const;
  // Sets the fields from the store without running the colour fields' change handling.
  void applyFields(const FormFields& fields);
  // ReadFile, then what follows every read: fields applied, colour buttons set (ColorSet), the
  // thumbnail box cleared and the page cursor hidden.
  void readSettingsFile(const QString& path);
  // The window's outer size and place in twips, as the settings file keeps them.
  QRectF windowTwips() const;
  // Resizes the window to an outer size in twips (the minimum size holds).
  void resizeTwips(double width, double height);

  // --- Procedures of the window -------------------------------------------------------------
  void AddList(const QString& strfile);
  void ColorSet();
  void RevColorSet();
  void HexCheck();
  // Rewrites the list page off the window's thread; the preview follows once it is whole.
  void RefreshThumb(int dousa);
  // A list page is being written or waits to be.
  bool listPageRefreshing() const;
  void ThumbView();

  // --- Controls (designed names) -----------------------------------------------------------
  QLabel* Label1 = nullptr;
  QComboBox* cmbFree1 = nullptr;
  QLabel* Label5 = nullptr;
  QComboBox* cmbFree2 = nullptr;
  QLabel* lblBGC = nullptr;
  ColourButton* cmdBGC = nullptr;
  QComboBox* cmbBGC = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLabel* lblTextcolor = nullptr;
  ColourButton* cmdTC = nullptr;
  QComboBox* cmbTC = nullptr;
  QLabel* Label4 = nullptr;
  QPlainTextEdit* txtFilePath = nullptr;
  QLabel* Label3 = nullptr;
  ImageListView* lstImages = nullptr;
  QPushButton* cmdUp = nullptr;
  QPushButton* cmdDown = nullptr;
  QPushButton* cmdDummyInsert = nullptr;
  QPushButton* cmdDummyC = nullptr;
  QPushButton* cmdSpacer = nullptr;
  QPushButton* cmdDelete = nullptr;
  QLabel* imgThumb = nullptr;
  QLineEdit* txtPage = nullptr;
  QLabel* lblTotalPages = nullptr;
  QPushButton* cmdADI = nullptr;
  QPushButton* cmdExecute = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdView = nullptr;
  QPushButton* cmdRefresh = nullptr;
  QLabel* lblURL = nullptr;
  QLineEdit* txtURL = nullptr;
  BrowserPane* wbThumbWin = nullptr;
  LineWidget* Line1 = nullptr;
  QLineEdit* txtAP = nullptr;
  QMenu* mnuFile = nullptr;
  QAction* mnuRead = nullptr;
  QAction* mnuSave = nullptr;
  QAction* mnuOptions = nullptr;
  QMenu* mnuOthers = nullptr;
  QAction* mnuImageMove = nullptr;
  QAction* mnuMakeThumbnails = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction (frm_frn_controls.cpp) and the resize rules (frm_frn_layout.cpp).
  void createControls();
  void createMenus();
  void connectControls();
  void resizeRules();
  void setMinimumClientSize();
  void placeThumbnail();
  void fitOntoScreen();
  int menuBarHeight() const;

  // Start-up, shut-down, file commands (frm_frn_lifecycle.cpp).
  void startUp();
  void shutDown();
  void mnuReadClick();
  void mnuSaveClick();
  void projectFileDropped(const QStringList& paths);
  // True when the first dropped path is one that projectFileDropped reads.
  static bool isProjectFileDrop(const QStringList& paths);

  // Colour fields (frm_frn_colours.cpp).
  void colourFieldEvent(QComboBox* field, QEvent* event);
  void colourFieldChanged(QComboBox* field);
  void colourFieldKeyPress(QComboBox* field, int character);
  void colourFieldLostFocus(QComboBox* field);
  void colourButtonClick(ColourButton* button);
  // Sets a colour field's text from the program; its change handling runs when the text differs.
  void setColourText(QComboBox* field, const QString& text);
  ColourButton* buttonOf(QComboBox* field) const;

  // Preview (frm_frn_preview.cpp).
  void navigatePreview(const QString& address, bool noCache);
  void reloadPreview();
  void loadThumbnail(const QString& path);
  void thumbnailLoaded(quint64 token, const QImage& image);
  void cmdRefreshClick();
  void cmdViewClick();
  void txtURLEnter();
  void txtPageEnter();
  void lstImagesClick();
  void thumbnailDropped(const QString& text);
  void hidePageCursor();
  void showPageCursor(bool visible);
  void clearThumbnail();
  QString listPageAddress() const;

  // Editing commands and drops (frm_frn_commands.cpp).
  void applyOutcome(const CommandOutcome& outcome);
  void cmdADIClick();
  void cmdExecuteClick();
  void mnuImageMoveClick();
  void mnuMakeThumbnailsClick();
  void mnuOptionsClick();
  void lstImagesDblClick();
  void listFilesDropped(const QStringList& paths);
  void outputFolderDropped(const QStringList& paths);

  QString caption() const;
  void setCaption(const QString& text);
  // The output folder as a full path: a relative one is taken from the application folder.
  QString outputFolder() const;
  QString header() const;

  Settings m_settings;
  ImageList m_list;
  FrnServices m_services;
  std::unique_ptr<Prompt> m_ownPrompt;
  std::unique_ptr<ColourPicker> m_ownColourPicker;
  std::unique_ptr<FileDialogs> m_ownFileDialogs;
  std::unique_ptr<Clock> m_ownClock;
  std::unique_ptr<PictureProbe> m_ownProbe;
  ThumbnailLoader* m_thumbLoader = nullptr;
  // Made at the first refresh.
  ListPageRefresh* m_listRefresh = nullptr;
  QString m_lastFileName;  // the name chosen last in either file command
  bool m_shutDown = false;
  bool m_layingOut = false;
};
