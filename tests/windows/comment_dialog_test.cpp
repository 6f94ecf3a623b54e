// The comment dialog driven through its controls, with the main list it writes into.
#include "dialogs/comment_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "find_control.h"
#include "imagelist/list_procedures.h"
#include "offscreen_test_main.h"
#include "support/exif_jpeg.h"
#include "support/hostile_pictures.h"
#include "support/peak_memory.h"
#include "tools/decode_budget.h"

using namespace album;

using namespace exif_jpeg;

namespace {

// Pads the page to two digits, so page 3 gives "img03.jpg" and page 10 "img10.jpg"; the tests
// below spell such names out as literals.
QString imageName(int page) { return QStringLiteral("img%1.jpg").arg(page, 2, 10, QChar(u'0')); }

// The colour each page's picture is filled with, so that a test can tell which one is shown.
QColor pageColour(int page) { return QColor::fromHsv((page * 36) % 360, 255, 220); }

// Reads a single pixel from the middle, where a picture of one colour is least touched by scaling
// at its edges. The label must hold a picture, so callers check first that it is visible.
QColor centreColour(const QLabel* label) {
  const QImage image = label->pixmap().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Sums the differences of the three channels and allows up to 39, since JPEG coding and scaling
// shift colours a little. Neighbouring pages stay well apart: page 4 is about (0, 220, 88) and
// page 5 (0, 220, 220), a sum of 132.
bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40;
}

}  // namespace

// The picture files are written once and shared by all tests, while the list, the settings and the
// counter are set up afresh by init(). A test that changes an entry therefore leaves nothing
// behind for the next one.
class CommentDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void openOnTheThirdOfTen();
  void troughClick_StepsOneRow();
  void okStoresTheComment_data();
  void okStoresTheComment();
  void commentWithSlash_ComesBackOnReopening();
  void pagingThenCancel_KeepsTheCommentOfThePageLeft();
  void applyAndCloseBox();
  void pageBox_data();
  void pageBox();
  void pagingToTheFifthThenOk_MainListFollows();
  void picture_FittedAndRightWayUp();
  void picture_MissingOrUnreadable_LeavesTheAreaEmpty();
  void picture_PagingFast_ShowsTheLastPage();
  void picture_Hostile_LeavesTheAreaEmptyWithinTheBudget_data();
  void picture_Hostile_LeavesTheAreaEmptyWithinTheBudget();
  void fixedSize();

 private:
  // Opens the dialog on list position li, shown, with its picture settled.
  std::unique_ptr<CommentDialog> open(int li);
  // Pages count from 1 and pageIndex() from 0, hence the minus 1; page must lie within 1 to 10.
  // Tests find entries through this instead of taking the list position to be the page less 1.
  int position(int page) const { return m_list.pageIndex()[page - 1]; }

  QTemporaryDir m_dir;
  // The html folder handed to the dialog. The pictures are not in it but in images/ next to it.
  QString m_output;
  Settings m_settings;
  ImageList m_list;
  // How often the dialog called the callback that open() gives it, which stands for the main
  // window's ThumbView.
  int m_mainThumbViews = 0;
};

void CommentDialogTest::initTestCase() {
  // The output folder html/ beside images/; page 3's picture is a photo taken upright (stored
  // landscape with the EXIF orientation 6), the others plain colours in landscape.
  m_output = m_dir.filePath(QStringLiteral("html"));
  QDir(m_dir.path()).mkdir(QStringLiteral("html"));
  QDir(m_dir.path()).mkdir(QStringLiteral("images"));
  for (int page = 1; page <= 10; ++page) {
    const QString path = m_dir.filePath(QStringLiteral("images/") + imageName(page));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (page == 3) {
      // Stored 600 wide and 400 high, with a different colour in each quarter, so that both a
      // missing turn and a turn the wrong way show up in picture_FittedAndRightWayUp.
      f.write(jpegWithExif(quadrants(600, 400), {6, {}, false}));
    } else {
      QImage image(300, 200, QImage::Format_RGB32);
      image.fill(pageColour(page));
      f.write(encodeJpeg(image));
    }
  }
}

