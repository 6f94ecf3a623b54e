// The list box lstImages: its selection and current row kept in step with the image list's
// marks and current entry, both ways, and the Click event raised once per user click.
#include "mainwindow/image_list_view.h"

#include <QSignalSpy>
#include <QtTest>

#include "imagelist/image_list.h"
#include "offscreen_test_main.h"

using namespace album;

namespace {

// Sorts the rows because a selection model promises no order for its indexes: rows 4 and 1 come
// out as "1 4". With nothing selected the result is an empty string.
QString viewMarks(ImageListView& view) {
  QList<int> rows;
  for (const QModelIndex& i : view.selectionModel()->selectedIndexes()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  QStringList out;
  for (int r : rows) out << QString::number(r);
  return out.join(u' ');
}

// Joins the rows in the order the list gives them, without sorting, so matching viewMarks also
// requires that order to be ascending.
QString modelMarks(const ImageList& list) {
  QStringList out;
  for (int r : list.selectedRows()) out << QString::number(r);
  return out.join(u' ');
}

// The list is declared before the view, so it is destroyed after it and the view's pointer to it
// stays valid to the end.
struct Fixture {
  ImageList list;
  ImageListView view;
  explicit Fixture(int rows) {
    QStringList entries;
    for (int i = 0; i < rows; ++i) entries << QStringLiteral("e%1.jpg").arg(i);
    list.assign(entries);
    view.setImageList(&list);
    view.resize(200, 400);
    view.show();
    // The row rectangles that click() relies on need a shown, laid-out window.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
  }
  // Item views take mouse input on their viewport, and visualRect answers in viewport coordinates,
  // so the event goes there. The row has to lie inside the 200 by 400 view for the click to hit
  // it.
  void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect r = view.visualRect(list.index(row));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, r.center());
  }
};

}  // namespace

class ImageListViewTest : public QObject {
  Q_OBJECT

 private slots:
  void userClicks_data();
  void userClicks();
  void clickOnTheCurrentRow_IsAClickAgain();
  void keys_MoveCurrentAndClick();
  void disabledList_TakesMarksButRaisesNoClick();
  void modelChanges_AreShown();
  void rowInsertedInsideSelectedBlock_IsNotShownSelected();
  void clickHandlerThatChangesTheList_LeavesViewAndModelAgreeing();
  void doubleClick_ClickThenDoubleClick();
};

void ImageListViewTest::userClicks_data() {
  QTest::addColumn<QList<int>>("rows");
  QTest::addColumn<QList<int>>("modifiers");  // 0 none, 1 Ctrl, 2 Shift
  QTest::addColumn<QString>("marks");
  QTest::addColumn<int>("current");
  QTest::newRow("click") << QList<int>{2} << QList<int>{0} << "2" << 2;
  QTest::newRow("click then click") << QList<int>{2, 4} << QList<int>{0, 0} << "4" << 4;
  QTest::newRow("ctrl adds") << QList<int>{1, 3} << QList<int>{0, 1} << "1 3" << 3;
  // Row 1 is clicked, Ctrl adds 3, and Ctrl on 3 again takes it away. The marks fall back to "1"
  // while the current row stays at 3, so current and marked are separate states.
  QTest::newRow("ctrl removes, stays current")
      << QList<int>{1, 3, 3} << QList<int>{0, 1, 1} << "1" << 3;
  // The plain click on 1 sets the anchor; Shift on 4 marks the whole stretch between them.
  QTest::newRow("shift range") << QList<int>{1, 4} << QList<int>{0, 2} << "1 2 3 4" << 4;
}

void ImageListViewTest::userClicks() {
  QFETCH(QList<int>, rows);
  QFETCH(QList<int>, modifiers);
  QFETCH(QString, marks);
  QFETCH(int, current);
  Fixture f(6);
  // Attached after the fixture has filled the list, so the count covers the clicks below and
  // nothing from the set-up.
  QSignalSpy clicks(&f.list, &ImageList::clicked);
  for (int k = 0; k < rows.size(); ++k)
    f.click(rows[k], modifiers[k] == 1   ? Qt::ControlModifier
                     : modifiers[k] == 2 ? Qt::ShiftModifier
                                         : Qt::NoModifier);
  QCOMPARE(modelMarks(f.list), marks);
  QCOMPARE(viewMarks(f.view), marks);
  QCOMPARE(f.list.currentIndex(), current);
  // One Click event per user click.
  QCOMPARE(clicks.size(), rows.size());
}

// The second click changes neither the marks nor the current row, so a Click derived from
// selection changes alone would be missed here.
void ImageListViewTest::clickOnTheCurrentRow_IsAClickAgain() {
  Fixture f(3);
  QSignalSpy clicks(&f.list, &ImageList::clicked);
  f.click(1);
  f.click(1);
  QCOMPARE(clicks.size(), 2);
  QCOMPARE(modelMarks(f.list), QStringLiteral("1"));
}

