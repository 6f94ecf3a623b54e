// MainWindow's start-up, shut-down, file commands and the drop of a project file on the window.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include "main_window_support.h"
#include "widgets/colour_button.h"
#include "mainwindow/image_list_view.h"
#include "offscreen_test_main.h"
#include "support/tagged_picture.h"
#include "platform/cp932.h"
#include "platform/fault_hook.h"

using namespace album;

namespace {

QStringList itemsOf(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

const QStringList kDefaultLines = {"freeB=",
                                   "freeA=",
                                   "FileHeader=",
                                   "FilePath=",
                                   "Top=0",
                                   "Left=0",
                                   "Width=5655",
                                   "Height=5055",
                                   "BGC=#ffffff",
                                   "TxtC=#000000",
                                   "TemplatePath=tt1-デフォルト",
                                   "ThumbnailCount=2",
                                   "PartsLocation=../../parts/",
                                   "ReturnURL=../index.html",
                                   "SaveFlag=1",
                                   "--filelist",
                                   "--filelistend",
                                   "HVCheck=name",
                                   "Refresh=1"};

}  // namespace

class MainWindowStartupTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { setFaultHook({}); }

  void firstStart_EmptyFolder_CreatesDefaultsAndShowsInitialFields();
  void firstStart_UnwritableFiles_UserTold();
  void secondStart_RestoresTheStateOfTheClose();
  void startUp_StoredPlace_BroughtOntoTheScreen_data();
  void startUp_StoredPlace_BroughtOntoTheScreen();
  void startUp_ExistingListPage_IsShownWithTheDotRule();
  void addList_data();
  void addList();
  void shutDown_WriteFails_OldFileKeptAndUserTold();
  void shutDown_ChangedOnDisk_AsksBeforeReplacing_data();
  void shutDown_ChangedOnDisk_AsksBeforeReplacing();
  void readCommand_ChoosesAndCancels();
  void saveCommand_QuestionAndFailure();
  void projectDrop_data();
  void projectDrop();
};

void MainWindowStartupTest::firstStart_EmptyFolder_CreatesDefaultsAndShowsInitialFields() {
  AppFolder app;
  WindowHarness h;
  MainWindow& w = h.open();

  QCOMPARE(w.appFolder(), app.path());
  QCOMPARE(control<QLineEdit>(w, "txtAP")->isVisible(), false);
  // A working album maker: the shipped template folder, start page and list files are there.
  QVERIFY(QFile::exists(app.file("tt1-デフォルト/temp-image.html")));
  QVERIFY(QFile::exists(app.file("title.html")));
  QVERIFY(QFile::exists(app.file("temp-folder.txt")));
  QVERIFY(control<QComboBox>(w, "cmbBGC")->count() > 0);
  // The default file, byte for byte: 19 CR LF lines in code page 932.
  QCOMPARE(cp932Lines(app.read("frn.ini")), kDefaultLines);
  QVERIFY(app.read("frn.ini").endsWith("Refresh=1\r\n"));
  // The fields keep the form's own values, not those of the new file.
  QCOMPARE(control<QComboBox>(w, "cmbBGC")->currentText(), QStringLiteral("#0f00bf"));
  QCOMPARE(control<QComboBox>(w, "cmbTC")->currentText(), QStringLiteral("#ffffff"));
  QCOMPARE(control<ColourButton>(w, "cmdBGC")->colour(), ColourNumber(0xBF000F));
  QCOMPARE(control<ColourButton>(w, "cmdTC")->colour(), kWhite);
  QCOMPARE(w.settings().TemplatePath, QStringLiteral("tt1-デフォルト"));
  QCOMPARE(w.settings().ThumbnailCount, 2);
  QCOMPARE(w.settings().RefreshFlag, QStringLiteral("1"));
  QCOMPARE(w.windowTitle(), QStringLiteral("Fernlightpage0.4.1 tt1-デフォルト"));
  // The start page, and the address box left empty.
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), QUrl::fromLocalFile(app.file("title.html")));
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), QString());
  QVERIFY(!control<QLineEdit>(w, "txtPage")->isVisibleTo(&w));

  h.close();
  const QStringList saved = cp932Lines(app.read("frn.ini"));
  QCOMPARE(saved.value(8), QStringLiteral("BGC=#0f00bf"));
  QCOMPARE(saved.value(9), QStringLiteral("TxtC=#ffffff"));
  QCOMPARE(saved.size(), 19);
  QVERIFY(h.prompt.messages.isEmpty());
  QVERIFY(h.prompt.questions.isEmpty());
}

