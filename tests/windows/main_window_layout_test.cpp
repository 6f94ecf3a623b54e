// MainWindow's controls at their designed places with their texts, the menus, and the resize rules.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "main_window_support.h"
#include "mainwindow/image_list_view.h"
#include "widgets/access_keys.h"
#include "widgets/line_widget.h"
#include "offscreen_test_main.h"

using namespace album;

namespace {

// A widget's place in twips, in the client area.

QString textOf(QWidget* w) {
  // The casts are tried in turn and the first kind that fits gives the text. A widget of none of
  // these kinds, such as the QPlainTextEdit txtFilePath, gives an empty string, so the empty text
  // in its row is not a statement about its contents.
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  return QString();
}

// The designed window (812 pixels wide) on a screen it fits: a smaller one would bring it onto
// itself at start-up. Set before the application object starts the display-less platform.
const bool kWideScreen = [] {
  // As the initialiser of a namespace-scope constant, this runs before main. It touches the
  // variable only when it is unset or plain "offscreen"; another platform, or an offscreen setting
  // with options of its own, stays as the caller chose it.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" FERN_TEST_DATA "/wide-screen.json");
  // The value is the same on each path; what counts is the side effect on the environment.
  return true;
}();

}  // namespace

// Every test function opens a window of its own through a local WindowHarness, so a resize in one
// cannot reach the next. What they share is the settings file in m_app, which has to exist before
// the first window opens. The _data functions hold the expected numbers, and the functions of the
// same name without the suffix measure a live window against them.
class MainWindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // One application folder with a settings file: every window reads it, as on a second start.
  void initTestCase() {
    QVERIFY(kWideScreen);
    m_app = std::make_unique<AppFolder>();
    SettingsText designed;
    // The two colours come back as the texts of cmbBGC and cmbTC in controls_data(), which ties
    // those boxes to the settings file. Change them in both places.
    designed.bgc = QStringLiteral("#0f00bf");
    designed.tc = QStringLiteral("#ffffff");
    m_app->write("frn.ini", designed.bytes());
  }
  // Drops the folder after the last test function, without waiting for the test object itself to
  // be destroyed.
  void cleanupTestCase() { m_app.reset(); }

  void controls_data();
  void controls();
  void menus();
  void resizeRules_data();
  void resizeRules();
  void restoredSmallWindow_GrowsToTheMinimum();
  void minimiseAndRestore_ChangesNothing();

 private:
  std::unique_ptr<AppFolder> m_app;
};

