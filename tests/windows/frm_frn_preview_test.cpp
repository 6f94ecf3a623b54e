// frmFRN's preview: RefreshThumb and its modes, "更新", the address box, the thumbnail box and
// its centring rule, the page cursor, the drop of a page address on the thumbnail, and the list's
// Click handling.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "frn_window_support.h"
#include "mainwindow/image_list_view.h"
#include "offscreen_test_main.h"

namespace {

// Converts the widget's place within its parent from pixels to twips at 15 a pixel, so 105 pixels
// become 1575 twips.
QRectF twipsOf(QWidget* w) {
  return QRectF(w->x() * 15.0, w->y() * 15.0, w->width() * 15.0, w->height() * 15.0);
}
bool near(double actual, double expected) { return std::abs(actual - expected) <= 15; }

// runJavaScript answers later through a callback, so the event loop is kept turning until the
// callback has filled the text. After 10 seconds without an answer the result is an empty string.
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
  // The application folder is declared before the harness, so on destruction the harness goes
  // first and the folder still exists while it shuts down.
  AppFolder app;
  FrnHarness h;
  frmFRN* w = nullptr;

  // A null filePath means the html folder of the album, while an empty but non-null one is passed
  // on as an empty output folder. The tests rely on this difference, so the default must stay
  // QString() and not "".
  explicit Album(const QStringList& entries, const QString& refresh = QStringLiteral("1"),
                 const QString& filePath = QString()) {
    app.mkdir("html");
    for (const QString& e : entries) {
      // Cuts the comment off: "b.jpg/comment" gives the file name "b.jpg".
      const QString name = e.section(u'/', 0, 0);
      // Spacers and dummies get no file. A test that needs a .jpg entry without a picture has to
      // remove or overwrite the file made here.
      if (name.endsWith(QStringLiteral(".jpg"))) app.picture("images/" + name, 40, 30);
    }
    SettingsText settings;
    settings.filePath = filePath.isNull() ? app.file("html") : filePath;
    settings.header = QStringLiteral("trip");
    settings.entries = entries;
    settings.refresh = refresh;
    // The settings file is written before the window opens, which then starts with these entries.
    app.write("frn.ini", settings.bytes());
    w = &h.open();
  }
  QString listPage() const { return app.file("html/trip-list.html"); }
  // Takes a list row, and separator lines count as rows. With a.jpg b.jpg | c.jpg the third page
  // is row 3. The tests show the window first, so that the row has a place on screen to click.
  void click(int row) {
    const QRect r = w->lstImages->visualRect(w->imageList().index(row));
    QTest::mouseClick(w->lstImages->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }
};

}  // namespace

// Each test builds its own Album, and with it a fresh folder and window, so no files or selection
// carry over between tests or data rows.
class FrmFrnPreviewTest : public QObject {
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
  void listClick_ShowsEntryAndOpensItsAnchor();
  void listClick_OptionOff_LeavesThePane();
  void listClick_WhileDisabled_DoesNothing();
  void pageCursor_data();
  void pageCursor();
  void thumbnailDrop_data();
  void thumbnailDrop();
};

// Writing the page and setting the address are separate columns because mode 3 does the first
// without the second.
void FrmFrnPreviewTest::refreshThumb_Modes_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("writes");
  QTest::addColumn<bool>("setsAddress");
  QTest::newRow("0 nothing") << 0 << false << false;
  QTest::newRow("1 rebuild and open") << 1 << true << true;
  QTest::newRow("2 nothing") << 2 << false << false;
  QTest::newRow("3 rebuild and reload") << 3 << true << false;
  QTest::newRow("other value nothing") << 7 << false << false;
}

void FrmFrnPreviewTest::refreshThumb_Modes() {
  QFETCH(int, mode);
  QFETCH(bool, writes);
  QFETCH(bool, setsAddress);
  Album a({"a.jpg", "b.jpg", "c.jpg"});
  frmFRN& w = *a.w;
  // The page box supplies the anchor, so mode 1 must end on an address with #2.
  w.txtPage->setText(QStringLiteral("2"));
  const QUrl before = w.wbThumbWin->currentUrl();
  w.RefreshThumb(mode);
  // The list page is written in the background. Looking for the file before this wait could miss
  // it.
  QVERIFY(listPageSettled(w));
  QCOMPARE(QFile::exists(a.listPage()), writes);
  // Modes 1 and 3 complete the last row first.
  QCOMPARE(entriesOf(w), writes ? QStringLiteral("a.jpg b.jpg | c.jpg D")
                                : QStringLiteral("a.jpg b.jpg | c.jpg"));
  // In the modes that leave the address alone, the address box is still empty as it was after
  // opening.
  QCOMPARE(w.txtURL->text(), setsAddress ? a.listPage() + "#2" : QString());
  if (setsAddress) {
    // fromLocalFile takes a # as part of the file name, so the anchor has to be set separately as
    // the fragment.
    QUrl expected = QUrl::fromLocalFile(a.listPage());
    expected.setFragment(QStringLiteral("2"));
    QCOMPARE(w.wbThumbWin->currentUrl(), expected);
  } else {
    QCOMPARE(w.wbThumbWin->currentUrl(), before);
  }
}

