// MainWindow's preview: RefreshThumb and its modes, "更新", the address box, the thumbnail box and
// its centring rule, the page cursor, the drop of a page address on the thumbnail, and the list's
// Click handling.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "main_window_support.h"
#include "mainwindow/image_list_view.h"
#include "offscreen_test_main.h"
#include "support/hostile_pictures.h"
#include "widgets/thumbnail_loader.h"

using namespace album;

namespace {

// runJavaScript answers through a callback on a later turn of the event loop, so this runs events
// in 5 ms steps until the callback has stored the text or 10 seconds have passed. A page without a
// body gives an empty string.
QString bodyText(BrowserPane* pane) {
  QString text;
  bool done = false;
  pane->view()->page()->runJavaScript(
      QStringLiteral("document.body ? document.body.innerHTML : ''"), [&](const QVariant& v) {
        text = v.toString();
        done = true;
      });
  QElapsedTimer t;
  t.start();
  while (!done && t.elapsed() < 10000) QTest::qWait(5);
  return text;
}

// An album of pictures in images/ beside the output folder html/, with header "trip".
struct Album {
  // Declared before h, so it is destroyed after it: the harness and its window go while the folder
  // object still exists. Keep this order.
  AppFolder app;
  WindowHarness h;
  // Points at the window that h.open() returned. It isn't owned here and is meant for use only
  // while the Album lives.
  MainWindow* w = nullptr;

  // The pictures and frn.ini are written before the window is opened, because the window takes its
  // fields and list from that file as it starts. Files a test writes after construction reach the
  // window only when it looks at them, for example when an entry is chosen.
  explicit Album(const QStringList& entries, const QString& refresh = QStringLiteral("1"),
                 const QString& filePath = QString()) {
    app.mkdir("html");
    for (const QString& e : entries) {
      // Cuts off an entry's comment: "x.jpg/コメント" gives "x.jpg". Only .jpg names get a drawn
      // picture, so a test that needs another kind of file writes it itself.
      const QString name = e.section(u'/', 0, 0);
      if (name.endsWith(QStringLiteral(".jpg"))) app.picture("images/" + name, 40, 30);
    }
    SettingsText settings;
    // Null and empty differ here: the default QString() selects the html folder, while
    // QStringLiteral("") is not null and leaves the output folder really empty.
    settings.filePath = filePath.isNull() ? app.file("html") : filePath;
    settings.header = QStringLiteral("trip");
    settings.entries = entries;
    settings.refresh = refresh;
    app.write("frn.ini", settings.bytes());
    w = &h.open();
  }
  QString listPage() const { return app.file("html/trip-list.html"); }
  // Sends a real mouse click to the middle of a row. It goes to the viewport, because visualRect
  // gives viewport coordinates and an item view gets its mouse events there. The callers show the
  // window and wait for it to be exposed first, so that the rows are laid out. Separator lines
  // count as rows.
  void click(int row) {
    const QRect r = control<ImageListView>(*w, "lstImages")->visualRect(w->imageList().index(row));
    QTest::mouseClick(control<ImageListView>(*w, "lstImages")->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }
};

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for its namesake. Each test builds its own Album, so no window or folder is
// carried from one row to the next.
class MainWindowPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void refreshThumb_Modes_data();
  void refreshThumb_Modes();
  void refreshThumb_DotRuleAndEmptyHeader_data();
  void refreshThumb_DotRuleAndEmptyHeader();
  void refresh_EmptyOutputFolder_DoesNothing();
  void addressBox_EnterOpensTheTextAsTyped();
  void hiddenViewButton_OpensListPageWithoutAnchor();
  void refresh_SameAddressOtherAnchor_ShowsRewrittenPage();
  void refresh_ClicksWhileAPageIsWritten_NewestWins();
  void thumbView_Centring_data();
  void thumbView_Centring();
  void thumbView_EntriesWithoutPicture_HideTheCursor_data();
  void thumbView_EntriesWithoutPicture_HideTheCursor();
  void thumbView_UnreadablePicture_SaysSoInTheBox_data();
  void thumbView_UnreadablePicture_SaysSoInTheBox();
  void listClick_ShowsEntryAndOpensItsAnchor();
  void listClick_OptionOff_LeavesThePane();
  void listClick_WhileDisabled_DoesNothing();
  void pageCursor_data();
  void pageCursor();
  void thumbnailDrop_data();
  void thumbnailDrop();
};

// Writing the page and setting the address are separate columns because mode 3 does the first
// without the second. The value 7 covers numbers outside the listed modes.
void MainWindowPreviewTest::refreshThumb_Modes_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("writes");
  QTest::addColumn<bool>("setsAddress");
  QTest::newRow("0 nothing") << 0 << false << false;
  QTest::newRow("1 rebuild and open") << 1 << true << true;
  QTest::newRow("2 nothing") << 2 << false << false;
  QTest::newRow("3 rebuild and reload") << 3 << true << false;
  QTest::newRow("other value nothing") << 7 << false << false;
}

