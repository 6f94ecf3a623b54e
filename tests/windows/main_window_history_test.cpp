// Undo and redo on MainWindow: every kind of edit through its own control, the keys and the menu
// 「編集」, and the drag of rows in the list.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "imagelist/list_procedures.h"
#include "main_window_support.h"
#include "offscreen_test_main.h"

using namespace album;

namespace {

// The album of the tests: output folder html/, two per row, the refresh on.
struct Album : WindowAlbum {
  explicit Album(const QStringList& entries) : WindowAlbum(albumSettings(entries)) {}
  // Everything an undo puts back: entries, marks, current entry, numbering, the fields.
  QString state() const {
    const ImageList& list = w->imageList();
    QStringList pages;
    for (int p = 0; p < list.pageCount(); ++p) pages << QString::number(list.pageIndex()[p]);
    const FormFields f = w->collectFields();
    return QStringList{entriesOf(*w), selectedOf(*w), QString::number(list.currentIndex()),
                       pages.join(u' '), f.header, f.freeSearch, f.backgroundColour,
                       f.outputFolder, QString::number(w->settings().ThumbnailCount)}
        .join(u';');
  }
  QAction* action(const char* name) const { return w->findChild<QAction*>(name); }
};

const QStringList kEntries = {"a.jpg", "b.jpg", "---", "c.jpg", "dH.jpg"};

QStringList entries() {
  QStringList out = kEntries;
  out[2] = ImageList::kSeparator;
  return out;
}

// Presses keys in the window where its focus is; a dialog of a command may have left the window
// inactive here, where no window manager gives the activation back.
void pressKeys(MainWindow& w, const QKeySequence& keys) {
  if (!w.isActiveWindow()) {
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }
  QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : &w, keys);
}

// Drags the list's selected rows to `at` (viewport coordinates) the way the toolkit delivers
// the drag, and drops them there. Returns the drop place shown while the drag was over `at`.
int dragRowsTo(ImageListView* view, QPoint at) {
  QWidget* window = view->window();
  QWindow* handle = window->windowHandle();
  const QPoint point = view->viewport()->mapTo(window, at);
  std::unique_ptr<QMimeData> data(view->rowDragData());
  QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &enter);
  QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &move);
  const int shown = view->shownDropPosition();
  QDropEvent drop(QPointF(point), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &drop);
  return shown;
}

}  // namespace

class MainWindowHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void eachEdit_UndoneAndRedone_data();
  void eachEdit_UndoneAndRedone();
  void menu_FollowsTheHistory();
  void typingInAField_IsOneStepAndTheKeysWorkThere();
  void dragOfRows_MovesThemAndIsUndone();
  void dragOfFiles_StillAddsThem();
};

void MainWindowHistoryTest::eachEdit_UndoneAndRedone_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("redoKeys");
  // Rows 1 and 3 selected, 3 current; the redo by both keys.
  for (const char* button : {"cmdUp", "cmdDown", "cmdDelete", "cmdClear", "cmdDummyInsert",
                             "cmdSpacer", "cmdDummyC", "cmdADI"})
    for (const char* redo : {"Ctrl+Shift+Z", "Ctrl+Y"})
      QTest::addRow("%s, redo by %s", button, redo) << button << redo;
  QTest::addRow("a drop of files") << "drop" << "Ctrl+Y";
  QTest::addRow("a folder on File Path") << "folder" << "Ctrl+Y";
  QTest::addRow("a colour picked") << "cmdBGC" << "Ctrl+Y";
  QTest::addRow("a project read") << "read" << "Ctrl+Y";
}

void MainWindowHistoryTest::eachEdit_UndoneAndRedone() {
  QFETCH(QString, control);
  QFETCH(QString, redoKeys);
  QStringList start = entries();
  start << ImageList::kDummy;  // one dummy, for Dummy Clear; A.D.I. removes it too
  Album a(start);
  MainWindow& w = *a.w;
  a.app.mkdir("other");
  a.app.picture("photos/x.jpg", 30, 20);
  a.select({1, 3}, 3);
  const QString before = a.state();

  if (control == u"drop") {
    QVERIFY(dropOn(::control<ImageListView>(w, "lstImages")->viewport(),
                   fileDrop({a.app.file("photos/x.jpg")})));
  } else if (control == u"folder") {
    QVERIFY(dropOn(::control<QPlainTextEdit>(w, "txtFilePath")->viewport(),
                   fileDrop({a.app.file("other")})));
  } else if (control == u"cmdBGC") {
    a.h.picker.answers.push_back(ColourNumber(0x00ff00));
    QTest::mouseClick(::control<QPushButton>(w, "cmdBGC"), Qt::LeftButton);
  } else if (control == u"read") {
    SettingsText other;
    other.header = QStringLiteral("other");
    other.thumbnailCount = QStringLiteral("3");
    other.entries = QStringList{"p.jpg", "q.jpg"};
    a.app.write("other.frn", other.bytes());
    a.h.dialogs.answers << a.app.file("other.frn");
    a.action("mnuRead")->trigger();
  } else {
    QTest::mouseClick(::control<QPushButton>(w, control.toLatin1().constData()), Qt::LeftButton);
  }
  QVERIFY(listPageSettled(w));
  const QString after = a.state();
  QVERIFY2(after != before, qPrintable(after));

  pressKeys(w, QKeySequence(QStringLiteral("Ctrl+Z")));
  QCOMPARE(a.state(), before);
  pressKeys(w, QKeySequence(redoKeys));
  QCOMPARE(a.state(), after);
  QVERIFY(listPageSettled(w));
}