// One row for each control, so each is checked in a fresh window and a misplaced one does not hide
// the others. Places are left, top, width and height in twips, 15 to the pixel: 12180 / 15 = 812
// pixels.
void MainWindowLayoutTest::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("toolTip");
  QTest::addColumn<QRectF>("place");  // twips, after the first layout at the designed size
  QTest::addColumn<bool>("visible");
  // The object name doubles as the row's tag, so a failure names its control. A row is expected
  // visible unless it says otherwise.
  auto row = [](const char* name, const QString& text, const QString& tip, QRectF place,
                bool visible = true) {
    QTest::newRow(name) << QString::fromLatin1(name) << text << tip << place << visible;
  };
  // The designed window (12180 x 8145 twips): W - 8900 = 3280, W - 6700 = 5480, H - 2835 = 5310.
  // The free replacement's four parts say what it does.
  const char* freeTip = "ページの中で、左の欄の文字列を右の欄の文字列に置き換えます";
  row("Label1", "Free", freeTip, {75, 180, 615, 255});
  row("cmbFree1", "", freeTip, {840, 120, 1779.5, 300});
  // The sums follow the first box: it starts at 840 and is nominally 1785 wide (119 pixels), so it
  // ends at 2625. The arrow starts 90 after that, at 2715, and the second box 470 after it, at
  // 3095.
  row("Label5", "->", freeTip, {840 + 1785 + 90, 180, 255, 255});
  row("cmbFree2", "", freeTip, {840 + 1785 + 470, 120, 1779.5, 300});
  // Leading and trailing spaces belong to the captions and are compared exactly; "File Path "
  // below has one at its end.
  row("lblBGC", "  BG Color", "", {5000, 50, 855, 255});
  row("cmdBGC", "", "", {4950, 260, 255, 255});
  row("cmbBGC", "#0f00bf", "", {5240, 240, 1095, 300});
  // The negative left is meant: the label starts outside the client area and its right edge falls
  // at -390 + 1095 = 705, short of the field at 840. Label4 (-30 + 735) ends at the same 705.
  row("Label2", "Header", "Indexファイル名とListファイル名の先頭に付く文字列です",
      {-390, 525, 1095, 255});
  row("Text2", "", "", {840, 480, 3700, 270});
  row("lblTextcolor", " Text Color", "", {5000, 650, 975, 255});
  row("cmdTC", "", "", {4950, 860, 255, 255});
  row("cmbTC", "#ffffff", "", {5240, 840, 1095, 300});
  row("Label4", "File Path ", "htmlファイルを格納するフォルダです", {-30, 960, 735, 255});
  row("txtFilePath", "",
      "ここに出力フォルダ (htmlファイルを格納するフォルダ) をDrag&Dropします。\n"
      "ダブルクリックか「ファイル」→「出力フォルダを選ぶ…」でも選べます",
      {840, 840, 3700, 495});
  row("Label3", "Images", "", {-15, 1560, 735, 255});
  row("lstImages", "", "ここに画像ファイルをDrag&Dropします", {840, 1440, 3700, 5310});
  row("cmdUp", "up", "選択したファイルをひとつ上に移動します", {5000, 1320, 975, 495});
  row("cmdDown", "down", "選択したファイルをひとつ下に移動します", {5000, 1920, 975, 495});
  row("cmdDummyInsert", "Dummy Insert", "選択したファイルの下にdummyを挿入します",
      {5000, 2640, 975, 495});
  row("cmdDummyC", "Dummy Clear", "すべてのdummyをクリアします", {5000, 3240, 975, 495});
  row("cmdSpacer", "Spacer Insert", "選択したファイルの下にspacer.gifを挿入します",
      {5000, 3960, 975, 495});
  row("cmdDelete", "delete", "選択したファイルを削除します", {5000, 4680, 975, 495});
  row("imgThumb", "", "", {4715, 5300, 1575, 1575});
  row("txtPage", "", "", {4950, 6910, 500, 270}, false);
  // Reading the settings file hides the page cursor until an entry is shown.
  row("lblTotalPages", "", "", {5480, 6948, 615, 255}, false);
  // The tops of these three buttons follow the height as H - 1400: 8145 - 1400 = 6745. The same
  // rule gives 7600 for the height 9000 in resizeRules_data().
  row("cmdADI", "A.D.I.", "AutoDummyInsertを実行します", {840, 6745, 975, 615});
  row("cmdExecute", "実行", "htmlファイル作成を行ないます", {1920, 6745, 975, 615});
  row("cmdClear", "clear", "Images内をクリアします", {3000, 6745, 975, 615});
  row("cmdView", "表示", "", {6600, 120, 615, 375}, false);
  row("cmdRefresh", "更新", "", {7320, 120, 615, 375});
  row("lblURL", "URL:", "", {8040, 240, 495, 255});
  row("txtURL", "", "", {8520, 170, 3280, 270});
  // The height is H - 1500 = 6645, and the right edge is 6500 + 5480 = 11980, which leaves 200
  // twips to the window's edge.
  row("wbThumbWin", "", "", {6500, 600, 5480, 6645});
  // controls() leaves this control's text out of the comparison, so the null string only fills the
  // column.
  row("txtAP", QString(), "", {120, 1920, 615, 270}, false);
}

void MainWindowLayoutTest::controls() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(QString, toolTip);
  QFETCH(QRectF, place);
  QFETCH(bool, visible);
  WindowHarness h;
  MainWindow& w = h.open();
  // The window must be shown first: isVisible() is true only when the parents are visible too, so
  // in an unshown window every visible row would fail.
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* control = w.centralWidget()->findChild<QWidget*>(name);
  // Ends the function here when no such control exists, before the null pointer is used below.
  QVERIFY2(control, qPrintable(name));
  if (name != u"txtAP") QCOMPARE(textOf(control), text);
  QCOMPARE(control->toolTip(), toolTip);
  QCOMPARE(control->isVisible(), visible);
  const QRectF actual = twipsOf(control);
  // near() is used because many designed values are not whole pixels: 5000 twips are 333.33
  // pixels. The message prints the measured place, to be held against the row.
  QVERIFY2(near(actual.left(), place.left()) && near(actual.top(), place.top()) &&
               near(actual.width(), place.width()) && near(actual.height(), place.height()),
           qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                          .arg(name)
                          .arg(actual.left())
                          .arg(actual.top())
                          .arg(actual.width())
                          .arg(actual.height())));
  h.close();
}