// The mode starts as the text of RefreshFlag and goes through refreshAfterEdit(), so that
// conversion is tested together with RefreshThumb.
void MainWindowPreviewTest::refreshThumb_Modes() {
  QFETCH(int, mode);
  QFETCH(bool, writes);
  QFETCH(bool, setsAddress);
  Album a({"a.jpg", "b.jpg", "c.jpg"});
  MainWindow& w = *a.w;
  control<QLineEdit>(w, "txtPage")->setText(QStringLiteral("2"));
  const QUrl before = control<BrowserPane>(w, "wbThumbWin")->currentUrl();
  Settings option;
  option.RefreshFlag = QString::number(mode);
  w.RefreshThumb(option.refreshAfterEdit());
  // The page is written on another thread, so the file, the list and the pane are compared only
  // once that work has settled.
  QVERIFY(listPageSettled(w));
  QCOMPARE(QFile::exists(a.listPage()), writes);
  // Modes 1 and 3 complete the last row first.
  QCOMPARE(entriesOf(w), writes ? QStringLiteral("a.jpg b.jpg | c.jpg D")
                                : QStringLiteral("a.jpg b.jpg | c.jpg"));
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), setsAddress ? a.listPage() + "#2" : QString());
  if (setsAddress) {
    // The anchor is set apart from the path because fromLocalFile would take a "#" in its argument
    // as part of the file name.
    QUrl expected = QUrl::fromLocalFile(a.listPage());
    expected.setFragment(QStringLiteral("2"));
    QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), expected);
  } else {
    QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), before);
  }
}

void MainWindowPreviewTest::refreshThumb_DotRuleAndEmptyHeader_data() {
  QTest::addColumn<QString>("filePath");
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("expected");  // after the application folder
  QTest::newRow("relative output folder") << "./html"
                                          << "trip"
                                          << "html/trip-list.html#3";
  // The empty filePath only means that Album's default folder is used. The page name is the header
  // followed by "-list.html", so an empty header leaves "-list.html".
  QTest::newRow("empty header") << ""
                                << ""
                                << "html/-list.html#3";
}

void MainWindowPreviewTest::refreshThumb_DotRuleAndEmptyHeader() {
  QFETCH(QString, filePath);
  QFETCH(QString, header);
  QFETCH(QString, expected);
  // An empty column becomes a null string, which selects the html folder. Passed on as it is, it
  // would empty the output folder, and then a refresh does nothing.
  Album a({"a.jpg"}, "1", filePath.isEmpty() ? QString() : filePath);
  MainWindow& w = *a.w;
  control<QLineEdit>(w, "Text2")->setText(header);
  control<QLineEdit>(w, "txtPage")->setText(QStringLiteral("3"));
  QTest::mouseClick(control<QPushButton>(w, "cmdRefresh"), Qt::LeftButton);
  // Checked before waiting: the address is shown as soon as the button is clicked, with the
  // leading "." already replaced by the application folder.
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), a.app.file(expected));
  QVERIFY(listPageSettled(w));
  // Drops the anchor to get the file name: "html/trip-list.html#3" becomes "html/trip-list.html".
  QVERIFY(QFile::exists(a.app.file(expected.section(u'#', 0, 0))));
}