// QtTest runs this before each test function and before each row of a data-driven one;
// picture_MissingOrUnreadable_LeavesTheAreaEmpty also calls it by hand.
void CommentDialogTest::init() {
  m_settings = Settings::defaults();  // rows of two
  m_list.clear();
  // The 2 is the row length and goes with the default settings' rows of two; the scroll bar's page
  // step is tested against the same number.
  for (int page = 1; page <= 10; ++page) appendInRowForm(m_list, imageName(page), 2);
  GetFilelist(m_list);
  m_mainThumbViews = 0;
}

// The dialog starts on the list's current entry, so that is set before it is constructed. The wait
// for the picture ends after 5 seconds at the latest and does not fail by itself: a test that
// depends on the picture having settled has to check that.
std::unique_ptr<CommentDialog> CommentDialogTest::open(int li) {
  m_list.setCurrentIndex(li);
  auto dialog =
      std::make_unique<CommentDialog>(m_list, m_settings, m_output, [this] { ++m_mainThumbViews; });
  dialog->show();
  QElapsedTimer waited;
  waited.start();
  while (dialog->isLoadingPicture() && waited.elapsed() < 5000) QTest::qWait(5);
  return dialog;
}

void CommentDialogTest::openOnTheThirdOfTen() {
  // This selection must be gone once the dialog is open, which the selectedRows() check below
  // shows.
  m_list.setSelected(0, true);  // another entry selected as well
  QSignalSpy clicks(&m_list, &ImageList::clicked);
  auto d = open(position(3));
  QCOMPARE(d->windowTitle(), QStringLiteral("FRNコメント設定"));
  // The bar counts from 0 and the page box from 1, so page 3 is value 2 and the tenth page value
  // 9.
  QCOMPARE(control<QScrollBar>(*d, "vsbPicPos")->value(), 2);
  QCOMPARE(control<QScrollBar>(*d, "vsbPicPos")->minimum(), 0);
  QCOMPARE(control<QScrollBar>(*d, "vsbPicPos")->maximum(), 9);
  QCOMPARE(control<QScrollBar>(*d, "vsbPicPos")->singleStep(), 1);
  // Two pages, one row of the list.
  QCOMPARE(control<QScrollBar>(*d, "vsbPicPos")->pageStep(), 2);
  QCOMPARE(control<QLineEdit>(*d, "txtPage")->text(), QStringLiteral("3"));
  QCOMPARE(control<QLabel>(*d, "lblPageCount")->text(), QStringLiteral("/10"));
  QCOMPARE(control<QLabel>(*d, "lblFileName")->text(), QStringLiteral("img03.jpg"));
  QCOMPARE(control<QPlainTextEdit>(*d, "txtComment")->toPlainText(), QString());
  // The dialog is for the comment: typing goes there, not into the page box.
  QCOMPARE(d->focusWidget(), control<QPlainTextEdit>(*d, "txtComment"));
  // Opening on a page other than the first leaves its entry the only selected one, and the
  // main window follows once.
  QCOMPARE(m_list.currentIndex(), position(3));
  QCOMPARE(m_list.selectedRows(), QList<int>{position(3)});
  QCOMPARE(clicks.size(), 2);  // the test's own setCurrentIndex, then the dialog's
  QCOMPARE(m_list.entry(position(3)), QStringLiteral("img03.jpg"));
  // Opening the dialog alone does not call the main window's ThumbView.
  QCOMPARE(m_mainThumbViews, 0);
}

