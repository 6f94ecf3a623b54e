// The controls of frmFRN at their designed places, with their captions and tool tips, and the
// menu bar.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "mainwindow/caption_button.h"
#include "mainwindow/colour_button.h"
#include "mainwindow/frm_frn.h"
#include "mainwindow/image_list_view.h"
#include "mainwindow/line_widget.h"
#include "mainwindow/twips.h"
#include "preview/browser_pane.h"

namespace {

// Takes twips and sets pixels: 840, 120, 1335 x 300 becomes 56, 8, 89 x 20. The widget comes back
// with its own type, so a control can be created, placed and stored in its typed field in one
// expression.
template <typename W>
W* place(W* widget, double left, double top, double width, double height) {
  widget->setGeometry(pxRect(left, top, width, height));
  return widget;
}

// The given alignment is only the horizontal half; the text always sits at the top of its box. The
// name becomes the Qt object name, by which findChild can reach the control.
QLabel* label(QWidget* parent, const char* name, const QString& text, Qt::Alignment align,
              double left, double top, double width, double height) {
  auto* l = place(new QLabel(text, parent), left, top, width, height);
  l->setObjectName(QLatin1String(name));
  l->setAlignment(align | Qt::AlignTop);
  return l;
}

QComboBox* combo(QWidget* parent, const char* name, double left, double top, double width,
                 double height) {
  auto* c = place(new QComboBox(parent), left, top, width, height);
  c->setObjectName(QLatin1String(name));
  // Has to precede setCompleter: an editable combo box owns the line edit that the completer
  // belongs to, and setColourText relies on that line edit for the cursor position.
  c->setEditable(true);
  // The drop-down lists hold what the list files hold: nothing typed is added to them, and
  // nothing typed is completed from them.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCompleter(nullptr);
  c->setMaxVisibleItems(16);
  return c;
}

// Returns the CaptionButton as a plain QPushButton. An empty tip sets no tool tip, as for cmdView
// and cmdRefresh.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                    double left, double top, double width, double height) {
  auto* b = place(new CaptionButton(caption, parent), left, top, width, height);
  b->setObjectName(QLatin1String(name));
  if (!tip.isEmpty()) b->setToolTip(tip);
  b->setAutoDefault(false);
  return b;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, double left, double top, double width,
                    double height) {
  auto* e = place(new QLineEdit(parent), left, top, width, height);
  e->setObjectName(QLatin1String(name));
  return e;
}

}  // namespace