void MainWindowPreviewTest::refresh_EmptyOutputFolder_DoesNothing() {
  Album a({"a.jpg", "b.jpg", "c.jpg"}, "1", QStringLiteral(""));
  MainWindow& w = *a.w;
  const QUrl before = control<BrowserPane>(w, "wbThumbWin")->currentUrl();
  QTest::mouseClick(control<QPushButton>(w, "cmdRefresh"), Qt::LeftButton);
  // Three pictures leave the second row half filled, so an unchanged list shows that the refresh
  // stopped before completing the row as well as before writing.
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg"));
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), QString());
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), before);
}

void MainWindowPreviewTest::addressBox_EnterOpensTheTextAsTyped() {
  Album a({"a.jpg"});
  MainWindow& w = *a.w;
  a.app.write("page.html", "<p>x</p>");
  // No dot rule: "./page.html#4" is taken relative to the current directory, as typed.
  control<QLineEdit>(w, "txtURL")->setText(QStringLiteral("./page.html#4"));
  QTest::keyClick(control<QLineEdit>(w, "txtURL"), Qt::Key_Return);
  // This matches only while the current directory is the application folder.
  QUrl expected = QUrl::fromLocalFile(a.app.file("page.html"));
  expected.setFragment(QStringLiteral("4"));
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), expected);
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), QStringLiteral("./page.html#4"));
  // The next refresh replaces it.
  w.RefreshThumb(PreviewRefresh::ShowCurrentPage);
  // The page box was never filled in this test, so the address ends in a bare "#".
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), a.listPage() + u'#');
}

void MainWindowPreviewTest::hiddenViewButton_OpensListPageWithoutAnchor() {
  Album a({"a.jpg"});
  MainWindow& w = *a.w;
  QVERIFY(!control<QPushButton>(w, "cmdView")->isVisibleTo(&w));
  control<QLineEdit>(w, "txtPage")->setText(QStringLiteral("1"));
  // click() acts on the button itself and so works although the button is hidden. The page box
  // holds "1" to show that this path adds no anchor.
  control<QPushButton>(w, "cmdView")->click();
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), a.listPage());
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), QUrl::fromLocalFile(a.listPage()));
}

// Going to the same address with another anchor normally just scrolls a browser to it without
// reading the file again. The picture dropped between the two refreshes must still appear, so the
// pane has to load the page anew.
void MainWindowPreviewTest::refresh_SameAddressOtherAnchor_ShowsRewrittenPage() {
  Album a({"a.jpg", "b.jpg"});
  MainWindow& w = *a.w;
  // Created before the first refresh so that no load can finish unseen.
  QSignalSpy loads(control<BrowserPane>(w, "wbThumbWin"), &BrowserPane::loadFinished);
  control<QLineEdit>(w, "txtPage")->setText(QStringLiteral("1"));
  w.RefreshThumb(PreviewRefresh::ShowCurrentPage);
  QVERIFY(loads.wait(20000));
  // The starting point for the last check: c.jpg is not on the page until it has been dropped and
  // the page rewritten.
  QVERIFY(!bodyText(control<BrowserPane>(w, "wbThumbWin")).contains(QStringLiteral("c.jpg")));

  loads.clear();
  a.app.picture("camera/c.jpg", 40, 30);
  dropOn(control<ImageListView>(w, "lstImages")->viewport(), fileDrop({a.app.file("camera/c.jpg")}));
  control<QLineEdit>(w, "txtPage")->setText(QStringLiteral("2"));
  w.RefreshThumb(PreviewRefresh::ShowCurrentPage);
  QVERIFY(loads.wait(20000));
  QVERIFY(bodyText(control<BrowserPane>(w, "wbThumbWin")).contains(QStringLiteral("c.jpg")));
}