void MainWindowStartupTest::firstStart_UnwritableFiles_UserTold() {
  AppFolder app;
  // The template folder cannot be put together and the settings file cannot be created.
  setFaultHook([](FileOp op, const QString& path) {
    return (op == FileOp::CreateFolder && path.contains(QStringLiteral("tt1-"))) ||
           (op == FileOp::Create && path.contains(QStringLiteral("frn.ini")));
  });
  WindowHarness h;
  h.open();
  setFaultHook({});
  QCOMPARE(h.prompt.messages.size(), 1);
  const QString message = h.prompt.messages[0];
  QVERIFY2(message.contains(QStringLiteral("tt1-デフォルト")), qPrintable(message));
  QVERIFY2(message.contains(QStringLiteral("frn.ini")), qPrintable(message));
  // What could be copied was; nothing half made stands.
  QVERIFY(QFile::exists(app.file("title.html")));
  QVERIFY(!QFileInfo::exists(app.file("tt1-デフォルト")));
  QVERIFY(!QFileInfo::exists(app.file("frn.ini")));
}

void MainWindowStartupTest::secondStart_RestoresTheStateOfTheClose() {
  AppFolder app;
  app.mkdir("html");
  {
    WindowHarness h;
    MainWindow& w = h.open();
    control<QComboBox>(w, "cmbFree1")->setEditText(QStringLiteral("検索"));
    control<QComboBox>(w, "cmbFree2")->setEditText(QStringLiteral("置換"));
    control<QLineEdit>(w, "Text2")->setText(QStringLiteral("trip"));
    w.settings().ThumbnailCount = 3;
    w.settings().RefreshFlag = QStringLiteral("0");
    w.settings().HVCheck = LandscapeTest::BySize;
    dropOn(control<QPlainTextEdit>(w, "txtFilePath")->viewport(), fileDrop({app.file("html")}));
    QStringList camera;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) camera << app.file("camera/") + name;
    for (const QString& picture : camera)
      app.write(picture.mid(app.path().size()), tagged_picture::picture("jpeg"));
    dropOn(control<ImageListView>(w, "lstImages")->viewport(), fileDrop(camera));
    w.imageList().setEntry(0, QStringLiteral("a.jpg/夕焼け"));
    control<QComboBox>(w, "cmbBGC")->setEditText(QStringLiteral("#123456"));
    control<QComboBox>(w, "cmbTC")->setEditText(QStringLiteral("#abcdef"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resizeTwips(9000, 9000);
    w.move(30, 40);
    QTest::qWait(20);
    h.close();
  }
  const QByteArray firstClose = app.read("frn.ini");
  WindowHarness h;
  MainWindow& w = h.open();
  QCOMPARE(control<QComboBox>(w, "cmbFree1")->currentText(), QStringLiteral("検索"));
  QCOMPARE(control<QComboBox>(w, "cmbFree2")->currentText(), QStringLiteral("置換"));
  QCOMPARE(control<QLineEdit>(w, "Text2")->text(), QStringLiteral("trip"));
  QCOMPARE(control<QPlainTextEdit>(w, "txtFilePath")->toPlainText(), app.file("html"));
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg/夕焼け b.jpg c.jpg | d.jpg"));
  QCOMPARE(w.imageList().pageCount(), 4);
  QCOMPARE(control<QComboBox>(w, "cmbBGC")->currentText(), QStringLiteral("#123456"));
  QCOMPARE(control<ColourButton>(w, "cmdBGC")->colour(), ColourNumber(0x563412));
  QCOMPARE(control<QComboBox>(w, "cmbTC")->currentText(), QStringLiteral("#abcdef"));
  QCOMPARE(w.settings().ThumbnailCount, 3);
  QCOMPARE(w.settings().RefreshFlag, QStringLiteral("0"));
  QCOMPARE(w.settings().HVCheck, LandscapeTest::BySize);
  const QRectF place = w.windowTwips();
  QCOMPARE(place.width(), 9000.0);
  QCOMPARE(place.height(), 9000.0);
  QCOMPARE(place.left(), 30 * 15.0);
  QCOMPARE(place.top(), 40 * 15.0);
  // No list page in the output folder: the start page is shown.
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), QUrl::fromLocalFile(app.file("title.html")));

  // Shown and closed again unchanged, the window writes the same state: nothing drifts from one
  // start to the next (the size is applied before the window is shown, its menu bar counted).
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(20);
  h.close();
  QCOMPARE(app.read("frn.ini"), firstClose);
}