// The bar is 273 pixels high. A click 30 above its lower end lands in the trough, past the arrow
// button, and adds the page step: value 2 becomes 4, which is page 5. A click 4 pixels from the
// top hits the upper arrow and takes off 1.
void CommentDialogTest::troughClick_StepsOneRow() {
  auto d = open(position(3));
  QScrollBar* bar = control<QScrollBar>(*d, "vsbPicPos");
  // A click in the trough below the thumb moves one row of the list page: page 5.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
  QCOMPARE(bar->value(), 4);
  QCOMPARE(control<QLineEdit>(*d, "txtPage")->text(), QStringLiteral("5"));
  QCOMPARE(control<QLabel>(*d, "lblFileName")->text(), QStringLiteral("img05.jpg"));
  QCOMPARE(m_list.currentIndex(), position(5));
  // The arrow steps one page.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 4));
  QCOMPARE(bar->value(), 3);
  QCOMPARE(control<QLineEdit>(*d, "txtPage")->text(), QStringLiteral("4"));
}

void CommentDialogTest::okStoresTheComment_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("after");
  // One row a line reads as the table it is.
  // clang-format off
  QTest::newRow("new comment") << "img03.jpg" << "夕焼け" << "img03.jpg/夕焼け";
  // The slash goes together with the comment: an entry without a comment is the bare file name.
  QTest::newRow("emptied") << "img03.jpg/夕焼け" << "" << "img03.jpg";
  // Only the first slash separates name and comment; later ones belong to the comment and are
  // stored unescaped.
  QTest::newRow("with a slash") << "img03.jpg" << "a/b" << "img03.jpg/a/b";
  QTest::newRow("two lines") << "img03.jpg/old" << "一行目\n二行目" << "img03.jpg/一行目\n二行目";
  // clang-format on
}

void CommentDialogTest::okStoresTheComment() {
  QFETCH(QString, before);
  QFETCH(QString, typed);
  QFETCH(QString, after);
  // Changed before the dialog opens, because the comment box is filled from the entry at that
  // point.
  m_list.setEntry(position(3), before);
  auto d = open(position(3));
  QCOMPARE(control<QPlainTextEdit>(*d, "txtComment")->toPlainText(), GetComment(before));
  // Select all and Delete empty the box by key, as a user would. The new text is then inserted in
  // one piece, as it may hold Japanese characters or a line break; for the "emptied" row nothing
  // is inserted and the box stays empty.
  control<QPlainTextEdit>(*d, "txtComment")->selectAll();
  QTest::keyClick(control<QPlainTextEdit>(*d, "txtComment"), Qt::Key_Delete);
  control<QPlainTextEdit>(*d, "txtComment")->insertPlainText(typed);
  QTest::mouseClick(control<QPushButton>(*d, "cmdOk"), Qt::LeftButton);
  QCOMPARE(m_list.entry(position(3)), after);
  QCOMPARE(m_mainThumbViews, 1);
  QVERIFY(!d->isVisible());
  QCOMPARE(d->result(), int(QDialog::Accepted));
}

// The first dialog is destroyed at the end of the block, so the second can have the text only from
// the list entry.
void CommentDialogTest::commentWithSlash_ComesBackOnReopening() {
  {
    auto d = open(position(3));
    QTest::keyClicks(control<QPlainTextEdit>(*d, "txtComment"), QStringLiteral("a/b"));
    QTest::mouseClick(control<QPushButton>(*d, "cmdOk"), Qt::LeftButton);
  }
  QCOMPARE(m_list.entry(position(3)), QStringLiteral("img03.jpg/a/b"));
  auto d = open(position(3));
  QCOMPARE(control<QLabel>(*d, "lblFileName")->text(), QStringLiteral("img03.jpg"));
  QCOMPARE(control<QPlainTextEdit>(*d, "txtComment")->toPlainText(), QStringLiteral("a/b"));
}