// The page is written off the window's thread: refreshes asked for meanwhile return at once,
// and the preview ends on the page of the last one, the list as it stood then.
void MainWindowPreviewTest::refresh_ClicksWhileAPageIsWritten_NewestWins() {
  Album a({"a.jpg", "b.jpg"});
  MainWindow& w = *a.w;
  QSignalSpy loads(control<BrowserPane>(w, "wbThumbWin"), &BrowserPane::loadFinished);
  for (const char* page : {"1", "2"}) {
    control<QLineEdit>(w, "txtPage")->setText(QLatin1String(page));
    w.RefreshThumb(PreviewRefresh::ShowCurrentPage);
  }
  a.app.picture("camera/c.jpg", 40, 30);
  dropOn(control<ImageListView>(w, "lstImages")->viewport(), fileDrop({a.app.file("camera/c.jpg")}));
  control<QLineEdit>(w, "txtPage")->setText(QStringLiteral("3"));
  w.RefreshThumb(PreviewRefresh::ShowCurrentPage);
  // Has to come before listPageSettled, which waits for the very work this line expects to be
  // still going on.
  QVERIFY(w.listPageRefreshing());
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), a.listPage() + "#3");
  QVERIFY(listPageSettled(w));
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl().fragment(), QStringLiteral("3"));
  // The pane may still be loading once the writing has settled, so the body is read again on each
  // try until the picture dropped before the last refresh is in it.
  QTRY_VERIFY_WITH_TIMEOUT(bodyText(control<BrowserPane>(w, "wbThumbWin")).contains(QStringLiteral("c.jpg")), 20000);
}

void MainWindowPreviewTest::thumbView_Centring_data() {
  QTest::addColumn<QSize>("picture");  // pixels
  QTest::addColumn<QRectF>("place");   // twips, before snapping to pixels
  QTest::newRow("landscape 3000 x 2000 twips")
      << QSize(200, 133) << QRectF(4715, 5562.5, 1575, 1050);
  QTest::newRow("portrait 2000 x 3000 twips")
      << QSize(133, 200) << QRectF(4977.5, 5300, 1050, 1575);
  QTest::newRow("small picture enlarged") << QSize(50, 33) << QRectF(4715, 5567, 1575, 1040);
  QTest::newRow("square fills the box") << QSize(300, 300) << QRectF(4715, 5300, 1575, 1575);
}

void MainWindowPreviewTest::thumbView_Centring() {
  QFETCH(QSize, picture);
  QFETCH(QRectF, place);
  Album a({"x.jpg/コメント", "y.jpg"});
  // Replaces the 40 x 30 picture that Album drew. It must happen before the entry is chosen, since
  // choosing it is what loads the file.
  a.app.picture("images/x.jpg", picture.width(), picture.height(), Qt::blue);
  MainWindow& w = *a.w;
  w.imageList().setCurrentIndex(0);
  QVERIFY(control<QLineEdit>(w, "txtPage")->isVisibleTo(&w));
  QVERIFY(control<QLabel>(w, "lblTotalPages")->isVisibleTo(&w));
  QCOMPARE(control<QLineEdit>(w, "txtPage")->text(), QStringLiteral("1"));
  QCOMPARE(control<QLabel>(w, "lblTotalPages")->text(), QStringLiteral("/2"));
  const QRectF actual = twipsOf(control<QLabel>(w, "imgThumb"));
  // Compared with near() because the expected values are exact fractions, while a widget sits on
  // whole pixels of 15 twips.
  QVERIFY2(near(actual.left(), place.left()) && near(actual.top(), place.top()) &&
               near(actual.width(), place.width()) && near(actual.height(), place.height()),
           qPrintable(QStringLiteral("%1,%2 %3x%4")
                          .arg(actual.left())
                          .arg(actual.top())
                          .arg(actual.width())
                          .arg(actual.height())));
  // The picture arrives without blocking the window, scaled to the box.
  QTRY_VERIFY_WITH_TIMEOUT(!control<QLabel>(w, "imgThumb")->pixmap().isNull(), 10000);
  const QImage shown = control<QLabel>(w, "imgThumb")->pixmap().toImage();
  // 105 pixels is the side of the box, 1575 / 15. A 200 pixel picture may arrive at up to 200
  // pixels, a 50 pixel one at up to 105.
  QVERIFY(shown.width() <= std::max(picture.width(), 105));
  const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
  // Limits rather than pure blue, since JPEG storage and scaling shift colours a little.
  QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));
}