void MainWindowStartupTest::startUp_StoredPlace_BroughtOntoTheScreen_data() {
  // Twips as the settings file keeps them: left, top, width, height. The test screen is the
  // display-less platform's, 800 x 800 pixels (12000 x 12000 twips), all of it free.
  QTest::addColumn<QRectF>("stored");
  QTest::addColumn<QRectF>("shown");
  QTest::newRow("fits: kept as stored")
      << QRectF(1500, 600, 9000, 8145) << QRectF(1500, 600, 9000, 8145);
  QTest::newRow("hangs over the right and bottom edges: moved back")
      << QRectF(9000, 9000, 9000, 8145) << QRectF(3000, 3855, 9000, 8145);
  QTest::newRow("a larger monitor's: shrunk to the screen")
      << QRectF(15000, 7500, 28800, 16200) << QRectF(0, 0, 12000, 12000);
  QTest::newRow("left of and above the screen")
      << QRectF(-3000, -1500, 9000, 8145) << QRectF(0, 0, 9000, 8145);
}

void MainWindowStartupTest::startUp_StoredPlace_BroughtOntoTheScreen() {
  QFETCH(QRectF, stored);
  QFETCH(QRectF, shown);
  QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
  AppFolder app;
  SettingsText text;
  text.left = QString::number(stored.left());
  text.top = QString::number(stored.top());
  text.width = QString::number(stored.width());
  text.height = QString::number(stored.height());
  app.write("frn.ini", text.bytes());
  WindowHarness h;
  MainWindow& w = h.open();
  QCOMPARE(w.windowTwips(), shown);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.windowTwips(), shown);
  h.close();
  const QStringList saved = cp932Lines(app.read("frn.ini"));
  QCOMPARE(saved.mid(4, 4), (QStringList{"Top=" + QString::number(shown.top()),
                                         "Left=" + QString::number(shown.left()),
                                         "Width=" + QString::number(shown.width()),
                                         "Height=" + QString::number(shown.height())}));
}

void MainWindowStartupTest::startUp_ExistingListPage_IsShownWithTheDotRule() {
  AppFolder app;
  app.write("out/trip-list.html", "<html><body>list</body></html>");
  SettingsText settings;
  settings.filePath = QStringLiteral("./out");
  settings.header = QStringLiteral("trip");
  app.write("frn.ini", settings.bytes());

  WindowHarness h;
  MainWindow& w = h.open();
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), app.file("out/trip-list.html"));
  QCOMPARE(control<BrowserPane>(w, "wbThumbWin")->currentUrl(), QUrl::fromLocalFile(app.file("out/trip-list.html")));
  // Reading a file never sets the idle caption's template name from anywhere but TemplatePath.
  QCOMPARE(w.windowTitle(), QStringLiteral("Fernlightpage0.4.1 tt1-デフォルト"));
}