// The first row expects "./html" to be resolved against the application folder. The second shows
// that an empty header leaves just "-list.html" as the file name.
void FrmFrnPreviewTest::refreshThumb_DotRuleAndEmptyHeader_data() {
  QTest::addColumn<QString>("filePath");
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("expected");  // after the application folder
  QTest::newRow("relative output folder") << "./html"
                                          << "trip"
                                          << "html/trip-list.html#3";
  QTest::newRow("empty header") << ""
                                << ""
                                << "html/-list.html#3";
}

void FrmFrnPreviewTest::refreshThumb_DotRuleAndEmptyHeader() {
  QFETCH(QString, filePath);
  QFETCH(QString, header);
  QFETCH(QString, expected);
  // An empty column is turned into a null string, so the Album uses its own html folder and not an
  // empty output folder.
  Album a({"a.jpg"}, "1", filePath.isEmpty() ? QString() : filePath);
  frmFRN& w = *a.w;
  w.Text2->setText(header);
  // The album has one page, yet the anchor is the 3 from the box: the refresh takes the number as
  // it stands.
  w.txtPage->setText(QStringLiteral("3"));
  QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
  // The address is checked before waiting, as it has to be set while the page is still being
  // written.
  QCOMPARE(w.txtURL->text(), a.app.file(expected));
  QVERIFY(listPageSettled(w));
  // The part from the # on is the anchor and not part of the file name on disk.
  QVERIFY(QFile::exists(a.app.file(expected.section(u'#', 0, 0))));
}

void FrmFrnPreviewTest::refresh_EmptyOutputFolder_DoesNothing() {
  // QStringLiteral("") is empty but not null, so the Album hands it through as the output folder.
  Album a({"a.jpg", "b.jpg", "c.jpg"}, "1", QStringLiteral(""));
  frmFRN& w = *a.w;
  const QUrl before = w.wbThumbWin->currentUrl();
  QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
  // The last row must stay incomplete: with no output folder the refresh stops before it touches
  // the list.
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg"));
  QCOMPARE(w.txtURL->text(), QString());
  QCOMPARE(w.wbThumbWin->currentUrl(), before);
}

// Text typed by the user is opened without being rewritten, while a refresh puts its own address
// into the box.
void FrmFrnPreviewTest::addressBox_EnterOpensTheTextAsTyped() {
  Album a({"a.jpg"});
  frmFRN& w = *a.w;
  a.app.write("page.html", "<p>x</p>");
  // No dot rule: "./page.html#4" is taken relative to the current directory, as typed.
  w.txtURL->setText(QStringLiteral("./page.html#4"));
  QTest::keyClick(w.txtURL, Qt::Key_Return);
  QUrl expected = QUrl::fromLocalFile(a.app.file("page.html"));
  expected.setFragment(QStringLiteral("4"));
  QCOMPARE(w.wbThumbWin->currentUrl(), expected);
  QCOMPARE(w.txtURL->text(), QStringLiteral("./page.html#4"));
  // The next refresh replaces it.
  w.RefreshThumb(1);
  // The page box is empty in this test, so the address ends in a bare #.
  QCOMPARE(w.txtURL->text(), a.listPage() + u'#');
}

void FrmFrnPreviewTest::hiddenViewButton_OpensListPageWithoutAnchor() {
  Album a({"a.jpg"});
  frmFRN& w = *a.w;
  // isVisibleTo asks whether the button would show if the window did, so it works although the
  // window is not shown here.
  QVERIFY(!w.cmdView->isVisibleTo(&w));
  w.txtPage->setText(QStringLiteral("1"));
  // click() works on a hidden button, which no mouse click could reach.
  w.cmdView->click();
  // The page box holds 1, but this button leaves the anchor out.
  QCOMPARE(w.txtURL->text(), a.listPage());
  QCOMPARE(w.wbThumbWin->currentUrl(), QUrl::fromLocalFile(a.listPage()));
}

