// The controls of the main window at their designed places, with their captions and tool tips, and
// the menu bar.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "mainwindow/colour_field.h"
#include "widgets/access_keys.h"
#include "widgets/designed_controls.h"
#include "mainwindow/image_list_view.h"
#include "widgets/line_widget.h"
#include "mainwindow/main_window.h"
#include "mainwindow/preview_panel.h"
#include "platform/twips.h"

using namespace album;

using namespace designed;

// Builds the window's content once: an empty client widget becomes the central widget, each
// control is placed on it and kept in its member, and the menu bar follows last. Positions are
// left, top, width and height in twips, so the output folder field's width of 3255 is 217 pixels.
// PreviewPanel adds its own widgets to the same client in two steps, between the window's
// controls. Moving a creation call therefore also moves that control in the Tab order.
void MainWindow::createControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);
  const Qt::Alignment right = Qt::AlignRight;

  // Created in the designed order, which is also the order the Tab key follows.
  m_freeLabel = label(client, "Label1", QStringLiteral("Free"), right, 75, 180, 615, 255);
  m_freeSearchCombo = combo(client, "cmbFree1", 840, 120, 1335, 300);
  m_freeArrowLabel = label(client, "Label5", QStringLiteral("->"), right, 2280, 180, 255, 255);
  m_freeReplaceCombo = combo(client, "cmbFree2", 2640, 120, 1455, 300);
  const QString freeTip =
      QStringLiteral("ページの中で、左の欄の文字列を右の欄の文字列に置き換えます");
  // The list's type is spelled out because labels and combo boxes are different pointer types,
  // from which a plain braced list could not deduce one.
  for (QWidget* part : std::initializer_list<QWidget*>{m_freeLabel, m_freeSearchCombo,
                                                        m_freeArrowLabel, m_freeReplaceCombo})
    part->setToolTip(freeTip);
  m_backgroundColour = new ColourField({"lblBGC", QStringLiteral("  BG Color"), 855, "cmdBGC",
                                        "cmbBGC", QStringLiteral("#0f00bf"), 4270, 50},
                                       client);

  // The negative left edge lies outside the client on purpose of the alignment: -390 + 1095 puts
  // the right edge at 705 twips, 47 pixels, just before the field at 840.
  m_headerLabel = label(client, "Label2", QStringLiteral("Header"), right, -390, 525, 1095, 255);
  m_headerLabel->setToolTip(
      QStringLiteral("Indexファイル名とListファイル名の先頭に付く文字列です"));
  m_headerEdit = lineEdit(client, "Text2", 840, 480, 3255, 270);
  m_textColour = new ColourField({"lblTextcolor", QStringLiteral(" Text Color"), 975, "cmdTC",
                                  "cmbTC", QStringLiteral("#ffffff"), 4270, 650},
                                 client);

  // The trailing space is display only: outputFolderDropped trims this text and uses "File Path"
  // as the name of its undo step.
  m_outputFolderLabel =
      label(client, "Label4", QStringLiteral("File Path "), right, -30, 960, 735, 255);
  m_outputFolderLabel->setToolTip(QStringLiteral("htmlファイルを格納するフォルダです"));
  m_outputFolderEdit = place(new QPlainTextEdit(client), 840, 840, 3255, 495);
  m_outputFolderEdit->setObjectName(QStringLiteral("txtFilePath"));
  m_outputFolderEdit->setToolTip(QStringLiteral(
      "ここに出力フォルダ (htmlファイルを格納するフォルダ) をDrag&Dropします。\n"
      "ダブルクリックか「ファイル」→「出力フォルダを選ぶ…」でも選べます"));
  // Locked against typing: a dropped folder, the folder dialog or a read settings file sets the
  // output folder, so that the field only ever holds a folder that was there when it was set
  // (a half-typed path would have every refresh write pages into it).
  m_outputFolderEdit->setReadOnly(true);
  // Must come after setReadOnly, which sets interaction flags of its own and would replace these.
  // Selecting by keyboard lets the path be copied without the mouse.
  m_outputFolderEdit->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
  m_outputFolderEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  m_imagesLabel = label(client, "Label3", QStringLiteral("Images"), right, -15, 1560, 735, 255);
  m_imageListView = place(new ImageListView(client), 840, 1440, 3255, 4920);
  m_imageListView->setObjectName(QStringLiteral("lstImages"));
  m_imageListView->setToolTip(QStringLiteral("ここに画像ファイルをDrag&Dropします"));
  // The view gets the address of the window's own list, the one the commands edit, not a copy.
  m_imageListView->setImageList(&m_list);

  // The editing buttons beside the list, one below the other.
  const struct {
    // Points to the window's member, so that the loop below can store the new button there.
    QPushButton** member;
    const char* name;
    const char* caption;
    const char* tip;
    double top;
  } editButtons[] = {
      {&m_moveUpButton, "cmdUp", "up", "選択したファイルをひとつ上に移動します", 1320},
      {&m_moveDownButton, "cmdDown", "down", "選択したファイルをひとつ下に移動します", 1920},
      {&m_insertDummyButton, "cmdDummyInsert", "Dummy Insert",
       "選択したファイルの下にdummyを挿入します", 2640},
      {&m_clearDummiesButton, "cmdDummyC", "Dummy Clear", "すべてのdummyをクリアします", 3240},
      {&m_insertSpacerButton, "cmdSpacer", "Spacer Insert",
       "選択したファイルの下にspacer.gifを挿入します", 3960},
      {&m_deleteButton, "cmdDelete", "delete", "選択したファイルを削除します", 4680},
  };
  // Each button is 495 high: "up" at 1320 ends at 1815, 7 pixels above "down" at 1920. A new row
  // needs a top that keeps clear of its neighbours.
  for (const auto& b : editButtons)
    *b.member = button(client, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.tip),
                       4440, b.top, 975, 495);

  // Folder and fields are passed as functions, so the preview reads them as they stand when it
  // asks. Here m_appFolderEdit is still null.
  m_preview = new PreviewPanel(
      m_list, m_settings, [this] { return appFolder(); }, [this] { return collectFields(); }, this);
  m_preview->createThumbnailBox(client);

  // The caption also names the undo step in autoDummyClicked.
  m_autoDummyButton = button(client, "cmdADI", QStringLiteral("A.D.I."),
                             QStringLiteral("AutoDummyInsertを実行します"), 840, 6720, 975, 615);
  m_executeButton = button(client, "cmdExecute", QStringLiteral("実行"),
                           QStringLiteral("htmlファイル作成を行ないます"), 1920, 6720, 975, 615);
  m_clearListButton = button(client, "cmdClear", QStringLiteral("clear"),
                             QStringLiteral("Images内をクリアします"), 3000, 6720, 975, 615);

  // Kept apart from createThumbnailBox so that the three buttons above come between the two in the
  // creation order.
  m_preview->createBrowser(client);

  m_separatorLine = new LineWidget(client);
  m_separatorLine->setObjectName(QStringLiteral("Line1"));
  m_separatorLine->setX2(11520);

  m_appFolderEdit = lineEdit(client, "txtAP", 120, 1920, 615, 270);
  // Hidden explicitly, since a child widget otherwise appears together with its parent.
  m_appFolderEdit->setVisible(false);

  // extendMenus adds to the designed menus, so these must exist first.
  createMenus();
  extendMenus();
}