void MainWindowStartupTest::addList_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("CR LF lines") << QByteArray("#ffffff\r\n#000000\r\n")
                               << QStringList{"#ffffff", "#000000"};
  // Lines ended by LF alone are all read, the last one included.
  QTest::newRow("LF lines") << QByteArray("a\nb\nc\n") << QStringList{"a", "b", "c"};
  QTest::newRow("last line without ending") << QByteArray("a\r\nb") << QStringList{"a", "b"};
  QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
  QTest::newRow("empty file") << QByteArray() << QStringList{};
  QTest::newRow("code page 932") << encodeCp932(u"空色\r\n").bytes << QStringList{"空色"};
}

void MainWindowStartupTest::addList() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, expected);
  AppFolder app;
  app.write("bgc.txt", bytes);
  app.write("free2.txt", bytes);
  app.write("tc.txt", "");  // present, so that no shipped list is put in its place
  WindowHarness h;
  MainWindow& w = h.open();
  QCOMPARE(itemsOf(control<QComboBox>(w, "cmbBGC")), expected);
  QCOMPARE(itemsOf(control<QComboBox>(w, "cmbFree2")), expected);
  QCOMPARE(itemsOf(control<QComboBox>(w, "cmbTC")), QStringList{});
  // The entries are offered, not taken: the field keeps its text.
  QCOMPARE(control<QComboBox>(w, "cmbBGC")->currentText(), QStringLiteral("#0f00bf"));

  // A second AddList appends after the entries already there; other names read nothing.
  w.AddList(app.file("bgc.txt"));
  QCOMPARE(itemsOf(control<QComboBox>(w, "cmbBGC")), expected + expected);
  app.write("other.txt", "x\r\n");
  w.AddList(app.file("other.txt"));
  w.AddList(app.file("missing/tc.txt"));
  QCOMPARE(itemsOf(control<QComboBox>(w, "cmbTC")), QStringList{});
}

void MainWindowStartupTest::shutDown_ChangedOnDisk_AsksBeforeReplacing_data() {
  QTest::addColumn<bool>("changed");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<QString>("headerAfter");
  QTest::newRow("unchanged: saved without a question") << false << false << "mine";
  QTest::newRow("another run's --add since, No: its file stays") << true << false << "theirs";
  QTest::newRow("another run's --add since, Yes: replaced") << true << true << "mine";
}

// Another run (an --add on frn.ini, a second window closed) replaced frn.ini while the window
// was open: the window's save would drop what that run wrote, so it asks first.
void MainWindowStartupTest::shutDown_ChangedOnDisk_AsksBeforeReplacing() {
  QFETCH(bool, changed);
  QFETCH(bool, answer);
  QFETCH(QString, headerAfter);
  AppFolder app;
  SettingsText settings;
  settings.header = QStringLiteral("old");
  app.write("frn.ini", settings.bytes());

  WindowHarness h;
  MainWindow& w = h.open();
  control<QLineEdit>(w, "Text2")->setText(QStringLiteral("mine"));
  if (changed) {
    settings.header = QStringLiteral("theirs");
    settings.entries << QStringLiteral("added.jpg");
    app.write("frn.ini", settings.bytes());
  }
  h.prompt.answer(answer);
  QVERIFY(w.close());
  QCOMPARE(h.prompt.questions.size(), changed ? 1 : 0);
  if (changed)
    QCOMPARE(h.prompt.questions[0], changedOnDiskQuestion(app.file("frn.ini")));
  QVERIFY(cp932Lines(app.read("frn.ini")).contains(QStringLiteral("FileHeader=") + headerAfter));
  QVERIFY(h.prompt.messages.isEmpty());
  h.window.reset();
}