// When two addresses differ only in the anchor, a browser normally jumps within the page it has
// already loaded. The second refresh must load the file again, or the picture added in between
// would not show.
void FrmFrnPreviewTest::refresh_SameAddressOtherAnchor_ShowsRewrittenPage() {
  Album a({"a.jpg", "b.jpg"});
  frmFRN& w = *a.w;
  QSignalSpy loads(w.wbThumbWin, &BrowserPane::loadFinished);
  w.txtPage->setText(QStringLiteral("1"));
  w.RefreshThumb(1);
  QVERIFY(loads.wait(20000));
  // Makes sure that c.jpg is missing at first, so finding it later proves that the page was
  // rewritten and reloaded.
  QVERIFY(!bodyText(w.wbThumbWin).contains(QStringLiteral("c.jpg")));

  loads.clear();
  // The drop adds c.jpg to the list between the two refreshes, which changes the content of the
  // page but not its file name.
  dropOn(w.lstImages->viewport(), fileDrop({"/p/c.jpg"}));
  w.txtPage->setText(QStringLiteral("2"));
  w.RefreshThumb(1);
  QVERIFY(loads.wait(20000));
  QVERIFY(bodyText(w.wbThumbWin).contains(QStringLiteral("c.jpg")));
}

// The page is written off the window's thread: refreshes asked for meanwhile return at once,
// and the preview ends on the page of the last one, the list as it stood then.
void FrmFrnPreviewTest::refresh_ClicksWhileAPageIsWritten_NewestWins() {
  Album a({"a.jpg", "b.jpg"});
  frmFRN& w = *a.w;
  QSignalSpy loads(w.wbThumbWin, &BrowserPane::loadFinished);
  // The refreshes follow one another without any waiting in between, so later ones are asked for
  // while the first page is still being written.
  for (const char* page : {"1", "2"}) {
    w.txtPage->setText(QLatin1String(page));
    w.RefreshThumb(1);
  }
  // The list changes before the last request, so the final page shows by its content which state
  // of the list it was made from.
  dropOn(w.lstImages->viewport(), fileDrop({"/p/c.jpg"}));
  w.txtPage->setText(QStringLiteral("3"));
  w.RefreshThumb(1);
  // The call has returned while the writing is still going on, and the address box already shows
  // the last request.
  QVERIFY(w.listPageRefreshing());
  QCOMPARE(w.txtURL->text(), a.listPage() + "#3");
  QVERIFY(listPageSettled(w));
  QCOMPARE(w.wbThumbWin->currentUrl().fragment(), QStringLiteral("3"));
  // The load in the browser can end later than the writing, so the text is asked for again until
  // it contains the new picture.
  QTRY_VERIFY_WITH_TIMEOUT(bodyText(w.wbThumbWin).contains(QStringLiteral("c.jpg")), 20000);
}

// The box is 1575 twips square at (4715, 5300). The longer side of the picture fills it and the
// shorter one is centred.
void FrmFrnPreviewTest::thumbView_Centring_data() {
  QTest::addColumn<QSize>("picture");  // pixels
  QTest::addColumn<QRectF>("place");   // twips, before snapping to pixels
  // The height is 1575 x 2000 / 3000 = 1050, and the top 5300 + (1575 - 1050) / 2 = 5562.5.
  QTest::newRow("landscape 3000 x 2000 twips")
      << QSize(200, 133) << QRectF(4715, 5562.5, 1575, 1050);
  QTest::newRow("portrait 2000 x 3000 twips")
      << QSize(133, 200) << QRectF(4977.5, 5300, 1050, 1575);
  // 50 x 33 pixels are only 750 twips wide and are enlarged to 1575. The height is 1575 x 33 / 50
  // = 1039.5, given here as 1040.
  QTest::newRow("small picture enlarged") << QSize(50, 33) << QRectF(4715, 5567, 1575, 1040);
  QTest::newRow("square fills the box") << QSize(300, 300) << QRectF(4715, 5300, 1575, 1575);
}