// With two entries to a row, separators take up list rows too: a.jpg 0, dummy 1, separator 2,
// spacer.gif 3, missing.jpg 4, separator 5, broken.jpg 6.
void MainWindowPreviewTest::thumbView_EntriesWithoutPicture_HideTheCursor_data() {
  QTest::addColumn<int>("row");
  QTest::newRow("dummy entry") << 1;
  QTest::newRow("separator line") << 2;
  QTest::newRow("spacer entry") << 3;
  QTest::newRow("image without a file") << 4;
  QTest::newRow("file that is no picture") << 6;
}

void MainWindowPreviewTest::thumbView_EntriesWithoutPicture_HideTheCursor() {
  QFETCH(int, row);
  Album a({"a.jpg", "dummy---dummy", "spacer.gif", "missing.jpg", "broken.jpg"});
  a.app.write("images/broken.jpg", "not a picture");
  a.app.write("images/spacer.gif", "GIF89a");
  // Album drew a picture for this name as for each .jpg entry, so it has to be removed again.
  QFile::remove(a.app.file("images/missing.jpg"));
  MainWindow& w = *a.w;
  w.settings().RefreshFlag = QStringLiteral("0");
  w.imageList().setCurrentIndex(0);
  // Waits until a picture is really shown. Otherwise the later check for an empty pixmap would
  // hold without anything having been cleared.
  QTRY_VERIFY_WITH_TIMEOUT(!control<QLabel>(w, "imgThumb")->pixmap().isNull(), 10000);
  const QRectF box = twipsOf(control<QLabel>(w, "imgThumb"));
  w.imageList().setCurrentIndex(row);
  QVERIFY(!control<QLineEdit>(w, "txtPage")->isVisibleTo(&w));
  QVERIFY(!control<QLabel>(w, "lblTotalPages")->isVisibleTo(&w));
  QVERIFY(control<QLabel>(w, "imgThumb")->pixmap().isNull());
  // The box keeps its size and place, and the page box its last number.
  QCOMPARE(twipsOf(control<QLabel>(w, "imgThumb")), box);
  QCOMPARE(control<QLineEdit>(w, "txtPage")->text(), QStringLiteral("1"));
}

void MainWindowPreviewTest::thumbView_UnreadablePicture_SaysSoInTheBox_data() {
  using namespace hostile_pictures;
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  // The header reads (the entry is a picture), the pixels do not.
  const QByteArray png = soundPicture("png");
  QTest::newRow("noise for data")
      << noiseIn(png, png.indexOf("IDAT") + 4, png.size() - 12) << kDamagedPictureText;
  // Takes away the 12 byte IEND chunk and the 12 bytes before it.
  QTest::newRow("cut short") << cutAt(png, png.size() - 24) << kDamagedPictureText;
  // The declared size is 1,764,000,000 pixels, about 7 GB at four bytes a pixel.
  QTest::newRow("too large to decode") << pngDeclaring(42000, 42000) << kPictureTooLargeText;
}

