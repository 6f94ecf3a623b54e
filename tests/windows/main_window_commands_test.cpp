// The commands of MainWindow driven through its widgets: the editing buttons with what follows each
// (list, thumbnail box, page cursor, preview address, focus), the drops on the list and the
// output-folder field, "A.D.I.", "実行", the tools menu, 設定 and 公開….
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dialogs/comment_dialog.h"
#include "dialogs/options_dialog.h"
#include "main_window_support.h"
#include "imagelist/list_procedures.h"
#include "mainwindow/image_list_view.h"
#include "offscreen_test_main.h"
#include "platform/fault_hook.h"
#include "publish/destination.h"
#include "publish/publish_record.h"
#include "support/tagged_picture.h"

using namespace album;

namespace {

// The album of the tests: output folder html/, header "t", one picture per image entry.
struct Album : WindowAlbum {
  // A refresh of "0" builds an album whose edits leave the preview and the pages alone. The tests
  // that look at the bare effect of a command on the list use it.
  Album(const QStringList& entries, const QString& rowWidth = QStringLiteral("2"),
        const QString& refresh = QStringLiteral("1"))
      : WindowAlbum(settingsOf(entries, rowWidth, refresh)) {}
  // Static because it runs to build the argument of the base class, before any part of this object
  // exists.
  static SettingsText settingsOf(const QStringList& entries, const QString& rowWidth,
                                 const QString& refresh) {
    SettingsText settings = albumSettings(entries);
    settings.thumbnailCount = rowWidth;
    settings.refresh = refresh;
    return settings;
  }
  // The name is the header "t" plus "-list.html". The editing and drop tests take the existence of
  // this file as proof that a refresh ran.
  QString listPage() const { return app.file("html/t-list.html"); }
};

// Turns "0 3" into rows 0 and 3. SkipEmptyParts matters for "": without it the one empty part
// would convert to 0 and select the first row instead of nothing.
QList<int> rowsOf(const QString& text) {
  QList<int> rows;
  for (const QString& r : text.split(u' ', Qt::SkipEmptyParts)) rows << r.toInt();
  return rows;
}

// Closes the modal dialog that opens next and tells its class; "" when none opened. Before it
// is closed, look(dialog) may read what it shows.
class ModalCatcher : public QObject {
 public:
  // Has to be constructed before the action that opens the dialog, because that action does not
  // return while the dialog runs its own event loop. The timer fires inside that loop, looks every
  // 20 ms and goes on until the catcher is destroyed.
  explicit ModalCatcher(std::function<void(QWidget*)> look = {}) {
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, [this, look] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = QString::fromLatin1(modal->metaObject()->className());
        // The default look is an empty std::function, and calling that would throw.
        if (look) look(modal);
        // Rejecting ends the dialog's loop, so the click or trigger that opened it can return. It
        // comes last because look needs the dialog still open. The cast relies on the modal widget
        // being a QDialog.
        static_cast<QDialog*>(modal)->reject();
      }
    });
    m_timer.start();
  }
  QString opened;

 private:
  QTimer m_timer;
};

}  // namespace

// Qt Test runs each slot once per row of its _data function, and each run builds an Album of its
// own, so no list, folder or message carries over from one row to the next.
class MainWindowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each data row, even when a failed check has left the test early, so a fault hook
  // cannot reach the next test.
  void cleanup() { setFaultHook({}); }

  void editingButtons_data();
  void editingButtons();
  void moveUp_OptionOff_LeavesPreviewAndPage();
  void dropOnList_AppendsInRowsAndShowsThem();
  void dropOnOutputFolder_data();
  void dropOnOutputFolder();
  void adi_data();
  void adi();
  void execute_Checks_data();
  void execute_Checks();
  void execute_WritesAlbumAndShowsTimes();
  void execute_TellsWhatCouldNotBeWritten();
  void imageMove_SetsAsideUnusedPictures();
  void doubleClick_data();
  void doubleClick();
  void optionsMenu_OpensTheOptionsDialog();
  void publishMenu_OpensTheDestinationOfThisAlbum();
};