// Leaving a page stores its comment at once, and Cancel drops only what was typed on the page
// shown. "first" on page 3 is therefore kept, while "second" on page 4 is lost.
void CommentDialogTest::pagingThenCancel_KeepsTheCommentOfThePageLeft() {
  auto d = open(position(3));
  QTest::keyClicks(control<QPlainTextEdit>(*d, "txtComment"), QStringLiteral("first"));
  QTest::mouseClick(control<QScrollBar>(*d, "vsbPicPos"), Qt::LeftButton, {},
                    QPoint(control<QScrollBar>(*d, "vsbPicPos")->width() / 2,
                           control<QScrollBar>(*d, "vsbPicPos")->height() - 4));  // arrow down
  QCOMPARE(control<QLineEdit>(*d, "txtPage")->text(), QStringLiteral("4"));
  QCOMPARE(m_list.entry(position(3)), QStringLiteral("img03.jpg/first"));
  QCOMPARE(control<QPlainTextEdit>(*d, "txtComment")->toPlainText(), QString());
  QTest::keyClicks(control<QPlainTextEdit>(*d, "txtComment"), QStringLiteral("second"));
  QTest::mouseClick(control<QPushButton>(*d, "cmdCancel"), Qt::LeftButton);
  QCOMPARE(m_list.entry(position(3)), QStringLiteral("img03.jpg/first"));
  QCOMPARE(m_list.entry(position(4)), QStringLiteral("img04.jpg"));
  // Cancel calls the main window's ThumbView too, unlike the close box.
  QCOMPARE(m_mainThumbViews, 1);
  QCOMPARE(d->result(), int(QDialog::Rejected));
  // The main list stays on the page reached by paging; Cancel does not go back to page 3.
  QCOMPARE(m_list.currentIndex(), position(4));
}

void CommentDialogTest::applyAndCloseBox() {
  auto d = open(position(3));
  QTest::keyClicks(control<QPlainTextEdit>(*d, "txtComment"), QStringLiteral("applied"));
  // The button's object name is spelled "cmdAplly", and the lookup needs exactly that.
  QTest::mouseClick(control<QPushButton>(*d, "cmdAplly"), Qt::LeftButton);
  QCOMPARE(m_list.entry(position(3)), QStringLiteral("img03.jpg/applied"));
  QVERIFY(d->isVisible());
  QTest::keyClicks(control<QPlainTextEdit>(*d, "txtComment"), QStringLiteral(" more"));
  QTest::keyClick(d.get(), Qt::Key_Escape);  // no button answers Escape
  QVERIFY(d->isVisible());
  d->close();  // the close box: nothing stored, the main window's ThumbView not called
  QVERIFY(!d->isVisible());
  // " more" was typed after Apply and is gone, while the text applied before it remains.
  QCOMPARE(m_list.entry(position(3)), QStringLiteral("img03.jpg/applied"));
  QCOMPARE(m_mainThumbViews, 0);
}

// The dialog starts on page 3, so a row that ends in 3 mostly means the input was refused. The
// exception is "3.5", which is accepted and rounds to the page already shown.
void CommentDialogTest::pageBox_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("byFocusLoss");
  QTest::addColumn<int>("page");
  QTest::newRow("5, Enter") << "5" << false << 5;
  QTest::newRow("5, focus lost") << "5" << true << 5;
  QTest::newRow("10, the last") << "10" << false << 10;
  QTest::newRow("1, the first") << "1" << false << 1;
  QTest::newRow("blanks around") << " 7 " << false << 7;
  // Becomes value -1, below the bar's minimum of 0; 11 in the next row becomes 10, above its
  // maximum of 9.
  QTest::newRow("0 stays") << "0" << false << 3;
  QTest::newRow("11 stays") << "11" << false << 3;
  QTest::newRow("abc stays") << "abc" << false << 3;
  QTest::newRow("abc stays, focus lost") << "abc" << true << 3;
  QTest::newRow("empty stays") << "" << false << 3;
  QTest::newRow("number then letters stays") << "4x" << false << 3;
  // This and "nan" can be read as floating-point numbers but have no page number to be converted
  // to.
  QTest::newRow("huge stays") << "1e300" << false << 3;
  QTest::newRow("nan stays") << "nan" << false << 3;
  // The page minus 1 is taken to the nearest whole number, halves to the even one.
  QTest::newRow("4.5 gives 5") << "4.5" << false << 5;  // 3.5 -> 4
  QTest::newRow("3.5 gives 3") << "3.5" << false << 3;  // 2.5 -> 2
  QTest::newRow("5.4 gives 5") << "5.4" << false << 5;
  QTest::newRow("0.6 gives 1") << "0.6" << false << 1;  // -0.4 -> 0
  QTest::newRow("0.4 stays") << "0.4" << false << 3;    // -0.6 -> -1
}