void MainWindowStartupTest::shutDown_WriteFails_OldFileKeptAndUserTold() {
  AppFolder app;
  SettingsText settings;
  settings.header = QStringLiteral("old");
  app.write("frn.ini", settings.bytes());
  const QByteArray before = app.read("frn.ini");

  WindowHarness h;
  MainWindow& w = h.open();
  control<QLineEdit>(w, "Text2")->setText(QStringLiteral("new"));
  setFaultHook([](FileOp op, const QString& path) {
    return op == FileOp::Rename && path.endsWith(QStringLiteral("frn.ini"));
  });
  w.show();
  QVERIFY(w.close());
  QVERIFY(!w.isVisible());
  // The old settings file is whole, and the user was told why this run's settings are lost.
  QCOMPARE(app.read("frn.ini"), before);
  QCOMPARE(h.prompt.messages.size(), 1);
  QVERIFY(h.prompt.messages[0].contains(QStringLiteral("frn.ini")));
  QVERIFY(h.prompt.questions.isEmpty());
  setFaultHook({});
  h.window.reset();  // no second shut-down
  QCOMPARE(app.read("frn.ini"), before);
}

void MainWindowStartupTest::readCommand_ChoosesAndCancels() {
  AppFolder app;
  SettingsText project;
  project.header = QStringLiteral("trip");
  project.entries = QStringList{"a.jpg", "b.jpg", "c.jpg"};
  project.bgc = QStringLiteral("#00ff00");
  app.write("trip.frn", project.bytes());

  WindowHarness h;
  MainWindow& w = h.open();
  const QString caption = w.windowTitle();
  h.dialogs.answers = {app.file("trip.frn"), QString()};
  control<QAction>(w, "mnuRead")->trigger();
  QCOMPARE(h.dialogs.calls.size(), 1);
  QCOMPARE(h.dialogs.calls[0].save, false);
  QCOMPARE(h.dialogs.calls[0].filters,
           (QStringList{"すべてのファイル (*.*)", "frnデータファイル (*.frn)"}));
  QCOMPARE(h.dialogs.calls[0].filterIndex, 2);
  QCOMPARE(h.dialogs.calls[0].startName, QString());
  QCOMPARE(control<QLineEdit>(w, "Text2")->text(), QStringLiteral("trip"));
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg | c.jpg"));
  QCOMPARE(control<ColourButton>(w, "cmdBGC")->colour(), ColourNumber(0x00FF00));
  QCOMPARE(w.windowTitle(), caption);

  // A cancel after a choice: the dialog starts at the last choice, and nothing is read.
  control<QLineEdit>(w, "Text2")->setText(QStringLiteral("changed"));
  control<QAction>(w, "mnuRead")->trigger();
  QCOMPARE(h.dialogs.calls[1].startName, app.file("trip.frn"));
  QCOMPARE(control<QLineEdit>(w, "Text2")->text(), QStringLiteral("changed"));
}

void MainWindowStartupTest::saveCommand_QuestionAndFailure() {
  AppFolder app;
  app.write("trip.frn", "old");
  WindowHarness h;
  MainWindow& w = h.open();
  control<QLineEdit>(w, "Text2")->setText(QStringLiteral("trip"));

  // An existing file: the question; No writes nothing.
  h.dialogs.answers = {app.file("trip.frn")};
  control<QAction>(w, "mnuSave")->trigger();
  QCOMPARE(h.prompt.questions.size(), 1);
  QCOMPARE(app.read("trip.frn"), QByteArray("old"));
  QCOMPARE(h.dialogs.calls[0].save, true);
  QCOMPARE(h.dialogs.calls[0].filterIndex, 2);

  // Yes replaces it; the name is taken as typed, without an extension added.
  h.prompt.answer(true);
  h.dialogs.answers = {app.file("trip.frn")};
  control<QAction>(w, "mnuSave")->trigger();
  QCOMPARE(cp932Lines(app.read("trip.frn")).value(2), QStringLiteral("FileHeader=trip"));
  h.dialogs.answers = {app.file("plain")};
  control<QAction>(w, "mnuSave")->trigger();
  QVERIFY(QFile::exists(app.file("plain")));
  QVERIFY(h.prompt.messages.isEmpty());

  // A file that cannot be written is reported, not dropped silently.
  setFaultHook([](FileOp op, const QString&) { return op == FileOp::Create; });
  h.dialogs.answers = {app.file("new.frn")};
  control<QAction>(w, "mnuSave")->trigger();
  setFaultHook({});
  QCOMPARE(h.prompt.messages.size(), 1);
  QVERIFY(h.prompt.messages[0].contains(QStringLiteral("new.frn")));
  QVERIFY(!QFile::exists(app.file("new.frn")));

  // Cancel writes nothing.
  control<QAction>(w, "mnuSave")->trigger();
  QCOMPARE(h.dialogs.calls.last().startName, app.file("new.frn"));
}