// Row numbers count the separator lines: with two per row, abcd stands as 0 a, 1 b, 2 separator, 3
// c, 4 d. In the expected lists "|" is such a separator and "D" a dummy.
void MainWindowCommandsTest::editingButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<int>("current");
  QTest::addColumn<QString>("after");
  QTest::addColumn<QString>("selectedAfter");
  QTest::addColumn<int>("currentAfter");
  QTest::addColumn<QString>("address");  // "" when the preview address is not set
  QTest::addColumn<QString>("cursor");   // page box and label, "" when hidden
  QTest::addColumn<bool>("focus");
  const QStringList abcd = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
  // Move up and down reload the page shown: the address stays, the cursor texts are set.
  QTest::newRow("up") << "cmdUp" << abcd << "3" << 3 << "a.jpg c.jpg | b.jpg d.jpg"
                      << "1" << 1 << ""
                      << "2 /4" << true;
  // The mirror of the row above: b.jpg goes from row 1 over the separator to row 3, which makes it
  // the third of four pages.
  QTest::newRow("down") << "cmdDown" << abcd << "1" << 1 << "a.jpg c.jpg | b.jpg d.jpg"
                        << "3" << 3 << ""
                        << "3 /4" << true;
  // Row 0 has nowhere to go, and that refuses the whole move: row 3 stays as well, the marks are
  // kept, and no refresh follows, so the page cursor stays hidden.
  QTest::newRow("up refused at the top")
      << "cmdUp" << abcd << "0 3" << 3 << "a.jpg b.jpg | c.jpg d.jpg"
      << "0 3" << 3 << ""
      << "" << true;
  // Delete shows the entry above the first removed place and opens the preview at its page.
  QTest::newRow("delete") << "cmdDelete" << abcd << "4" << 4 << "a.jpg b.jpg | c.jpg D"
                          << "" << 3 << "#3"
                          << "3 /3" << true;
  // An empty list has no current entry, hence -1, and no page to jump to, hence the bare "#". The
  // refresh itself still runs.
  QTest::newRow("clear") << "cmdClear" << abcd << "1" << 1 << ""
                         << "" << -1 << "#"
                         << "" << false;
  // Each selected entry is selected again from the bottom up, and each time the list's click
  // shows it and refreshes: the last shown is the topmost (page 1), while the layout makes the
  // last selected entry in list order the current one.
  QTest::newRow("dummy insert") << "cmdDummyInsert" << abcd << "0 3" << 3
                                << "a.jpg D | b.jpg c.jpg | D d.jpg"
                                << "0 4" << 4 << "#1"
                                << "1 /4" << true;
  // Same course as the dummy insert, with a spacer put in after each selected entry: a.jpg stays
  // at row 0, while c.jpg is pushed from row 3 to row 4.
  QTest::newRow("spacer insert") << "cmdSpacer" << abcd << "0 3" << 3
                                 << "a.jpg spacer.gif | b.jpg c.jpg | spacer.gif d.jpg"
                                 << "0 4" << 4 << "#1"
                                 << "1 /4" << true;
  // The selected entry keeps its mark through the new layout and is shown.
  QTest::newRow("dummy clear") << "cmdDummyC"
                               << QStringList{"a.jpg", "dummy---dummy", "b.jpg", "c.jpg"} << "3"
                               << 3 << "a.jpg b.jpg | c.jpg D"
                               << "1" << 1 << "#2"
                               << "2 /3" << false;
}