void FrmFrnPreviewTest::thumbView_Centring() {
  QFETCH(QSize, picture);
  QFETCH(QRectF, place);
  Album a({"x.jpg/コメント", "y.jpg"});
  // Replaces the 40 x 30 picture that the Album made, before the entry is selected and its
  // thumbnail is read.
  a.app.picture("images/x.jpg", picture.width(), picture.height(), Qt::blue);
  frmFRN& w = *a.w;
  w.imageList().setCurrentIndex(0);
  QVERIFY(w.txtPage->isVisibleTo(&w));
  QVERIFY(w.lblTotalPages->isVisibleTo(&w));
  QCOMPARE(w.txtPage->text(), QStringLiteral("1"));
  QCOMPARE(w.lblTotalPages->text(), QStringLiteral("/2"));
  // The place is checked without waiting, since the box has its final size before the picture
  // itself has arrived.
  const QRectF actual = twipsOf(w.imgThumb);
  QVERIFY2(near(actual.left(), place.left()) && near(actual.top(), place.top()) &&
               near(actual.width(), place.width()) && near(actual.height(), place.height()),
           qPrintable(QStringLiteral("%1,%2 %3x%4")
                          .arg(actual.left())
                          .arg(actual.top())
                          .arg(actual.width())
                          .arg(actual.height())));
  // The picture arrives without blocking the window, scaled to the box.
  QTRY_VERIFY_WITH_TIMEOUT(!w.imgThumb->pixmap().isNull(), 10000);
  const QImage shown = w.imgThumb->pixmap().toImage();
  // 105 pixels are the 1575 twips of the box. The picture is held at no more than that width or
  // its own, whichever is larger.
  QVERIFY(shown.width() <= std::max(picture.width(), 105));
  const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
  QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));
}

// The numbers are list rows, with a separator after every two entries: a.jpg 0, dummy 1, separator
// 2, spacer 3, missing.jpg 4, separator 5, broken.jpg 6.
void FrmFrnPreviewTest::thumbView_EntriesWithoutPicture_HideTheCursor_data() {
  QTest::addColumn<int>("row");
  QTest::newRow("dummy entry") << 1;
  QTest::newRow("separator line") << 2;
  QTest::newRow("spacer entry") << 3;
  QTest::newRow("image without a file") << 4;
  QTest::newRow("file that is no picture") << 6;
}

void FrmFrnPreviewTest::thumbView_EntriesWithoutPicture_HideTheCursor() {
  QFETCH(int, row);
  Album a({"a.jpg", "dummy---dummy", "spacer.gif", "missing.jpg", "broken.jpg"});
  // The Album has already written proper pictures for broken.jpg and missing.jpg, so the first is
  // overwritten here and the second removed below.
  a.app.write("images/broken.jpg", "not a picture");
  a.app.write("images/spacer.gif", "GIF89a");
  QFile::remove(a.app.file("images/missing.jpg"));
  frmFRN& w = *a.w;
  // With the flag at 0, choosing an entry does not start a refresh of the list page.
  w.settings().RefreshFlag = QStringLiteral("0");
  w.imageList().setCurrentIndex(0);
  // The first entry's picture has to be there before the row changes, otherwise the check for an
  // empty box would pass without anything having been cleared.
  QTRY_VERIFY_WITH_TIMEOUT(!w.imgThumb->pixmap().isNull(), 10000);
  const QRectF box = twipsOf(w.imgThumb);
  w.imageList().setCurrentIndex(row);
  QVERIFY(!w.txtPage->isVisibleTo(&w));
  QVERIFY(!w.lblTotalPages->isVisibleTo(&w));
  QVERIFY(w.imgThumb->pixmap().isNull());
  // The box keeps its size and place, and the page box its last number.
  QCOMPARE(twipsOf(w.imgThumb), box);
  QCOMPARE(w.txtPage->text(), QStringLiteral("1"));
}