void CommentDialogTest::pageBox() {
  QFETCH(QString, typed);
  QFETCH(bool, byFocusLoss);
  QFETCH(int, page);
  auto d = open(position(3));
  // Focus changes reach the widgets only in an active window, and the rows that leave the box by
  // losing focus depend on them.
  QVERIFY(QTest::qWaitForWindowActive(d.get()));
  control<QLineEdit>(*d, "txtPage")->setFocus();
  control<QLineEdit>(*d, "txtPage")->selectAll();
  // Clears the selected "3". In the "empty stays" row nothing is typed afterwards, so the box is
  // left empty when Enter comes.
  QTest::keyClick(control<QLineEdit>(*d, "txtPage"), Qt::Key_Backspace);
  QTest::keyClicks(control<QLineEdit>(*d, "txtPage"), typed);
  if (byFocusLoss)
    control<QPlainTextEdit>(*d, "txtComment")->setFocus(Qt::MouseFocusReason);
  else
    QTest::keyClick(control<QLineEdit>(*d, "txtPage"), Qt::Key_Return);
  QVERIFY(d->isVisible());  // Enter presses no button
  QCOMPARE(control<QScrollBar>(*d, "vsbPicPos")->value(), page - 1);
  // Refused or fractional text does not stay in the box: "abc" turns back into "3", and "5.4" into
  // "5".
  QCOMPARE(control<QLineEdit>(*d, "txtPage")->text(), QString::number(page));
  QCOMPARE(control<QLabel>(*d, "lblFileName")->text(), imageName(page));
  QCOMPARE(m_list.currentIndex(), position(page));
}

void CommentDialogTest::pagingToTheFifthThenOk_MainListFollows() {
  m_list.setSelected(position(1), true);
  auto d = open(position(3));
  // Created after open(), so that it counts only the clicks caused by paging and not the two from
  // opening.
  QSignalSpy clicks(&m_list, &ImageList::clicked);
  QTest::keyClicks(control<QPlainTextEdit>(*d, "txtComment"), QStringLiteral("three"));
  control<QScrollBar>(*d, "vsbPicPos")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  control<QScrollBar>(*d, "vsbPicPos")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(clicks.size(), 2);  // the main window's click handling once per page
  QTest::keyClicks(control<QPlainTextEdit>(*d, "txtComment"), QStringLiteral("five"));
  QTest::mouseClick(control<QPushButton>(*d, "cmdOk"), Qt::LeftButton);
  QCOMPARE(m_list.currentIndex(), position(5));
  QCOMPARE(m_list.selectedRows(), QList<int>{position(5)});
  QCOMPARE(m_list.entry(position(3)), QStringLiteral("img03.jpg/three"));
  // Page 4 was only passed through. Storing its empty comment on leaving must not add a slash to
  // the entry.
  QCOMPARE(m_list.entry(position(4)), QStringLiteral("img04.jpg"));
  QCOMPARE(m_list.entry(position(5)), QStringLiteral("img05.jpg/five"));
  QCOMPARE(m_mainThumbViews, 1);
}

