// The main window: every field and command of the program. It owns the settings store (Settings)
// and the image list (ImageList, shown by the list view "lstImages"); the window's stored fields
// live in its widgets and are exchanged with the settings file as FormFields (collectFields,
// applyFields). Creating the window runs the start-up, closing it the shut-down.
//
// The controls keep their designed places (in twips, 15 to a pixel) and their designed names as
// objectNames; the album's logic stays in the album library, and the window binds its controls
// to it. The preview (browser pane, address box, thumbnail box, page cursor) is PreviewPanel's.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "imagelist/image_list.h"
#include "imagelist/list_options.h"
#include "widgets/window_services.h"
#include "settings/edit_history.h"
#include "settings/project_lock.h"
#include "settings/settings_store.h"

namespace album { struct CommandOutcome; }
namespace album { struct AlbumPaths; }
class ColourField;
class ImageListView;
class LineWidget;
class PreviewPanel;
class RecentProjectsMenu;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TypingRefresh;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs the start-up in the current directory (the application folder).
  explicit MainWindow(WindowServices services = WindowServices(), QWidget* parent = nullptr);
  ~MainWindow() override;

  // --- The store ---------------------------------------------------------------------------
  album::Settings& settings() { return m_settings; }
  album::ImageList& imageList() { return m_list; }
  // The application folder fixed at start-up, ending in "/".
  QString appFolder() const;
  album::FormFields collectFields() const;
  // Sets the fields from the store without running the colour fields' change handling.
  void applyFields(const album::FormFields& fields);
  // ReadFile, then what follows every read: fields applied, colour buttons set (ColorSet), the
  // thumbnail box cleared and the page cursor hidden.
  // True when the file was read (false: refused, or not opened, and said why).
  bool readSettingsFile(const QString& path);
  // The window's outer size and place in twips, as the settings file keeps them.
  QRectF windowTwips() const;
  // Resizes the window to an outer size in twips (the minimum size holds).
  void resizeTwips(double width, double height);

  // --- Procedures of the window -------------------------------------------------------------
  void AddList(const QString& path);
  void ColorSet();
  void RevColorSet();
  void HexCheck();
  // Brings the preview up to date after a change (PreviewPanel::RefreshThumb).
  void RefreshThumb(album::PreviewRefresh refresh);
  // A list page is being written or waits to be.
  bool listPageRefreshing() const;
  void ThumbView();

  // Undo and redo of the edits of the list and the fields (main_window_history.cpp): the list,
  // its marks and current entry, the fields and the settings as they stood.
  void undo();
  void redo();
  const album::EditHistory& history() const { return m_history; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction (main_window_controls.cpp) and the resize rules (main_window_layout.cpp).
  void createControls();
  void createMenus();
  void connectControls();
  void resizeRules();
  void setMinimumClientSize();
  void fitOntoScreen();
  int menuBarHeight() const;

  // Start-up, shut-down, file commands (main_window_lifecycle.cpp).
  void startUp();
  void shutDown();
  // readSettingsFile without its step in the history.
  bool readSettingsFileNow(const QString& path);
  // Saves the window's state to path under the file's lock, asking before it replaces what
  // another run wrote since this window read or wrote the file; remembers what it wrote.
  album::SaveResult saveState(const QString& path, album::Overwrite overwrite);
  void readClicked();
  void saveClicked();
  void projectFileDropped(const QStringList& paths);
  // The read command's part after its dialog: reads the chosen file and remembers it; false
  // when it could not be read (and the user was told why).
  bool readProject(const QString& path);
  // True when the first dropped path is one that projectFileDropped reads.
  static bool isProjectFileDrop(const QStringList& paths);

  // The colour fields' change handling (colour_field.cpp holds the fields themselves).
  void colourTextChanged(ColourField* field);
  void colourButtonClicked(ColourField* field);

  // Editing commands and drops (main_window_commands.cpp).
  void applyOutcome(const album::CommandOutcome& outcome);
  void autoDummyClicked();
  void executeClicked();
  void moveUnusedImagesClicked();
  void makeThumbnailsClicked();
  void publishClicked();
  // The file the album's publish destination (and its public address) is saved for.
  QString destinationProject() const;
  void optionsClicked();
  void listRowDoubleClicked();
  void listFilesDropped(const QStringList& paths);
  void importDroppedPictures(const QStringList& paths);
  void outputFolderDropped(const QStringList& paths);

  // The keys and the menu commands added beside the designed ones (main_window_keys.cpp).
  void createKeys();
  void extendMenus();
  void rememberProject(const QString& path);
  void recentProjectChosen(const QString& path);
  void openListPageInBrowser();
  void openInBrowser(const QUrl& address);
  void helpClicked();
  void versionClicked();
  // The history (main_window_history.cpp). The menu 編集; the field signals and the drag of
  // rows bound (after the drop targets); recording started once the start-up is done.
  void createEditMenu();
  void bindHistory();
  void startHistory();
  album::AlbumState albumState() const;
  void restoreAlbumState(album::AlbumState state);
  // Runs `edit` as one step named `name`: what it changed is undone in one.
  void recordEdit(const QString& name, const std::function<void()>& edit);
  // A field's text changed; `field` keeps one typing in a field one step.
  void fieldEdited(int field, const QString& name);
  void updateHistoryActions();
  // The output folder chosen by dialog (main_window_output_folder.cpp): the command at the top
  // of 「ファイル」 and the double click on the field.
  void createOutputFolderCommand();
  // Opens the folder dialog; the folder chosen is set as a drop of it on the field sets it.
  // True when a folder was chosen.
  bool chooseOutputFolder();
  // Pictures dropped on the list before there is an output folder would not be copied: offers
  // the folder dialog first. True when an output folder was chosen.
  bool offerOutputFolderForPictures();
  // Where dropped pictures are copied to: none without an output folder.
  album::AlbumPaths albumForPictures() const;
  // What to do when pictures came in by name only, for want of an output folder.
  static QString noOutputFolderHint();

  QString caption() const;
  void setCaption(const QString& text);
  // The output folder as a full path: a relative one is taken from the application folder.
  QString outputFolder() const;
  QString header() const;

  album::Settings m_settings;
  album::ImageList m_list;
  DefaultedServices m_services;
  QString m_lastFileName;  // the name chosen last in either file command
  // What each settings or project file held when this window last read or wrote it, by its
  // absolute path: a save asks before it replaces what another run wrote since.
  QHash<QString, album::FileVersion> m_seenVersions;
  bool m_shutDown = false;
  bool m_layingOut = false;
  album::EditHistory m_history;
  album::FormFields m_fieldsSeen;  // the fields as the history saw them last
  int m_editDepth = 0;             // inside an edit or an undo: field changes belong to it
  bool m_recording = false;        // after the start-up
  bool m_generationUnderWay = false;  // 実行 is running: a second press waits for its end

  // The controls, by role; each keeps its designed name as its objectName.
  QLabel* m_freeLabel = nullptr;                 // Label1
  QComboBox* m_freeSearchCombo = nullptr;        // cmbFree1
  QLabel* m_freeArrowLabel = nullptr;            // Label5
  QComboBox* m_freeReplaceCombo = nullptr;       // cmbFree2
  ColourField* m_backgroundColour = nullptr;     // lblBGC, cmdBGC, cmbBGC
  QLabel* m_headerLabel = nullptr;               // Label2
  QLineEdit* m_headerEdit = nullptr;             // Text2
  ColourField* m_textColour = nullptr;           // lblTextcolor, cmdTC, cmbTC
  QLabel* m_outputFolderLabel = nullptr;         // Label4
  QPlainTextEdit* m_outputFolderEdit = nullptr;  // txtFilePath
  QLabel* m_imagesLabel = nullptr;               // Label3
  ImageListView* m_imageListView = nullptr;      // lstImages
  QPushButton* m_moveUpButton = nullptr;         // cmdUp
  QPushButton* m_moveDownButton = nullptr;       // cmdDown
  QPushButton* m_insertDummyButton = nullptr;    // cmdDummyInsert
  QPushButton* m_clearDummiesButton = nullptr;   // cmdDummyC
  QPushButton* m_insertSpacerButton = nullptr;   // cmdSpacer
  QPushButton* m_deleteButton = nullptr;         // cmdDelete
  QPushButton* m_autoDummyButton = nullptr;      // cmdADI
  QPushButton* m_executeButton = nullptr;        // cmdExecute
  QPushButton* m_clearListButton = nullptr;      // cmdClear
  PreviewPanel* m_preview = nullptr;             // cmdView, cmdRefresh, lblURL, txtURL, wbThumbWin,
                                                 // imgThumb, txtPage, lblTotalPages
  LineWidget* m_separatorLine = nullptr;         // Line1
  QLineEdit* m_appFolderEdit = nullptr;          // txtAP, hidden
  QMenu* m_fileMenu = nullptr;                   // mnuFile
  QAction* m_readAction = nullptr;               // mnuRead
  QAction* m_saveAction = nullptr;               // mnuSave
  QAction* m_publishAction = nullptr;            // mnuPublish
  QAction* m_optionsAction = nullptr;            // mnuOptions
  QAction* m_chooseOutputFolderAction = nullptr; // mnuOutputFolder
  QMenu* m_toolsMenu = nullptr;                  // mnuOthers
  QAction* m_moveUnusedImagesAction = nullptr;   // mnuImageMove
  QAction* m_makeThumbnailsAction = nullptr;     // mnuMakeThumbnails
  QAction* m_openInBrowserAction = nullptr;      // mnuOpenInBrowser
  RecentProjectsMenu* m_recentMenu = nullptr;    // mnuRecent
  QAction* m_quitAction = nullptr;               // mnuQuit
  QMenu* m_helpMenu = nullptr;                   // mnuHelp
  QAction* m_helpAction = nullptr;               // mnuHowTo
  QAction* m_versionAction = nullptr;            // mnuVersion
  QMenu* m_editMenu = nullptr;                   // 編集
  QAction* m_undoAction = nullptr;               // 元に戻す
  QAction* m_redoAction = nullptr;               // やり直す
  TypingRefresh* m_typingRefresh = nullptr;      // the header's and free texts' refresh
};