// A click on a page entry sets the page number, writes the list page and opens it at that page's
// anchor.
void FrmFrnPreviewTest::listClick_ShowsEntryAndOpensItsAnchor() {
  Album a({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
  frmFRN& w = *a.w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  a.click(4);  // a b | c d: the fourth page
  QCOMPARE(w.imageList().currentIndex(), 4);
  QCOMPARE(w.txtPage->text(), QStringLiteral("4"));
  QCOMPARE(w.txtURL->text(), a.listPage() + "#4");
  QVERIFY(listPageSettled(w));
  QVERIFY(QFile::exists(a.listPage()));
  // A click on a dummy entry keeps the anchor of the last page shown.
  w.imageList().addItem(ImageList::kSeparator);
  w.imageList().addItem(ImageList::kDummy);
  a.click(6);
  QVERIFY(!w.txtPage->isVisibleTo(&w));
  QCOMPARE(w.txtURL->text(), a.listPage() + "#4");
}

// With the refresh option at 0, a click still updates the page number, but writes no page, leaves
// the address empty and does not complete the last row.
void FrmFrnPreviewTest::listClick_OptionOff_LeavesThePane() {
  Album a({"a.jpg", "b.jpg", "c.jpg"}, "0");
  frmFRN& w = *a.w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  const QUrl before = w.wbThumbWin->currentUrl();
  a.click(3);
  QCOMPARE(w.txtPage->text(), QStringLiteral("3"));
  QCOMPARE(w.txtURL->text(), QString());
  QCOMPARE(w.wbThumbWin->currentUrl(), before);
  QVERIFY(!QFile::exists(a.listPage()));
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg"));
}

void FrmFrnPreviewTest::listClick_WhileDisabled_DoesNothing() {
  Album a({"a.jpg", "b.jpg"});
  frmFRN& w = *a.w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // This disables the list model and not the widget, so the view still takes the click and moves
  // the selection.
  w.imageList().setEnabled(false);
  a.click(1);
  w.imageList().setEnabled(true);
  // The selection follows the click; the thumbnail and the preview do not.
  QCOMPARE(selectedOf(w), QStringLiteral("1"));
  QVERIFY(!w.txtPage->isVisibleTo(&w));
  QCOMPARE(w.txtURL->text(), QString());
}

// Numbers outside 1 to 10 go to the nearest end, and text without a number goes to page 1. The
// comment dialog's page box refuses such input instead.
void FrmFrnPreviewTest::pageCursor_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("page");
  QTest::newRow("beyond the last page") << "25" << 10;
  QTest::newRow("zero") << "0" << 1;
  QTest::newRow("nothing") << "" << 1;
  QTest::newRow("no number") << "abc" << 1;
  QTest::newRow("leading number") << "3abc" << 3;
  // The rounding is done on the page minus 1: 2.5 gives 1.5, which goes to the even 2, and that is
  // page 3.
  QTest::newRow("half goes to the even one") << "2.5" << 3;
  QTest::newRow("third page") << "3" << 3;
}

void FrmFrnPreviewTest::pageCursor() {
  QFETCH(QString, typed);
  QFETCH(int, page);
  QStringList entries;
  for (int i = 1; i <= 10; ++i) entries << QStringLiteral("p%1.jpg").arg(i);
  // The spacer takes a place in the list without being a page, so page 3 sits in row 4. A cursor
  // that mixed up pages and rows would select the wrong entry.
  entries.insert(2, QStringLiteral("spacer.gif"));
  Album a(entries);
  frmFRN& w = *a.w;
  // Two rows are selected beforehand, so the check below also proves that the cursor leaves a
  // single one selected.
  w.imageList().setSelected(0, true);
  w.imageList().setSelected(5, true);
  w.txtPage->setVisible(true);
  w.txtPage->setText(typed);
  QTest::keyClick(w.txtPage, Qt::Key_Return);
  const int row = w.imageList().PageIndex[size_t(page - 1)];
  QCOMPARE(selectedOf(w), QString::number(row));
  QCOMPARE(w.imageList().currentIndex(), row);
  QCOMPARE(w.txtPage->text(), QString::number(page));
  QCOMPARE(w.txtURL->text(), a.listPage() + u'#' + QString::number(page));
  QUrl expected = QUrl::fromLocalFile(a.listPage());
  expected.setFragment(QString::number(page));
  QCOMPARE(w.wbThumbWin->currentUrl(), expected);
  QTRY_VERIFY_WITH_TIMEOUT(!w.imgThumb->pixmap().isNull(), 10000);
}

// The second column is the selection expected after the drop. An empty value means that it must
// not change.
void FrmFrnPreviewTest::thumbnailDrop_data() {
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

void FrmFrnPreviewTest::thumbnailDrop() {
  QFETCH(QString, text);
  QFETCH(QString, selected);
  // The second entry has a comment, so the match with b.html must look at the file name alone and
  // ignore both comment and extension.
  Album a({"a.jpg", "b.jpg/comment"});
  frmFRN& w = *a.w;
  w.imageList().setSelected(0, true);
  const QString before = selectedOf(w);
  auto* data = new QMimeData;
  data->setText(text);
  dropOn(w.imgThumb, data);
  QCOMPARE(selectedOf(w), selected.isEmpty() ? before : selected);
  if (!selected.isEmpty()) {
    QCOMPARE(w.imageList().currentIndex(), 1);
    QCOMPARE(w.txtPage->text(), QStringLiteral("2"));
  }
  // A file list without text selects nothing.
  dropOn(w.imgThumb, fileDrop({"/album/html/a.html"}));
  QCOMPARE(selectedOf(w), selected.isEmpty() ? before : selected);
}

// The moc output included after this line belongs to the class above, which is declared in this
// .cpp file and not in a header.
FERN_OFFSCREEN_TEST_MAIN(FrmFrnPreviewTest)
#include "frm_frn_preview_test.moc"