void MainWindowPreviewTest::thumbView_UnreadablePicture_SaysSoInTheBox() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  Album a({"a.jpg", "b.png"});
  a.app.write("images/b.png", bytes);
  MainWindow& w = *a.w;
  w.settings().RefreshFlag = QStringLiteral("0");
  QLabel* box = control<QLabel>(w, "imgThumb");
  // A sound picture comes first, so that the text has to replace a pixmap already in the box.
  w.imageList().setCurrentIndex(0);
  QTRY_VERIFY_WITH_TIMEOUT(!box->pixmap().isNull(), 10000);
  w.imageList().setCurrentIndex(1);
  QTRY_COMPARE_WITH_TIMEOUT(box->text(), text, 10000);
  QVERIFY(box->pixmap().isNull());
  // Unlike a file that is no picture at all, this entry keeps its page number, because its header
  // can be read.
  QVERIFY(control<QLineEdit>(w, "txtPage")->isVisibleTo(&w));
  // The words get the whole square, whatever the header said of the proportions.
  QVERIFY(near(twipsOf(box).width(), 1575) && near(twipsOf(box).height(), 1575));
  // The next picture takes the words' place.
  w.imageList().setCurrentIndex(0);
  QTRY_VERIFY_WITH_TIMEOUT(!box->pixmap().isNull(), 10000);
  QVERIFY(box->text().isEmpty());
}

void MainWindowPreviewTest::listClick_ShowsEntryAndOpensItsAnchor() {
  Album a({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
  MainWindow& w = *a.w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  a.click(4);  // a b | c d: the fourth page
  QCOMPARE(w.imageList().currentIndex(), 4);
  QCOMPARE(control<QLineEdit>(w, "txtPage")->text(), QStringLiteral("4"));
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), a.listPage() + "#4");
  QVERIFY(listPageSettled(w));
  QVERIFY(QFile::exists(a.listPage()));
  // A click on a dummy entry keeps the anchor of the last page shown.
  w.imageList().addItem(ImageList::kSeparator);
  w.imageList().addItem(ImageList::kDummy);
  // The four pictures fill two rows, so the earlier refresh added nothing and the two new entries
  // are rows 5 and 6.
  a.click(6);
  QVERIFY(!control<QLineEdit>(w, "txtPage")->isVisibleTo(&w));
  // The hidden page box still holds "4", and the anchor is taken from it.
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), a.listPage() + "#4");
}

void MainWindowPreviewTest::listClick_OptionOff_LeavesThePane() {
  Album a({"a.jpg", "b.jpg", "c.jpg"}, "0");
  MainWindow& w = *a.w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  const QUrl before = control<BrowserPane>(w, "wbThumbWin")->currentUrl();
  // Row 2 is the separator, so row 3 is c.jpg, the third page.
  a.click(3);
  QCOMPARE(control<QLineEdit>(w, "txtPage")->text(), QStringLiteral("3"));
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), QString());
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), before);
  QVERIFY(!QFile::exists(a.listPage()));
  // The half-filled second row is left as it was, since completing it belongs to the refresh that
  // the option turns off.
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg"));
}

void MainWindowPreviewTest::listClick_WhileDisabled_DoesNothing() {
  Album a({"a.jpg", "b.jpg"});
  MainWindow& w = *a.w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.imageList().setEnabled(false);
  a.click(1);
  // Enabled again before the checks, so they also show that the ignored click isn't made up for
  // afterwards.
  w.imageList().setEnabled(true);
  // The selection follows the click; the thumbnail and the preview do not.
  QCOMPARE(selectedOf(w), QStringLiteral("1"));
  QVERIFY(!control<QLineEdit>(w, "txtPage")->isVisibleTo(&w));
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), QString());
}

// Numbers are limited to the pages there are, 1 to 10 here. Text that doesn't start with a number
// counts as page 1, and "3abc" is read up to its first letter.
void MainWindowPreviewTest::pageCursor_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("page");
  QTest::newRow("beyond the last page") << "25" << 10;
  QTest::newRow("zero") << "0" << 1;
  QTest::newRow("nothing") << "" << 1;
  QTest::newRow("no number") << "abc" << 1;
  QTest::newRow("leading number") << "3abc" << 3;
  QTest::newRow("half goes to the even one") << "2.5" << 3;
  QTest::newRow("third page") << "3" << 3;
}