void MainWindowHistoryTest::menu_FollowsTheHistory() {
  Album a(entries());
  MainWindow& w = *a.w;
  auto* menu = w.findChild<QMenu*>("mnuEdit");
  QVERIFY(menu);
  QCOMPARE(menu->title(), QStringLiteral("編集(&E)"));
  // Beside 「ファイル」.
  QCOMPARE(w.menuBar()->actions().indexOf(menu->menuAction()), 1);
  QAction* undo = a.action("mnuUndo");
  QAction* redo = a.action("mnuRedo");
  QCOMPARE(menu->actions(), (QList<QAction*>{undo, redo}));
  QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U)"));
  QCOMPARE(redo->text(), QStringLiteral("やり直す(&R)"));
  // Nothing done since the start-up (which read frn.ini): nothing to take back.
  QVERIFY(!undo->isEnabled());
  QVERIFY(!redo->isEnabled());

  QTest::mouseClick(control<QPushButton>(w, "cmdClear"), Qt::LeftButton);
  QVERIFY(undo->isEnabled());
  QVERIFY(!redo->isEnabled());
  QCOMPARE(undo->toolTip(), QStringLiteral("元に戻す: clear"));
  undo->trigger();
  QCOMPARE(w.imageList().count(), 5);
  QVERIFY(!undo->isEnabled());
  QVERIFY(redo->isEnabled());
  redo->trigger();
  QCOMPARE(w.imageList().count(), 0);
  // A refused move makes no step.
  undo->trigger();
  a.select({0}, 0);
  QTest::mouseClick(control<QPushButton>(w, "cmdUp"), Qt::LeftButton);
  QVERIFY(!undo->isEnabled());
  QVERIFY(redo->isEnabled());
  QVERIFY(listPageSettled(w));
}

void MainWindowHistoryTest::typingInAField_IsOneStepAndTheKeysWorkThere() {
  Album a(entries());
  MainWindow& w = *a.w;
  auto* header = control<QLineEdit>(w, "Text2");
  header->setFocus();
  header->end(false);
  QTest::keyClicks(header, "abc");
  QCOMPARE(header->text(), QStringLiteral("tabc"));
  auto* free = control<QComboBox>(w, "cmbFree1");
  free->setFocus();
  QTest::keyClicks(free, "xy");
  QCOMPARE(w.history().undoSteps(), 2);

  // The keys undo the album's edits from inside a text field too.
  header->setFocus();
  pressKeys(w, QKeySequence(QStringLiteral("Ctrl+Z")));
  QCOMPARE(free->currentText(), QString());
  QCOMPARE(header->text(), QStringLiteral("tabc"));
  pressKeys(w, QKeySequence(QStringLiteral("Ctrl+Z")));
  QCOMPARE(header->text(), QStringLiteral("t"));
  pressKeys(w, QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  QCOMPARE(header->text(), QStringLiteral("tabc"));
  QVERIFY(listPageSettled(w));
}

void MainWindowHistoryTest::dragOfRows_MovesThemAndIsUndone() {
  Album a(entries());
  MainWindow& w = *a.w;
  auto* view = control<ImageListView>(w, "lstImages");
  a.select({3, 4}, 4);
  const QString before = a.state();
  // Over the upper half of the first row: the gap before it.
  const QRect first = view->visualRect(w.imageList().index(0));
  QCOMPARE(dragRowsTo(view, first.topLeft() + QPoint(4, 2)), 0);
  QCOMPARE(view->shownDropPosition(), -1);
  QCOMPARE(entriesOf(w), QStringLiteral("c.jpg dH.jpg | a.jpg b.jpg"));
  QCOMPARE(selectedOf(w), QStringLiteral("0 1"));
  QCOMPARE(w.imageList().currentIndex(), 1);
  QCOMPARE(control<QLineEdit>(w, "txtPage")->text(), QStringLiteral("2"));
  QVERIFY(a.action("mnuUndo")->isEnabled());
  QVERIFY(listPageSettled(w));

  // Below the last row: the end.
  a.select({0}, 0);
  dragRowsTo(view, QPoint(4, view->viewport()->height() - 2));
  QCOMPARE(entriesOf(w), QStringLiteral("dH.jpg a.jpg | b.jpg c.jpg"));
  pressKeys(w, QKeySequence(QStringLiteral("Ctrl+Z")));
  pressKeys(w, QKeySequence(QStringLiteral("Ctrl+Z")));
  QCOMPARE(a.state(), before);
  QVERIFY(listPageSettled(w));
}

void MainWindowHistoryTest::dragOfFiles_StillAddsThem() {
  Album a(entries());
  MainWindow& w = *a.w;
  a.app.picture("photos/x.jpg", 30, 20);
  // Another view's (another run's) rows are no move here.
  ImageListView other;
  std::unique_ptr<QMimeData> foreign(other.rowDragData());
  auto* view = control<ImageListView>(w, "lstImages");
  auto* copy = new QMimeData;
  for (const QString& format : foreign->formats()) copy->setData(format, foreign->data(format));
  QVERIFY(!dropOn(view->viewport(), copy));
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg dH.jpg"));
  QVERIFY(dropOn(view->viewport(), fileDrop({a.app.file("photos/x.jpg")})));
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg dH.jpg | x.jpg"));
}

FERN_OFFSCREEN_TEST_MAIN(MainWindowHistoryTest)
#include "main_window_history_test.moc"