// Selects the start rows, clicks the button and then compares the model, the view, the address,
// the list page, the page cursor and the focus, in that order.
void MainWindowCommandsTest::editingButtons() {
  QFETCH(QString, button);
  QFETCH(QStringList, entries);
  QFETCH(QString, selected);
  QFETCH(int, current);
  QFETCH(QString, after);
  QFETCH(QString, selectedAfter);
  QFETCH(int, currentAfter);
  QFETCH(QString, address);
  QFETCH(QString, cursor);
  QFETCH(bool, focus);
  Album a(entries);
  MainWindow& w = *a.w;
  a.select(rowsOf(selected), current);
  // Puts the focus outside the list first, so that the last check shows whether the command itself
  // moved it there.
  control<QLineEdit>(w, "Text2")->setFocus();
  auto* b = w.centralWidget()->findChild<QPushButton*>(button);
  QVERIFY(b);
  QTest::mouseClick(b, Qt::LeftButton);

  QCOMPARE(entriesOf(w), after);
  QCOMPARE(selectedOf(w), selectedAfter);
  QCOMPARE(w.imageList().currentIndex(), currentAfter);
  // The view shows the model's marks and current entry.
  QCOMPARE(control<ImageListView>(w, "lstImages")->selectionModel()->selectedIndexes().size(), rowsOf(selectedAfter).size());
  // After a clear the expected current entry is -1, and there is no row to compare.
  if (currentAfter >= 0) QCOMPARE(control<ImageListView>(w, "lstImages")->currentIndex().row(), currentAfter);
  // An empty column means that the field is still empty. Otherwise the fragment is added to the
  // path of the list page, so "#3" gives html/t-list.html#3.
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), address.isEmpty() ? QString() : a.listPage() + address);
  // Every refresh of these commands rewrote the list page.
  QVERIFY(listPageSettled(w));
  // Only the refused move leaves no list page. The button name is part of the test because "clear"
  // also has an empty cursor text and yet writes the page.
  QCOMPARE(QFile::exists(a.listPage()), !(button == u"cmdUp" && cursor.isEmpty()));
  if (cursor.isEmpty()) {
    QVERIFY(!control<QLineEdit>(w, "txtPage")->isVisibleTo(&w));
  } else {
    // The box holds the page and the label the total with its slash, so "2" and "/4" are joined to
    // "2 /4".
    QCOMPARE(control<QLineEdit>(w, "txtPage")->text() + u' ' + control<QLabel>(w, "lblTotalPages")->text(), cursor);
  }
  QCOMPARE(control<ImageListView>(w, "lstImages")->hasFocus(), focus);
}

void MainWindowCommandsTest::moveUp_OptionOff_LeavesPreviewAndPage() {
  Album a({"a.jpg", "b.jpg", "c.jpg"}, "2", "0");
  MainWindow& w = *a.w;
  // Row 3 is c.jpg, alone in the second row. Moved up it takes row 1 and b.jpg becomes the one
  // left alone, with no dummy added beside it.
  a.select({3}, 3);
  QTest::mouseClick(control<QPushButton>(w, "cmdUp"), Qt::LeftButton);
  // The move is made, the rows are not completed and no page is written.
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg c.jpg | b.jpg"));
  QVERIFY(!QFile::exists(a.listPage()));
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), QString());
}

void MainWindowCommandsTest::dropOnList_AppendsInRowsAndShowsThem() {
  // The dummy makes the second row full, so the dropped files have to start a row of their own.
  Album a({"a.jpg", "b.jpg", "c.jpg", "dummy---dummy"});
  MainWindow& w = *a.w;
  a.app.mkdir("photos/folder");
  a.app.write("photos/x.jpg", tagged_picture::picture("x"));
  a.app.write("photos/y.JPG", tagged_picture::picture("y"));
  dropOn(control<ImageListView>(w, "lstImages")->viewport(), fileDrop({a.app.file("photos/x.jpg"), a.app.file("photos/y.JPG"),
                                            a.app.file("photos/folder")}));
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg D | x.jpg y.JPG | folder"));
  // The picture was copied into images/ byte for byte, and its upper-case extension was kept.
  QCOMPARE(a.app.read("images/y.JPG"), tagged_picture::picture("y"));
  // The pages are a, b, c, x, y and the folder; the dummy does not count as one.
  QCOMPARE(w.imageList().pageCount(), 6);
  QCOMPARE(selectedOf(w), QString());
  // The preview shows them, the list left as the drop made it: the next drop goes on in the same
  // row, as drops always did.
  QTRY_VERIFY(QFile::exists(a.listPage()));
  a.app.write("photos/z.jpg", tagged_picture::picture("z"));
  dropOn(control<ImageListView>(w, "lstImages")->viewport(), fileDrop({a.app.file("photos/z.jpg")}));
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg D | x.jpg y.JPG | folder z.jpg"));
  // Text without a file list appends nothing.
  auto* text = new QMimeData;
  text->setText(QStringLiteral("w.jpg"));
  dropOn(control<ImageListView>(w, "lstImages")->viewport(), text);
  // Eight entries and three separators make 11, the same as before the text was dropped.
  QCOMPARE(w.imageList().count(), 11);
}