void MainWindowPreviewTest::pageCursor() {
  QFETCH(QString, typed);
  QFETCH(int, page);
  QStringList entries;
  for (int i = 1; i <= 10; ++i) entries << QStringLiteral("p%1.jpg").arg(i);
  // The spacer takes a place in the list but is no page, so rows and page numbers drift apart by
  // more than the separators: page 3 is at row 4, after p1, p2, a separator and the spacer.
  entries.insert(2, QStringLiteral("spacer.gif"));
  Album a(entries);
  MainWindow& w = *a.w;
  // Two rows are selected beforehand to show that the page cursor clears the old selection and
  // leaves just the row it goes to.
  w.imageList().setSelected(0, true);
  w.imageList().setSelected(5, true);
  // No entry has been shown yet, so the box is still hidden and is made visible before the key is
  // sent.
  control<QLineEdit>(w, "txtPage")->setVisible(true);
  control<QLineEdit>(w, "txtPage")->setText(typed);
  QTest::keyClick(control<QLineEdit>(w, "txtPage"), Qt::Key_Return);
  // pageIndex() counts from 0 while pages count from 1.
  const int row = w.imageList().pageIndex()[size_t(page - 1)];
  QCOMPARE(selectedOf(w), QString::number(row));
  QCOMPARE(w.imageList().currentIndex(), row);
  // The box is corrected to the page really reached: "25" becomes "10".
  QCOMPARE(control<QLineEdit>(w, "txtPage")->text(), QString::number(page));
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), a.listPage() + u'#' + QString::number(page));
  QUrl expected = QUrl::fromLocalFile(a.listPage());
  expected.setFragment(QString::number(page));
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), expected);
  QTRY_VERIFY_WITH_TIMEOUT(!control<QLabel>(w, "imgThumb")->pixmap().isNull(), 10000);
}

// The selected column holds the row expected after the drop, and an empty value means that the
// selection stays as it was. b.html belongs to the entry b.jpg/comment at row 1: the ending and
// the comment don't matter, but upper and lower case do.
void MainWindowPreviewTest::thumbnailDrop_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("selected");
  QTest::newRow("page address") << "/album/html/b.html"
                                << "1";
  QTest::newRow("file URL") << "file:///album/html/b.html"
                            << "1";
  QTest::newRow("case differs") << "/album/html/B.html"
                                << "";
  QTest::newRow("no such entry") << "/album/html/z.html"
                                 << "";
}

void MainWindowPreviewTest::thumbnailDrop() {
  QFETCH(QString, text);
  QFETCH(QString, selected);
  Album a({"a.jpg", "b.jpg/comment"});
  MainWindow& w = *a.w;
  // Selects the other entry first, so a drop that finds its page visibly moves the selection from
  // row 0 to row 1.
  w.imageList().setSelected(0, true);
  const QString before = selectedOf(w);
  auto* data = new QMimeData;
  data->setText(text);
  dropOn(control<QLabel>(w, "imgThumb"), data);
  QCOMPARE(selectedOf(w), selected.isEmpty() ? before : selected);
  if (!selected.isEmpty()) {
    QCOMPARE(w.imageList().currentIndex(), 1);
    QCOMPARE(control<QLineEdit>(w, "txtPage")->text(), QStringLiteral("2"));
  }
  // A file list without text selects nothing.
  dropOn(control<QLabel>(w, "imgThumb"), fileDrop({"/album/html/a.html"}));
  QCOMPARE(selectedOf(w), selected.isEmpty() ? before : selected);
}

FERN_OFFSCREEN_TEST_MAIN(MainWindowPreviewTest)
#include "main_window_preview_test.moc"