// Must run before resizeRules, which uses these controls without checking for null. The places
// given here are only the starting layout: the rules later replace many of them, for instance the
// width 1335 of cmbFree1 by (6500 - 2941) / 2 = 1779.5 twips.
void frmFRN::createControls() {
  // Coordinates count from the top-left corner of this central widget, which lies below the menu
  // bar, so the bar's height does not enter into them. setMinimumClientSize puts the window's
  // minimum on it too.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);
  const Qt::Alignment right = Qt::AlignRight;
  const Qt::Alignment left = Qt::AlignLeft;

  Label1 = label(client, "Label1", QStringLiteral("Free"), right, 75, 180, 615, 255);
  cmbFree1 = combo(client, "cmbFree1", 840, 120, 1335, 300);
  Label5 = label(client, "Label5", QStringLiteral("->"), right, 2280, 180, 255, 255);
  cmbFree2 = combo(client, "cmbFree2", 2640, 120, 1455, 300);
  lblBGC = label(client, "lblBGC", QStringLiteral("  BG Color"), left, 4440, 50, 855, 255);
  cmdBGC = place(new ColourButton(client), 4270, 260, 255, 255);
  cmdBGC->setObjectName(QStringLiteral("cmdBGC"));
  cmbBGC = combo(client, "cmbBGC", 4560, 240, 1095, 300);
  // Set directly and not through setColourText, so neither the change handling nor a list page
  // refresh runs while the window is still being built. The button does not follow here; ColorSet
  // carries the text over to it.
  cmbBGC->setEditText(QStringLiteral("#0f00bf"));

  // The negative left edge is intended for right-aligned text: -390 + 1095 = 705, so the caption
  // ends just before the field at 840.
  Label2 = label(client, "Label2", QStringLiteral("Header"), right, -390, 525, 1095, 255);
  Label2->setToolTip(QStringLiteral("Indexファイル名とListファイル名の先頭に付く文字列です"));
  Text2 = lineEdit(client, "Text2", 840, 480, 3255, 270);
  lblTextcolor =
      label(client, "lblTextcolor", QStringLiteral(" Text Color"), left, 4440, 650, 975, 255);
  cmdTC = place(new ColourButton(client), 4270, 860, 255, 255);
  cmdTC->setObjectName(QStringLiteral("cmdTC"));
  cmbTC = combo(client, "cmbTC", 4560, 840, 1095, 300);
  cmbTC->setEditText(QStringLiteral("#ffffff"));

  Label4 = label(client, "Label4", QStringLiteral("File Path "), right, -30, 960, 735, 255);
  Label4->setToolTip(QStringLiteral("htmlファイルを格納するフォルダです"));
  txtFilePath = place(new QPlainTextEdit(client), 840, 840, 3255, 495);
  txtFilePath->setObjectName(QStringLiteral("txtFilePath"));
  // Locked against typing: a dropped folder or a read settings file sets the output folder.
  txtFilePath->setReadOnly(true);
  // Has to follow setReadOnly, which sets the interaction flags itself. With these the path can
  // still be selected and copied by mouse or keyboard.
  txtFilePath->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  txtFilePath->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  Label3 = label(client, "Label3", QStringLiteral("Images"), right, -15, 1560, 735, 255);
  lstImages = place(new ImageListView(client), 840, 1440, 3255, 4920);
  lstImages->setObjectName(QStringLiteral("lstImages"));
  lstImages->setToolTip(QStringLiteral("ここに画像ファイルをDrag&Dropします"));
  // The view is given the window's own m_list, the same list that ThumbView, RefreshThumb and the
  // page box work on.
  lstImages->setImageList(&m_list);

  // Of the places of this button column only the tops last: resizeRules moves all six to the left
  // edge 6500 - 1500 = 5000.
  cmdUp = button(client, "cmdUp", QStringLiteral("up"),
                 QStringLiteral("選択したファイルをひとつ上に移動します"), 4440, 1320, 975, 495);
  cmdDown = button(client, "cmdDown", QStringLiteral("down"),
                   QStringLiteral("選択したファイルをひとつ下に移動します"), 4440, 1920, 975, 495);
  cmdDummyInsert =
      button(client, "cmdDummyInsert", QStringLiteral("Dummy Insert"),
             QStringLiteral("選択したファイルの下にdummyを挿入します"), 4440, 2640, 975, 495);
  cmdDummyC = button(client, "cmdDummyC", QStringLiteral("Dummy Clear"),
                     QStringLiteral("すべてのdummyをクリアします"), 4440, 3240, 975, 495);
  cmdSpacer =
      button(client, "cmdSpacer", QStringLiteral("Spacer Insert"),
             QStringLiteral("選択したファイルの下にspacer.gifを挿入します"), 4440, 3960, 975, 495);
  cmdDelete = button(client, "cmdDelete", QStringLiteral("delete"),
                     QStringLiteral("選択したファイルを削除します"), 4440, 4680, 975, 495);

  imgThumb = place(new QLabel(client), 4200, 5280, 1575, 1575);
  imgThumb->setObjectName(QStringLiteral("imgThumb"));
  imgThumb->setFrameShape(QFrame::Box);
  imgThumb->setLineWidth(1);
  // The picture is stretched to fill the label, so ThumbView must first give the label the
  // picture's proportions. An 800 x 600 picture gets 1575 x 1181.25 twips, about 105 x 79 pixels,
  // and placeThumbnail then centres it in the square.
  imgThumb->setScaledContents(true);
  txtPage = lineEdit(client, "txtPage", 4950, 6910, 500, 270);
  txtPage->setAlignment(Qt::AlignRight);
  // Hidden until ThumbView has an entry whose picture size can be read. The label beside it starts
  // with no text, so it shows nothing meanwhile.
  txtPage->setVisible(false);
  lblTotalPages = label(client, "lblTotalPages", QString(), left, 5480, 6948, 615, 255);
  // The page cursor reads as one: the page box and "/N" in one face and size, the designed
  // face where the system has it and the window's Japanese face otherwise.
  QFont pageFont;
  pageFont.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), font().family()});
  // The fraction needs setPointSizeF, as setPointSize takes whole points; 9.75 points are 13
  // pixels at 96 dpi.
  pageFont.setPointSizeF(9.75);
  txtPage->setFont(pageFont);
  lblTotalPages->setFont(pageFont);

  // For these three buttons it is the left edges that last: resizeRules sets their top to the
  // window height less 1400, which is 6745 at the minimum height of 8145.
  cmdADI = button(client, "cmdADI", QStringLiteral("A.D.I."),
                  QStringLiteral("AutoDummyInsertを実行します"), 840, 6720, 975, 615);
  cmdExecute = button(client, "cmdExecute", QStringLiteral("実行"),
                      QStringLiteral("htmlファイル作成を行ないます"), 1920, 6720, 975, 615);
  cmdClear = button(client, "cmdClear", QStringLiteral("clear"),
                    QStringLiteral("Images内をクリアします"), 3000, 6720, 975, 615);

  cmdView = button(client, "cmdView", QStringLiteral("表示"), QString(), 6600, 120, 615, 375);
  cmdView->setVisible(false);
  cmdRefresh = button(client, "cmdRefresh", QStringLiteral("更新"), QString(), 7320, 120, 615, 375);
  lblURL = label(client, "lblURL", QStringLiteral("URL:"), left, 8040, 240, 495, 255);
  txtURL = lineEdit(client, "txtURL", 8520, 170, 3255, 270);
  // The left edge must equal kPaneEdge in the layout rules. They change only this pane's width and
  // height, while the left pane's controls are placed from that constant.
  wbThumbWin = place(new BrowserPane(client), 6500, 600, 5415, 6735);
  wbThumbWin->setObjectName(QStringLiteral("wbThumbWin"));

  Line1 = new LineWidget(client);
  Line1->setObjectName(QStringLiteral("Line1"));
  // Only the right end is set here; resizeRules keeps it 180 twips short of the window's outer
  // width.
  Line1->setX2(11520);

  // Never meant for typing: this hidden field keeps the application folder that appFolder() hands
  // to the preview and the list page refresh.
  txtAP = lineEdit(client, "txtAP", 120, 1920, 615, 270);
  txtAP->setVisible(false);

  // The colour labels reach into the fields below them: their text is drawn over the fields.
  lblBGC->raise();
  // Siblings created later lie on top, so this has to come after the fields exist. This label
  // reaches down to 650 + 255 = 905, while cmbTC begins at 840.
  lblTextcolor->raise();

  createMenus();
}

// Only builds and names the entries; no command is attached to them here.
void frmFRN::createMenus() {
  mnuFile = menuBar()->addMenu(QStringLiteral("ファイル"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuRead = mnuFile->addAction(QStringLiteral("設定の読み込み"));
  mnuRead->setObjectName(QStringLiteral("mnuRead"));
  mnuSave = mnuFile->addAction(QStringLiteral("設定の保存"));
  mnuSave->setObjectName(QStringLiteral("mnuSave"));
  // A menu without items: a click on its title opens the options dialog.
  mnuOptions = menuBar()->addAction(QStringLiteral("設定"));
  mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
  mnuOthers = menuBar()->addMenu(QStringLiteral("ツール"));
  mnuOthers->setObjectName(QStringLiteral("mnuOthers"));
  mnuImageMove = mnuOthers->addAction(QStringLiteral("使っていない画像ファイルを移動する"));
  mnuImageMove->setObjectName(QStringLiteral("mnuImageMove"));
  mnuMakeThumbnails = mnuOthers->addAction(QStringLiteral("サムネイルを作成する"));
  mnuMakeThumbnails->setObjectName(QStringLiteral("mnuMakeThumbnails"));
}