void MainWindowCommandsTest::dropOnOutputFolder_data() {
  QTest::addColumn<QString>("dropped");  // in the application folder
  QTest::addColumn<QString>("field");
  QTest::addColumn<bool>("refreshed");
  QTest::newRow("folder") << "album/html"
                          << "album/html" << true;
  QTest::newRow("trailing separator removed") << "album/html/"
                                              << "album/html" << true;
  // A path that is not a folder leaves the message in the field in place of a path, and no refresh
  // follows.
  QTest::newRow("file") << "album/file.txt"
                        << "フォルダが存在しません" << false;
}

void MainWindowCommandsTest::dropOnOutputFolder() {
  QFETCH(QString, dropped);
  QFETCH(QString, field);
  QFETCH(bool, refreshed);
  Album a({"a.jpg"});
  MainWindow& w = *a.w;
  a.app.mkdir("album/html");
  a.app.write("album/file.txt", "x");
  QMimeData* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(a.app.file(dropped))});
  dropOn(control<QPlainTextEdit>(w, "txtFilePath")->viewport(), data);
  // The message begins with フ and is compared as it stands; any other expected value is a path
  // relative to the application folder and is completed first.
  QCOMPARE(control<QPlainTextEdit>(w, "txtFilePath")->toPlainText(), field.startsWith(u'フ') ? field : a.app.file(field));
  QVERIFY(listPageSettled(w));
  // Looks in the dropped folder, so the refresh must already have used the new output folder.
  QCOMPARE(QFile::exists(a.app.file("album/html/t-list.html")), refreshed);
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), refreshed ? a.app.file("album/html/t-list.html#") : QString());
}

void MainWindowCommandsTest::adi_data() {
  QTest::addColumn<QString>("rowWidth");
  QTest::addColumn<QString>("after");
  QTest::addColumn<QString>("message");
  // bH.jpg comes to the front with a dummy beside it, a.jpg and c.jpg pair up behind it, and d.jpg
  // is left over.
  QTest::newRow("two per row") << "2"
                               << "bH.jpg D | a.jpg c.jpg | d.jpg"
                               << "";
  // With any width but two the command only tells why it does nothing; this row shows it for
  // three, with the list unchanged.
  QTest::newRow("three per row") << "3"
                                 << "a.jpg bH.jpg c.jpg | d.jpg"
                                 << "A.D.I.はサムネイル列数が「２」のときのみ動作します";
}