void MainWindowStartupTest::projectDrop_data() {
  QTest::addColumn<QStringList>("dropped");
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("message");  // the end of the one message shown, if any
  QTest::newRow("project file") << QStringList{"trip.frn"} << "trip" << "";
  QTest::newRow("two project files: the first")
      << QStringList{"trip.frn", "other.frn"} << "trip" << "";
  QTest::newRow("upper-case ending") << QStringList{"trip.FRN"} << "" << "";
  QTest::newRow("settings file") << QStringList{"frn.ini"} << "" << "";
  QTest::newRow("picture") << QStringList{"a.jpg"} << "" << "";
  QTest::newRow("project file saved as UTF-16")
      << QStringList{"utf16.frn"} << ""
      << QStringLiteral("utf16.frn: この文字コードのファイルは読めません (UTF-16)");
}

void MainWindowStartupTest::projectDrop() {
  QFETCH(QStringList, dropped);
  QFETCH(QString, header);
  QFETCH(QString, message);
  AppFolder app;
  app.copyTemplates();
  app.mkdir("html");
  SettingsText project;
  project.header = QStringLiteral("trip");
  project.filePath = app.file("html");
  project.entries = QStringList{"a.jpg", "b.jpg", "c.jpg"};
  for (const char* name : {"trip.frn", "trip.FRN", "frn.ini", "a.jpg"})
    app.write(name, project.bytes());
  SettingsText other = project;
  other.header = QStringLiteral("other");
  app.write("other.frn", other.bytes());
  const QString text = decodeCp932(project.bytes());
  app.write("utf16.frn", QByteArray("\xFF\xFE") +
                             QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                        text.size() * 2));

  WindowHarness h;
  MainWindow& w = h.open();
  // The window starts with the settings file "frn.ini" already read; start from an empty state.
  control<QLineEdit>(w, "Text2")->clear();
  control<QPlainTextEdit>(w, "txtFilePath")->setPlainText(app.file("html"));
  QStringList paths;
  for (const QString& name : dropped) paths << app.file(name);
  dropOn(&w, fileDrop(paths));
  QCOMPARE(control<QLineEdit>(w, "Text2")->text(), header);
  // Loaded or not, the preview is refreshed in the mode of the option: the list page of the
  // header now in the field is written and opened.
  QCOMPARE(control<QLineEdit>(w, "txtURL")->text(), app.file("html/" + header + "-list.html#"));
  QVERIFY(listPageSettled(w));
  QVERIFY(QFile::exists(app.file("html/" + header + "-list.html")));
  if (message.isEmpty()) {
    QVERIFY(h.prompt.messages.isEmpty());
  } else {
    QCOMPARE(h.prompt.messages.size(), 1);
    QVERIFY2(h.prompt.messages[0].endsWith(message), qPrintable(h.prompt.messages[0]));
  }
}

FERN_OFFSCREEN_TEST_MAIN(MainWindowStartupTest)
#include "main_window_startup_test.moc"