void ImageListViewTest::keys_MoveCurrentAndClick() {
  Fixture f(5);
  // This click comes before the spy and gives the keys a starting row; the count below is for keys
  // alone.
  f.click(1);
  QSignalSpy clicks(&f.list, &ImageList::clicked);
  QTest::keyClick(&f.view, Qt::Key_Down);
  QCOMPARE(f.list.currentIndex(), 2);
  QCOMPARE(modelMarks(f.list), QStringLiteral("2"));
  // Extends from row 2 to row 3 and counts as the second click, after the plain Down.
  QTest::keyClick(&f.view, Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(modelMarks(f.list), QStringLiteral("2 3"));
  QCOMPARE(clicks.size(), 2);
  // A key that moves nothing raises nothing.
  QTest::keyClick(&f.view, Qt::Key_A, Qt::AltModifier);
  QCOMPARE(clicks.size(), 2);
}

void ImageListViewTest::disabledList_TakesMarksButRaisesNoClick() {
  Fixture f(4);
  QSignalSpy clicks(&f.list, &ImageList::clicked);
  // The flag is set on the list and not on the widget, so the view still accepts the mouse: marks
  // and current row move while the event stays silent.
  f.list.setEnabled(false);
  f.click(2);
  QCOMPARE(clicks.size(), 0);
  QCOMPARE(modelMarks(f.list), QStringLiteral("2"));
  QCOMPARE(f.list.currentIndex(), 2);
}

void ImageListViewTest::modelChanges_AreShown() {
  Fixture f(8);
  QSignalSpy clicks(&f.list, &ImageList::clicked);
  f.list.setEnabled(false);
  f.list.setSelected(1, true);
  f.list.setSelected(5, true);
  QCOMPARE(viewMarks(f.view), QStringLiteral("1 5"));
  // Marking a row in code also moves the current entry to it, so the later of the two calls
  // decides: 5.
  QCOMPARE(f.view.currentIndex().row(), 5);
  f.list.setSelected(1, false);
  QCOMPARE(viewMarks(f.view), QStringLiteral("5"));
  // Marks set at once (as a layout does it), then rows removed and the list replaced.
  f.list.assignMarks({1, 1, 0, 0, 1, 1, 1, 0}, 6);
  // The positions of the ones in the array are the marked rows, and the second argument, 6, is the
  // current row.
  QCOMPARE(viewMarks(f.view), QStringLiteral("0 1 4 5 6"));
  QCOMPARE(f.view.currentIndex().row(), 6);
  // Row 0 was marked and goes; the marks 1 4 5 6 each move down by one to 0 3 4 5, and the current
  // row from 6 to 5.
  f.list.removeItem(0);
  QCOMPARE(viewMarks(f.view), QStringLiteral("0 3 4 5"));
  QCOMPARE(f.view.currentIndex().row(), 5);
  // A new list starts without marks and without a current entry, whatever the old one had.
  f.list.assign({"x", "y"});
  QCOMPARE(viewMarks(f.view), QString());
  QVERIFY(!f.view.currentIndex().isValid());
  QCOMPARE(clicks.size(), 0);
}

void ImageListViewTest::rowInsertedInsideSelectedBlock_IsNotShownSelected() {
  Fixture f(5);
  f.list.assignMarks({0, 1, 1, 1, 0}, 3);
  // The new row 2 lands between the marked rows 1 and 2. Old rows 2 and 3 become 3 and 4, the
  // current row follows from 3 to 4, and the newcomer must stay unmarked in both list and view.
  f.list.insertItem(2, QStringLiteral("dummy---dummy"));
  QCOMPARE(modelMarks(f.list), QStringLiteral("1 3 4"));
  QCOMPARE(viewMarks(f.view), QStringLiteral("1 3 4"));
  QCOMPARE(f.view.currentIndex().row(), 4);
}

void ImageListViewTest::clickHandlerThatChangesTheList_LeavesViewAndModelAgreeing() {
  Fixture f(5);
  f.list.addItem(QStringLiteral("dummy---dummy"));
  // As the preview's refresh does: the trailing dummy entry goes and comes back.
  connect(&f.list, &ImageList::clicked, &f.list, [&] {
    f.list.removeItem(f.list.count() - 1);
    f.list.addItem(QStringLiteral("dummy---dummy"));
  });
  // Row 5 is the dummy entry itself, so the handler removes the very row being clicked while the
  // click is still being handled.
  f.click(5);
  f.click(2, Qt::ControlModifier);
  QCOMPARE(f.list.count(), 6);
  // The exact marks are left open; what counts is that both sides agree after the rows changed
  // under them.
  QCOMPARE(modelMarks(f.list), viewMarks(f.view));
  QCOMPARE(f.list.currentIndex(), f.view.currentIndex().row());
}

void ImageListViewTest::doubleClick_ClickThenDoubleClick() {
  Fixture f(4);
  QSignalSpy clicks(&f.list, &ImageList::clicked);
  QSignalSpy doubles(&f.view, &ImageListView::rowDoubleClicked);
  const QRect r = f.view.visualRect(f.list.index(2));
  QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  // The whole gesture counts as one Click, not two, and the double click carries the row number as
  // its first argument.
  QCOMPARE(clicks.size(), 1);
  QCOMPARE(doubles.size(), 1);
  QCOMPARE(doubles[0][0].toInt(), 2);
  QCOMPARE(f.list.currentIndex(), 2);
  QCOMPARE(modelMarks(f.list), QStringLiteral("2"));
  // Below the last row: no double click.
  QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 390));
  // The point at height 390 lies under the four rows, so the count still stands at the one from
  // row 2.
  QCOMPARE(doubles.size(), 1);
}

FERN_OFFSCREEN_TEST_MAIN(ImageListViewTest)
#include "image_list_view_test.moc"