void MainWindowCommandsTest::adi() {
  QFETCH(QString, rowWidth);
  QFETCH(QString, after);
  QFETCH(QString, message);
  // The refresh is off, so the last row keeps d.jpg alone and the list shows the work of the
  // command only.
  Album a({"a.jpg", "bH.jpg", "c.jpg", "d.jpg"}, rowWidth, "0");
  MainWindow& w = *a.w;
  QTest::mouseClick(control<QPushButton>(w, "cmdADI"), Qt::LeftButton);
  QCOMPARE(entriesOf(w), after);
  QCOMPARE(a.h.prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
  if (message.isEmpty()) QVERIFY(control<ImageListView>(w, "lstImages")->hasFocus());
}

// The order of the checks shows in the rows with several things wrong: the empty list stops the
// command silently although the template is wrong too, and the template is reported although
// folder and header are also empty.
void MainWindowCommandsTest::execute_Checks_data() {
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<QString>("templatePath");
  QTest::addColumn<QString>("filePath");
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("message");
  const QStringList one = {"a.jpg"};
  QTest::newRow("empty list: nothing at all") << QStringList() << "none"
                                              << ""
                                              << ""
                                              << "";
  QTest::newRow("template folder first")
      << one << "none"
      << ""
      << ""
      << "指定されたテンプレートフォルダは「FRN」のフォルダ内にありません。";
  QTest::newRow("output folder") << one << "tt1-デフォルト"
                                 << ""
                                 << "t"
                                 << "File Pathが指定されていません";
  QTest::newRow("header") << one << "tt1-デフォルト"
                          << "html"
                          << ""
                          << "Headerが指定されていません";
}

void MainWindowCommandsTest::execute_Checks() {
  QFETCH(QStringList, entries);
  QFETCH(QString, templatePath);
  QFETCH(QString, filePath);
  QFETCH(QString, header);
  QFETCH(QString, message);
  Album a(entries);
  MainWindow& w = *a.w;
  // The template is set in the settings directly, while the folder and the header go in through
  // their widgets.
  w.settings().TemplatePath = templatePath;
  control<QPlainTextEdit>(w, "txtFilePath")->setPlainText(filePath.isEmpty() ? QString() : a.app.file(filePath));
  control<QLineEdit>(w, "Text2")->setText(header);
  // Kept so that the test can show that a refused run puts no start or stop time in the title.
  const QString caption = w.windowTitle();
  QTest::mouseClick(control<QPushButton>(w, "cmdExecute"), Qt::LeftButton);
  QCOMPARE(a.h.prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
  QCOMPARE(w.windowTitle(), caption);
  QCOMPARE(QDir(a.app.file("html")).entryList(QDir::Files), QStringList());
}

void MainWindowCommandsTest::execute_WritesAlbumAndShowsTimes() {
  Album a({"a.jpg", "b.jpg", "c.jpg"});
  MainWindow& w = *a.w;
  w.settings().SaveFlag = QStringLiteral("1");
  // The run takes the first time as its start and the second as its stop, as the title below
  // shows.
  a.h.clock.times = {"21:04:10", "21:04:12"};
  // Read before the click, since it is compared with the address after the run to show that the
  // preview did not move.
  const QUrl shown = control<BrowserPane>(w, "wbThumbWin")->currentUrl();
  QTest::mouseClick(control<QPushButton>(w, "cmdExecute"), Qt::LeftButton);
  QCOMPARE(w.windowTitle(),
           QStringLiteral("Fernlightpage0.4.1…始21:04:10停21:04:12 tt1-デフォルト"));
  QCOMPARE(a.h.prompt.messages, QStringList());
  for (const char* page : {"a.html", "b.html", "c.html", "t-index.html", "t-list.html", "t.frn"})
    QVERIFY2(QFile::exists(a.app.file(QStringLiteral("html/") + page)), page);
  // The last row was completed and stays so; the preview waits for its next refresh.
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg D"));
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), shown);
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), QString());
}

void MainWindowCommandsTest::execute_TellsWhatCouldNotBeWritten() {
  Album a({"a.jpg", "b.jpg"});
  MainWindow& w = *a.w;
  // Returning true makes the operation fail. Creation and renaming are both covered, so b.html
  // cannot appear by either way, while the other pages are written normally.
  setFaultHook([](FileOp op, const QString& path) {
    return (op == FileOp::Create || op == FileOp::Rename) &&
           path.contains(QStringLiteral("b.html"));
  });
  QTest::mouseClick(control<QPushButton>(w, "cmdExecute"), Qt::LeftButton);
  setFaultHook({});
  QCOMPARE(a.h.prompt.messages.size(), 1);
  QVERIFY(a.h.prompt.messages[0].contains(QStringLiteral("b.html")));
  QVERIFY(!a.h.prompt.messages[0].contains(QStringLiteral("a.html")));
  // The stop time still reaches the title: one failed page does not break off the run, and a.html
  // is there as well.
  QVERIFY(w.windowTitle().contains(QStringLiteral("停")));
  QVERIFY(QFile::exists(a.app.file("html/a.html")));
}