void MainWindow::createMenus() {
  // The designed captions, each with its access key beside it.
  m_fileMenu = menuBar()->addMenu(withAccessKey(QStringLiteral("ファイル"), u'F'));
  m_fileMenu->setObjectName(QStringLiteral("mnuFile"));
  m_readAction = m_fileMenu->addAction(withAccessKey(QStringLiteral("設定の読み込み"), u'O'));
  m_readAction->setObjectName(QStringLiteral("mnuRead"));
  // S is used again for 設定 on the menu bar without a clash, because an open menu looks up its keys
  // among its own items. Within one menu the letters must differ.
  m_saveAction = m_fileMenu->addAction(withAccessKey(QStringLiteral("設定の保存"), u'S'));
  m_saveAction->setObjectName(QStringLiteral("mnuSave"));
  m_publishAction = m_fileMenu->addAction(withAccessKey(QStringLiteral("公開…"), u'P'));
  m_publishAction->setObjectName(QStringLiteral("mnuPublish"));
  // A menu without items: a click on its title opens the options dialog.
  m_optionsAction = menuBar()->addAction(withAccessKey(QStringLiteral("設定"), u'S'));
  m_optionsAction->setObjectName(QStringLiteral("mnuOptions"));
  m_toolsMenu = menuBar()->addMenu(withAccessKey(QStringLiteral("ツール"), u'T'));
  m_toolsMenu->setObjectName(QStringLiteral("mnuOthers"));
  // moveUnusedImagesClicked takes its progress dialog's title from this text, without the access
  // key.
  m_moveUnusedImagesAction = m_toolsMenu->addAction(
      withAccessKey(QStringLiteral("使っていない画像ファイルを移動する"), u'M'));
  m_moveUnusedImagesAction->setObjectName(QStringLiteral("mnuImageMove"));
  m_makeThumbnailsAction =
      m_toolsMenu->addAction(withAccessKey(QStringLiteral("サムネイルを作成する"), u'T'));
  m_makeThumbnailsAction->setObjectName(QStringLiteral("mnuMakeThumbnails"));
  // Runs once m_fileMenu is filled, as its command goes to the top of that menu.
  createOutputFolderCommand();
  createEditMenu();
}