void CommentDialogTest::picture_FittedAndRightWayUp() {
  // Page 3: stored 600 x 400 with the orientation 6, so 400 x 600 upright. The height fills the
  // 4095-twip square (273 pixels), the width is 182; left = 120 + (4095 - 2730) / 2 twips.
  auto d = open(position(3));
  // A label's geometry and picture mean something only once the picture is in, so this retries
  // until the label shows.
  QTRY_VERIFY(control<QLabel>(*d, "imgThumb")->isVisible());
  // At 15 twips a pixel the left edge is 802.5 / 15 = 53.5, rounded to 54, and the top is 480 / 15
  // = 32. The width is 273 * 400 / 600 = 182.
  QCOMPARE(control<QLabel>(*d, "imgThumb")->geometry(), QRect(54, 32, 182, 273));
  const QImage shown = control<QLabel>(*d, "imgThumb")->pixmap().toImage();
  // Takes positions as fractions of the picture, so 0.25 and 0.75 fall in the middle of the
  // quarters, away from the blurred borders between them.
  const auto at = [&](double x, double y) {
    return shown.pixelColor(int(x * shown.width()), int(y * shown.height()));
  };
  // Turned clockwise: white top-left, red top-right, green bottom-right, blue bottom-left.
  QVERIFY(near(at(0.25, 0.25), Qt::white));
  QVERIFY(near(at(0.75, 0.25), Qt::red));
  QVERIFY(near(at(0.75, 0.75), Qt::green));
  QVERIFY(near(at(0.25, 0.75), Qt::blue));

  // Page 4: 300 x 200 landscape: 273 x 182, top = 480 + (4095 - 2730) / 2 twips.
  control<QScrollBar>(*d, "vsbPicPos")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // Being visible is not enough, as that could still be page 3's picture; the colour tells that
  // page 4's has arrived.
  QTRY_VERIFY(control<QLabel>(*d, "imgThumb")->isVisible() &&
              near(centreColour(control<QLabel>(*d, "imgThumb")), pageColour(4)));
  // The top is 1162.5 / 15 = 77.5, rounded to 78, and the left edge 120 / 15 = 8.
  QCOMPARE(control<QLabel>(*d, "imgThumb")->geometry(), QRect(8, 78, 273, 182));
}

void CommentDialogTest::picture_MissingOrUnreadable_LeavesTheAreaEmpty() {
  QFile text(m_dir.filePath(QStringLiteral("images/notes.jpg")));
  QVERIFY(text.open(QIODevice::WriteOnly));
  text.write("no picture");
  text.close();
  // One file that does not exist, one that is no picture in spite of its name, and one entry whose
  // path leads out of the images folder.
  for (const QString& entry : {QStringLiteral("missing.jpg/c"), QStringLiteral("notes.jpg/c"),
                               QStringLiteral("../html/x.jpg/c")}) {
    // QtTest runs init() once for the whole function, so each pass of the loop sets up its own
    // fresh list.
    init();
    m_list.setEntry(position(2), entry);
    auto d = open(position(2));
    QVERIFY2(!control<QLabel>(*d, "imgThumb")->isVisible(), qPrintable(entry));
    QCOMPARE(control<QLabel>(*d, "lblFileName")->text(), GetFN(entry));
    // The comment is edited as usual.
    control<QPlainTextEdit>(*d, "txtComment")->moveCursor(QTextCursor::End);
    QTest::keyClicks(control<QPlainTextEdit>(*d, "txtComment"), QStringLiteral("d"));
    QTest::mouseClick(control<QPushButton>(*d, "cmdOk"), Qt::LeftButton);
    // The "d" typed behind the old comment is stored although no picture could be shown.
    QCOMPARE(m_list.entry(position(2)), entry + QStringLiteral("d"));
  }
}