void MainWindowCommandsTest::imageMove_SetsAsideUnusedPictures() {
  // c.jpg carries a comment after the slash. It must still count as used, so only the part before
  // the slash may be matched with the file name.
  Album a({"a.jpg", "c.jpg/コメント", "spacer.gif"});
  MainWindow& w = *a.w;
  a.app.picture("images/b.jpg", 10, 10);
  control<QAction>(w, "mnuImageMove")->trigger();
  QCOMPARE(QDir(a.app.file("images")).entryList(QDir::Files), (QStringList{"a.jpg", "c.jpg"}));
  // b.jpg is in the folder but not in the list, so it alone is moved, and the list stays as it
  // was.
  QCOMPARE(QDir(a.app.file("images-no_use")).entryList(QDir::Files), QStringList{"b.jpg"});
  QCOMPARE(a.h.prompt.messages, QStringList());
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg c.jpg/コメント | spacer.gif"));

  // Without an images folder: the message only.
  QDir(a.app.file("images")).removeRecursively();
  control<QAction>(w, "mnuImageMove")->trigger();
  // The list of messages was empty until now, so this comparison also proves that there is exactly
  // one.
  QCOMPARE(a.h.prompt.messages, QStringList{"imagesフォルダがありません"});
}

void MainWindowCommandsTest::doubleClick_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("opened");
  // The rows are 0 a, 1 b, 2 separator, 3 c, 4 dummy, so of the three only row 3 is a picture that
  // can have a comment.
  QTest::newRow("image entry") << 3 << "CommentDialog";
  QTest::newRow("dummy entry") << 4 << "";
  QTest::newRow("separator line") << 2 << "";
}

void MainWindowCommandsTest::doubleClick() {
  QFETCH(int, row);
  QFETCH(QString, opened);
  Album a({"a.jpg", "b.jpg/夕焼け", "c.jpg", "dummy---dummy"}, "2", "0");
  MainWindow& w = *a.w;
  ModalCatcher catcher;
  // visualRect gives viewport coordinates, which is why the double click goes to the viewport and
  // not to the view.
  const QRect r = control<ImageListView>(w, "lstImages")->visualRect(w.imageList().index(row));
  QTest::mouseDClick(control<ImageListView>(w, "lstImages")->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  // Longer than two ticks of the catcher, so a dialog that opened late would still be noticed in
  // the rows that expect none.
  QTest::qWait(50);
  QCOMPARE(catcher.opened, opened);
  // The first click of the double click showed the entry.
  QCOMPARE(w.imageList().currentIndex(), row);
}

void MainWindowCommandsTest::optionsMenu_OpensTheOptionsDialog() {
  Album a({"a.jpg"});
  ModalCatcher catcher;
  control<QAction>(*a.w, "mnuOptions")->trigger();
  QCOMPARE(catcher.opened, QStringLiteral("OptionsDialog"));
  // The catcher rejects the dialog, and the settings still hold the two per row that the album
  // began with.
  QCOMPARE(a.w->settings().ThumbnailCount, 2);
}

void MainWindowCommandsTest::publishMenu_OpensTheDestinationOfThisAlbum() {
  Album a({"a.jpg"});
  // The window's own settings file is the project here: the destination saved for it is the
  // one the dialog shows, as `--publish frn.ini` would find it.
  Destination destination;
  destination.host = QStringLiteral("127.0.0.1");
  destination.port = 2222;
  destination.user = QStringLiteral("旅人");
  destination.folder = QStringLiteral("/site 旅");
  // Saved under the path of the settings file before the menu is used, because the dialog looks
  // the destination up when it opens.
  QVERIFY(saveDestination(a.app.file("frn.ini"), {destination.address(), {}}).ok);
  QString host, user, folder;
  // The fields are copied while the dialog is open, since it is closed right after. Capturing by
  // reference is sound here: the callback runs inside the trigger below, while these strings
  // exist.
  ModalCatcher catcher([&](QWidget* dialog) {
    host = control<QLineEdit>(*dialog, "txtHost")->text();
    user = control<QLineEdit>(*dialog, "txtUser")->text();
    folder = control<QLineEdit>(*dialog, "txtFolder")->text();
  });
  control<QAction>(*a.w, "mnuPublish")->trigger();
  QCOMPARE(catcher.opened, QStringLiteral("PublishDialog"));
  QCOMPARE(host, QStringLiteral("127.0.0.1"));
  QCOMPARE(user, QStringLiteral("旅人"));
  // Only the end is compared, so the check does not depend on how the dialog writes the start of
  // the path.
  QVERIFY2(folder.endsWith(QStringLiteral("site 旅")), qPrintable(folder));
}

FERN_OFFSCREEN_TEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