// The window is not shown here: texts, flags, actions and requested fonts can be read without it.
void MainWindowLayoutTest::menus() {
  WindowHarness h;
  MainWindow& w = h.open();
  // The designed captions, each with its access key beside it; the menus and items added come
  // after the designed ones.
  const auto caption = [&w](const char* name) {
    // Strips the access key, so that 公開(&P)… is compared as 公開…. The raw texts are checked
    // separately where the key itself matters.
    return withoutAccessKey(control<QAction>(w, name)->text());
  };
  QStringList titles;
  for (QAction* a : w.menuBar()->actions()) titles << withoutAccessKey(a->text());
  QCOMPARE(titles.mid(0, 2), (QStringList{"ファイル", "編集"}));
  // Looks the title up instead of fixing its index, so an added menu may stand before 設定, but none
  // between it and ツール. If 設定 were missing, indexOf would give -1 and mid(-1, 2) a single title,
  // which fails the comparison.
  QCOMPARE(titles.mid(titles.indexOf(QStringLiteral("設定")), 2), (QStringList{"設定", "ツール"}));
  QCOMPARE(control<QMenu>(w, "mnuFile")->title(), QStringLiteral("ファイル(&F)"));
  QCOMPARE(caption("mnuRead"), QStringLiteral("設定の読み込み"));
  QCOMPARE(caption("mnuSave"), QStringLiteral("設定の保存"));
  QCOMPARE(caption("mnuPublish"), QStringLiteral("公開…"));
  QCOMPARE(control<QAction>(w, "mnuPublish")->text(), QStringLiteral("公開(&P)…"));
  // The output folder's command comes first, set apart from the file commands.
  QCOMPARE(caption("mnuOutputFolder"), QStringLiteral("出力フォルダを選ぶ…"));
  // value() gives a null pointer past the end, so a menu that is too short fails a check instead
  // of being read out of range.
  const QList<QAction*> fileItems = control<QMenu>(w, "mnuFile")->actions();
  QCOMPARE(fileItems.value(0), control<QAction>(w, "mnuOutputFolder"));
  QVERIFY(fileItems.value(1) && fileItems.value(1)->isSeparator());
  QCOMPARE(fileItems.mid(2, 3),
           (QList<QAction*>{control<QAction>(w, "mnuRead"), control<QAction>(w, "mnuSave"),
                            control<QAction>(w, "mnuPublish")}));
  // "設定" is a title without items: a click on it is the command.
  QVERIFY(control<QAction>(w, "mnuOptions")->menu() == nullptr);
  // Only the first item is fixed; items added after it do not disturb this test.
  QCOMPARE(control<QMenu>(w, "mnuOthers")->actions().value(0), control<QAction>(w, "mnuImageMove"));
  QCOMPARE(caption("mnuImageMove"), QStringLiteral("使っていない画像ファイルを移動する"));
  // The version is also written out in help_ShowsTheStepsAndTheVersion() of the keys test, there
  // with a space before it. A new version number changes both.
  QCOMPARE(w.windowTitle(), QStringLiteral("Fernlightpage0.4.1 tt1-デフォルト"));
  QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  QVERIFY(w.acceptDrops());
  QCOMPARE(control<ImageListView>(w, "lstImages")->selectionMode(), QAbstractItemView::ExtendedSelection);
  QVERIFY(control<QPlainTextEdit>(w, "txtFilePath")->isReadOnly());
  // font() reports the family that was asked for, whether or not the machine has it; the QFontInfo
  // objects below report the one actually matched.
  QCOMPARE(control<QLabel>(w, "lblTotalPages")->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
  QCOMPARE(control<QLabel>(w, "lblTotalPages")->font().pointSizeF(), 9.75);
  // Both halves of the page cursor are drawn in the face the system resolves, the same one.
  const QFontInfo box(control<QLineEdit>(w, "txtPage")->font()), label(control<QLabel>(w, "lblTotalPages")->font());
  QCOMPARE(box.family(), label.family());
  QCOMPARE(box.pointSizeF(), label.pointSizeF());
  QVERIFY2(QFontMetrics(control<QLabel>(w, "lblTotalPages")->font()).inFontUcs4(u'/'), qPrintable(label.family()));
  h.close();
}

void MainWindowLayoutTest::resizeRules_data() {
  QTest::addColumn<double>("W");
  QTest::addColumn<double>("H");
  QTest::addColumn<double>("listHeight");
  QTest::addColumn<double>("buttonsTop");
  QTest::addColumn<double>("paneWidth");
  QTest::addColumn<double>("paneHeight");
  QTest::addColumn<double>("urlWidth");
  QTest::addColumn<double>("lineEnd");
  QTest::addColumn<bool>("previewShown");
  // -1: the width stays what it was before the resize. At the minimum width the browser would
  // stand wholly outside the window: the preview is hidden with its controls.
  QTest::newRow("6500 x 8145") << 6500.0 << 8145.0 << 5310.0 << 6745.0 << -1.0 << 6645.0 << -1.0
                               << 6320.0 << false;
  // Here each rule has room: list 9000 - 2835 = 6165, buttons 9000 - 1400 = 7600, pane 12000 -
  // 6700 = 5300 by 9000 - 1500 = 7500, address box 12000 - 8900 = 3100, line end 12000 - 180 =
  // 11820.
  QTest::newRow("12000 x 9000") << 12000.0 << 9000.0 << 6165.0 << 7600.0 << 5300.0 << 7500.0
                                << 3100.0 << 11820.0 << true;
  // Between the two limits: the pane still gets 8000 - 6700 = 1300, but the address box would get
  // 8000 - 8900 = -900, so it keeps its old width. At 6500 the pane's own result is negative as
  // well (-200).
  QTest::newRow("8000 x 8145: address box keeps its width")
      << 8000.0 << 8145.0 << 5310.0 << 6745.0 << 1300.0 << 6645.0 << -1.0 << 7820.0 << true;
}

void MainWindowLayoutTest::resizeRules() {
  QFETCH(double, W);
  QFETCH(double, H);
  WindowHarness h;
  MainWindow& w = h.open();
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // Taken before the resize. The pane and address widths stand in for -1 in the rows; the other
  // three prove that the left side did not move.
  const QRectF listBefore = twipsOf(control<ImageListView>(w, "lstImages"));
  const QRectF upBefore = twipsOf(control<QPushButton>(w, "cmdUp"));
  const QRectF thumbBefore = twipsOf(control<QLabel>(w, "imgThumb"));
  const double paneBefore = twipsOf(control<BrowserPane>(w, "wbThumbWin")).width();
  const double urlBefore = twipsOf(control<QLineEdit>(w, "txtURL")).width();

  w.resizeTwips(W, H);
  // Lets pending events run, so that the measurements see the finished layout.
  QTest::qWait(20);
  QVERIFY(near(w.windowTwips().width(), W));
  QVERIFY(near(w.windowTwips().height(), H));
  QFETCH(double, listHeight);
  QFETCH(double, buttonsTop);
  QFETCH(double, paneWidth);
  QFETCH(double, paneHeight);
  QFETCH(double, urlWidth);
  QFETCH(double, lineEnd);
  // A negative expectation means "unchanged" and is replaced by the width measured before the
  // resize.
  if (paneWidth < 0) paneWidth = paneBefore;
  if (urlWidth < 0) urlWidth = urlBefore;
  QVERIFY2(near(twipsOf(control<ImageListView>(w, "lstImages")).height(), listHeight),
           qPrintable(QString::number(twipsOf(control<ImageListView>(w, "lstImages")).height())));
  for (QWidget* b : {static_cast<QWidget*>(control<QPushButton>(w, "cmdADI")), static_cast<QWidget*>(control<QPushButton>(w, "cmdExecute")),
                     static_cast<QWidget*>(control<QPushButton>(w, "cmdClear"))})
    QVERIFY2(near(twipsOf(b).top(), buttonsTop), qPrintable(QString::number(twipsOf(b).top())));
  QVERIFY2(near(twipsOf(control<BrowserPane>(w, "wbThumbWin")).width(), paneWidth),
           qPrintable(QString::number(twipsOf(control<BrowserPane>(w, "wbThumbWin")).width())));
  QVERIFY(near(twipsOf(control<BrowserPane>(w, "wbThumbWin")).height(), paneHeight));
  // Compared without near(): the designed 6500 is 433.33 pixels, and the pane stands on pixel 433,
  // which is 433 * 15 = 6495.
  QCOMPARE(twipsOf(control<BrowserPane>(w, "wbThumbWin")).topLeft(), QPointF(6495, 600));
  QVERIFY2(near(twipsOf(control<QLineEdit>(w, "txtURL")).width(), urlWidth),
           qPrintable(QString::number(twipsOf(control<QLineEdit>(w, "txtURL")).width())));
  QVERIFY2(near(control<LineWidget>(w, "Line1")->X2(), lineEnd),
           qPrintable(QString::number(control<LineWidget>(w, "Line1")->X2())));
  // The size checks above hold for hidden controls too: in the 6500 row the pane is not visible,
  // yet its height must still be 6645.
  QFETCH(bool, previewShown);
  for (const char* name : {"wbThumbWin", "cmdRefresh", "lblURL", "txtURL"})
    QVERIFY2(control<QWidget>(w, name)->isVisible() == previewShown, name);
  // The left pane looks the same at every size.
  QCOMPARE(twipsOf(control<ImageListView>(w, "lstImages")).topLeft(), listBefore.topLeft());
  // Exact comparison works here, as both values were measured the same way and carry the same
  // pixel rounding.
  QCOMPARE(twipsOf(control<ImageListView>(w, "lstImages")).width(), listBefore.width());
  QCOMPARE(twipsOf(control<QPushButton>(w, "cmdUp")), upBefore);
  QCOMPARE(twipsOf(control<QLabel>(w, "imgThumb")), thumbBefore);
  h.close();
}

void MainWindowLayoutTest::restoredSmallWindow_GrowsToTheMinimum() {
  AppFolder app;
  SettingsText settings;
  // Both values lie below the minimum of 6500 x 8145, so width and height each have to be raised.
  // The file must be written before the window opens, since it is read at the start.
  settings.width = QStringLiteral("5655");
  settings.height = QStringLiteral("5055");
  app.write("frn.ini", settings.bytes());
  WindowHarness h;
  MainWindow& w = h.open();
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY2(near(w.windowTwips().width(), 6500),
           qPrintable(QString::number(w.windowTwips().width())));
  QVERIFY2(near(w.windowTwips().height(), 8145),
           qPrintable(QString::number(w.windowTwips().height())));
  // The controls must have followed the growth, not just the frame: 8145 - 2835 = 5310 and 8145 -
  // 1400 = 6745.
  QVERIFY(near(twipsOf(control<ImageListView>(w, "lstImages")).height(), 5310));
  QVERIFY(near(twipsOf(control<QPushButton>(w, "cmdExecute")).top(), 6745));
  // Smaller than the minimum is refused also when the user drags the frame.
  w.resize(100, 100);
  // resize() takes pixels, so the request was for 1500 x 1500 twips; QWidget keeps a size within
  // the widget's minimum.
  QVERIFY(near(w.windowTwips().width(), 6500));
  QVERIFY(near(w.windowTwips().height(), 8145));
  h.close();
}

void MainWindowLayoutTest::minimiseAndRestore_ChangesNothing() {
  WindowHarness h;
  MainWindow& w = h.open();
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // A size other than the opening one, so that a restore which fell back to the opening size would
  // show up.
  w.resizeTwips(10000, 9000);
  QList<QRect> before;
  // findChildren searches all levels, so nested widgets are recorded too. Comparing the whole
  // lists also catches a child added, removed or reordered in between.
  for (QWidget* c : w.centralWidget()->findChildren<QWidget*>()) before << c->geometry();
  w.showMinimized();
  QTest::qWait(50);
  w.showNormal();
  QTest::qWait(50);
  QList<QRect> after;
  for (QWidget* c : w.centralWidget()->findChildren<QWidget*>()) after << c->geometry();
  QCOMPARE(after, before);
  h.close();
}

FERN_OFFSCREEN_TEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