// Pictures that arrive for a page no longer shown are dropped.
void CommentDialogTest::picture_PagingFast_ShowsTheLastPage() {
  auto d = open(position(1));
  // Page 1's picture has settled within open(), so the spy sees only signals from the paging that
  // follows.
  QSignalSpy settled(d.get(), &CommentDialog::pictureSettled);
  // The five steps run without returning to the event loop, so no picture can be delivered between
  // them. They lead from page 1 to page 6.
  for (int i = 0; i < 5; ++i)
    control<QScrollBar>(*d, "vsbPicPos")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(control<QLineEdit>(*d, "txtPage")->text(), QStringLiteral("6"));
  QTRY_VERIFY(!settled.isEmpty());
  // Gives late pictures of the pages passed time to arrive; without the wait, a second signal
  // could come after the count is checked.
  QTest::qWait(300);
  QCOMPARE(settled.size(), 1);
  QVERIFY(control<QLabel>(*d, "imgThumb")->isVisible());
  QVERIFY(near(centreColour(control<QLabel>(*d, "imgThumb")), pageColour(6)));
}

// Pictures whose headers declare gigabytes: the area stays empty and the process's peak memory
// stays within the decode budget.
void CommentDialogTest::picture_Hostile_LeavesTheAreaEmptyWithinTheBudget_data() {
  using namespace hostile_pictures;
  QTest::addColumn<QByteArray>("file");
  // 32768 x 32768 pixels at four bytes each would take 4 GiB. All three rows are written under the
  // same .jpg name, whatever format they hold.
  QTest::newRow("progressive JPEG 32768") << jpegDeclaring(32768, 32768);
  QTest::newRow("TIFF 40000") << tiffDeclaring(40000, 40000);
  QTest::newRow("PNG 42000") << pngDeclaring(42000, 42000);
}

void CommentDialogTest::picture_Hostile_LeavesTheAreaEmptyWithinTheBudget() {
  QFETCH(QByteArray, file);
  QFile f(m_dir.filePath(QStringLiteral("images/hostile.jpg")));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(file);
  // Closed here because f lives until the end of the test, and the bytes must be on disk before
  // the dialog reads them.
  f.close();
  m_list.setEntry(position(2), QStringLiteral("hostile.jpg/c"));
  // The peak is reset before the baseline is read, so that memory used by earlier tests or rows
  // does not count as growth.
  QVERIFY(peak_memory::reset());
  const qint64 before = peak_memory::residentBytes();
  auto d = open(position(2));
  // Without this check an area that is empty only because loading still goes on would pass as
  // well.
  QVERIFY(!d->isLoadingPicture());
  QVERIFY(!control<QLabel>(*d, "imgThumb")->isVisible());
  // Compares the highest point reached, not the memory left at the end, so a large buffer that was
  // freed again still counts.
  const qint64 growth = peak_memory::peakBytes() - before;
  QVERIFY2(growth < kDecodeBudgetBytes, qPrintable(QString::number(growth >> 20) + " MiB"));
}

// The sizes follow from 15 twips a pixel: 9570 / 15 = 638 and 4740 / 15 = 316.
void CommentDialogTest::fixedSize() {
  auto d = open(position(1));
  // Client area 9570 x 4740 twips; dragging the border changes nothing.
  QCOMPARE(d->size(), QSize(638, 316));
  // No button offers a size the dialog cannot take.
  QVERIFY(!(d->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
  // Equal minimum and maximum sizes are what makes Qt hold the resize below to 638 x 316.
  QCOMPARE(d->minimumSize(), d->maximumSize());
  d->resize(900, 500);
  QCOMPARE(d->size(), QSize(638, 316));
  QCOMPARE(control<QGroupBox>(*d, "fraComment")->geometry(), QRect(328, 8, 305, 217));
  QCOMPARE(control<QPlainTextEdit>(*d, "txtComment")->geometry(), QRect(16, 24, 273, 177));
  // The clicks in the trough and on the arrows are placed relative to this height, so a change
  // here can move them onto another part of the bar.
  QCOMPARE(control<QScrollBar>(*d, "vsbPicPos")->geometry(), QRect(288, 32, 17, 273));
  QCOMPARE(control<QPushButton>(*d, "cmdAplly")->text(), QStringLiteral("適用"));
}

FERN_OFFSCREEN_TEST_MAIN(CommentDialogTest)
#include "comment_dialog_test.moc"
