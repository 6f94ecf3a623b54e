// The keys of the main window and the menu commands beside the designed ones: each key does what
// its button or menu item does, and leaves the text fields their editing keys; the access keys
// of the menus; 「最近使ったプロジェクト」 (order, a file gone since); 「終了」; 「ヘルプ」;
// 「ブラウザで開く」.
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>

#include "dialogs/help_dialog.h"
#include "imagelist/list_procedures.h"
#include "main_window_support.h"
#include "mainwindow/recent_projects_menu.h"
#include "offscreen_test_main.h"
#include "settings/recent_projects.h"
#include "widgets/access_keys.h"

using namespace album;

namespace {

class FakeBrowser : public SystemBrowser {
 public:
  bool open(const QUrl& address) override {
    opened << address;
    return works;
  }
  QList<QUrl> opened;
  bool works = true;
};

// An album of four pictures, output folder html/, header "t", and no refresh of its own (so
// that what a key writes is the key's doing).
struct KeysAlbum {
  AppFolder app;
  WindowHarness h;
  FakeBrowser browser;
  MainWindow* w = nullptr;

  explicit KeysAlbum(const QString& refresh = QStringLiteral("0")) {
    app.mkdir("html");
    SettingsText settings;
    settings.filePath = app.file("html");
    settings.header = QStringLiteral("t");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
      app.picture(QStringLiteral("images/") + name, 30, 20);
      settings.entries << QString::fromLatin1(name);
    }
    settings.refresh = refresh;
    app.write("frn.ini", settings.bytes());
    open();
  }
  void open() {
    WindowServices services;
    services.prompt = &h.prompt;
    services.colourPicker = &h.picker;
    services.fileDialogs = &h.dialogs;
    services.clock = &h.clock;
    services.browser = &browser;
    h.window = std::make_unique<MainWindow>(services);
    w = h.window.get();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
  }
  // Selects the rows (the last one current) as a user's click would leave them.
  void select(const QList<int>& rows) {
    ImageList& list = w->imageList();
    list.setEnabled(false);
    UnSelect(list);
    for (int r : rows) list.setSelected(r, true);
    list.setCurrentIndex(rows.last());
    list.setEnabled(true);
  }
  QStringList recentCaptions() {
    auto* menu = control<RecentProjectsMenu>(*w, "mnuRecent");
    menu->fill();
    QStringList out;
    for (QAction* a : menu->actions())
      out << QFileInfo(a->data().toString()).fileName() + (a->isEnabled() ? "" : " (off)");
    return out;
  }
};

// Waits for the modal dialog that opens next, lets look read it, and closes it.
QString catchModal(const std::function<void()>& open, const std::function<void(QWidget*)>& look) {
  QString opened;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = QString::fromLatin1(modal->metaObject()->className());
      look(modal);
      static_cast<QDialog*>(modal)->reject();
    }
  });
  poll.start();
  open();
  return opened;
}

}  // namespace

class MainWindowKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void listKeys_data();
  void listKeys();
  void executeKeys_data();
  void executeKeys();
  void f5_RefreshesThePreview();
  void fileKeys_SaveAndRead();
  void recentProjects_OrderAndAFileGone();
  void menus_HaveAccessKeys();
  void quit_SavesAndCloses();
  void help_ShowsTheStepsAndTheVersion();
  void openInBrowser_OpensTheListPage();
};

void MainWindowKeysTest::listKeys_data() {
  QTest::addColumn<QString>("focus");  // the control that has the focus
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<QList<int>>("selected");
  QTest::addColumn<QString>("after");
  QTest::addColumn<QString>("header");  // Text2 after the key ("t", the cursor before it)
  const QString untouched = QStringLiteral("a.jpg b.jpg | c.jpg d.jpg");
  QTest::newRow("Delete in the list") << "lstImages" << QKeyCombination(Qt::Key_Delete)
                                      << QList<int>{3, 4} << "a.jpg b.jpg" << "t";
  QTest::newRow("Alt+Up in the list") << "lstImages" << (Qt::ALT | Qt::Key_Up) << QList<int>{3}
                                      << "a.jpg c.jpg | b.jpg d.jpg" << "t";
  QTest::newRow("Alt+Down in the list") << "lstImages" << (Qt::ALT | Qt::Key_Down)
                                        << QList<int>{1} << "a.jpg c.jpg | b.jpg d.jpg" << "t";
  // In a text field the keys edit the text: Delete takes the letter after the cursor.
  QTest::newRow("Delete in Header") << "Text2" << QKeyCombination(Qt::Key_Delete)
                                    << QList<int>{3} << untouched << "";
  QTest::newRow("Alt+Up in Header") << "Text2" << (Qt::ALT | Qt::Key_Up) << QList<int>{3}
                                    << untouched << "t";
  QTest::newRow("Delete in Free") << "cmbFree1" << QKeyCombination(Qt::Key_Delete)
                                  << QList<int>{3} << untouched << "t";
}

void MainWindowKeysTest::listKeys() {
  QFETCH(QString, focus);
  QFETCH(QKeyCombination, key);
  QFETCH(QList<int>, selected);
  QFETCH(QString, after);
  QFETCH(QString, header);
  KeysAlbum a;
  a.select(selected);
  QWidget* target = control<QWidget>(*a.w, focus.toLatin1());
  if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
  target->setFocus();
  QTRY_VERIFY(target->hasFocus());
  if (auto* edit = qobject_cast<QLineEdit*>(control<QWidget>(*a.w, "Text2"))) edit->setCursorPosition(0);
  QTest::keyClick(target, key.key(), key.keyboardModifiers());
  QCOMPARE(entriesOf(*a.w), after);
  QCOMPARE(control<QLineEdit>(*a.w, "Text2")->text(), header);
}

void MainWindowKeysTest::executeKeys_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<QString>("focus");
  QTest::newRow("Ctrl+Return in Header") << (Qt::CTRL | Qt::Key_Return) << "Text2";
  QTest::newRow("Ctrl+Enter of the keypad in the list")
      << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter) << "lstImages";
}

void MainWindowKeysTest::executeKeys() {
  QFETCH(QKeyCombination, key);
  QFETCH(QString, focus);
  KeysAlbum a;
  a.h.clock.times = {"09:00:00", "09:00:01"};
  QWidget* target = control<QWidget>(*a.w, focus.toLatin1());
  target->setFocus();
  QTest::keyClick(target, key.key(), key.keyboardModifiers());
  for (const char* page : {"a.html", "d.html", "t-index.html", "t-list.html"})
    QTRY_VERIFY2(QFile::exists(a.app.file(QStringLiteral("html/") + page)), page);
  QTRY_VERIFY(a.w->windowTitle().contains(QStringLiteral("始09:00:00停09:00:01")));
  // The field kept its text: the key was the command's, not an edit.
  QCOMPARE(control<QLineEdit>(*a.w, "Text2")->text(), QStringLiteral("t"));
}

void MainWindowKeysTest::f5_RefreshesThePreview() {
  KeysAlbum a;
  // The user clicks c.jpg (page 3), then goes to the header field.
  auto* list = control<ImageListView>(*a.w, "lstImages");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(3, 0)).center());
  QCOMPARE(a.w->imageList().currentIndex(), 3);
  control<QLineEdit>(*a.w, "Text2")->setFocus();
  QVERIFY(!QFile::exists(a.app.file("html/t-list.html")));
  QTest::keyClick(control<QLineEdit>(*a.w, "Text2"), Qt::Key_F5);
  QVERIFY(listPageSettled(*a.w));
  // As 「更新」: the list page written and shown at the current entry's page.
  QVERIFY(QFile::exists(a.app.file("html/t-list.html")));
  QCOMPARE(control<QLineEdit>(*a.w, "txtURL")->text(), a.app.file("html/t-list.html") + "#3");
  QTRY_COMPARE(control<BrowserPane>(*a.w, "wbThumbWin")->currentUrl().fileName(),
               QStringLiteral("t-list.html"));
}

void MainWindowKeysTest::fileKeys_SaveAndRead() {
  KeysAlbum a;
  QWidget* list = control<QWidget>(*a.w, "lstImages");
  list->setFocus();
  const QString project = a.app.file("html/trip.frn");
  a.h.dialogs.answers = {project};
  QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(a.h.dialogs.calls.size(), 1);
  QVERIFY(a.h.dialogs.calls[0].save);
  QVERIFY(QFile::exists(project));

  a.w->imageList().assign({});
  a.h.dialogs.answers = {project};
  QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(a.h.dialogs.calls.size(), 2);
  QVERIFY(!a.h.dialogs.calls[1].save);
  // The dialog starts at the file chosen last.
  QCOMPARE(a.h.dialogs.calls[1].startName, project);
  QCOMPARE(entriesOf(*a.w), QStringLiteral("a.jpg b.jpg | c.jpg d.jpg"));
  QCOMPARE(a.h.prompt.messages, QStringList());
}

void MainWindowKeysTest::recentProjects_OrderAndAFileGone() {
  KeysAlbum a;
  QCOMPARE(a.recentCaptions(), QStringList{" (off)"});  // "none yet", greyed
  // Saved, saved, read, dropped: the one used last comes first, each once.
  for (const char* name : {"one.frn", "two.frn"}) {
    a.h.dialogs.answers = {a.app.file(QString::fromLatin1(name))};
    control<QAction>(*a.w, "mnuSave")->trigger();
  }
  a.h.dialogs.answers = {a.app.file("one.frn")};
  control<QAction>(*a.w, "mnuRead")->trigger();
  SettingsText three;
  three.header = QStringLiteral("three");
  a.app.write("three.frn", three.bytes());
  QVERIFY(dropOn(control<QWidget>(*a.w, "Text2"), fileDrop({a.app.file("three.frn")})));
  // A name the read refuses, and a save that was not written, are not remembered.
  a.h.dialogs.answers = {a.app.file("notes.txt")};
  control<QAction>(*a.w, "mnuSave")->trigger();
  a.h.dialogs.answers = {a.app.file("notes.txt")};
  control<QAction>(*a.w, "mnuRead")->trigger();
  QCOMPARE(a.recentCaptions(), (QStringList{"three.frn", "one.frn", "two.frn"}));

  // A file gone is shown greyed; one that goes after the menu was filled is refused with a
  // message when chosen, and leaves the list.
  QFile::remove(a.app.file("two.frn"));
  QCOMPARE(a.recentCaptions(), (QStringList{"three.frn", "one.frn", "two.frn (off)"}));
  auto* menu = control<RecentProjectsMenu>(*a.w, "mnuRecent");
  QFile::remove(a.app.file("one.frn"));
  a.h.prompt.messages.clear();
  menu->actions().at(1)->trigger();
  QCOMPARE(a.h.prompt.messages.size(), 1);
  QVERIFY(a.h.prompt.messages[0].contains(a.app.file("one.frn")));
  QCOMPARE(a.recentCaptions(), (QStringList{"three.frn", "two.frn (off)"}));
  // One that is there but no project file any more (UTF-16 text): the read says why, and it
  // leaves the list too.
  a.h.dialogs.answers = {a.app.file("four.frn")};
  control<QAction>(*a.w, "mnuSave")->trigger();
  QCOMPARE(a.recentCaptions().value(0), QStringLiteral("four.frn"));
  a.app.write("four.frn", QByteArray("\xff\xfe=\0a\0", 6));
  a.h.prompt.messages.clear();
  menu->fill();
  menu->actions().at(0)->trigger();
  QCOMPARE(a.h.prompt.messages.size(), 1);
  QCOMPARE(a.recentCaptions(), (QStringList{"three.frn", "two.frn (off)"}));

  // Chosen, a project is read as the read command reads it; the list outlives the window.
  control<QLineEdit>(*a.w, "Text2")->setText(QStringLiteral("x"));
  menu->actions().at(0)->trigger();
  QCOMPARE(control<QLineEdit>(*a.w, "Text2")->text(), QStringLiteral("three"));
  QCOMPARE(a.h.dialogs.calls.size(), 6);  // no dialog for it
  a.h.close();
  a.open();
  QCOMPARE(a.recentCaptions(), (QStringList{"three.frn", "two.frn (off)"}));
  QCOMPARE(RecentProjects::read(a.app.file(recentProjectsFileName())).paths().value(0),
           a.app.file("three.frn"));
}

void MainWindowKeysTest::menus_HaveAccessKeys() {
  KeysAlbum a;
  QMenuBar* bar = a.w->menuBar();
  QStringList keys;
  QStringList designed;
  for (QAction* title : bar->actions()) {
    designed << withoutAccessKey(title->text());
    keys << QKeySequence::mnemonic(title->text()).toString();
  }
  // The designed titles stay, in their order; 編集 stands where desktop programs have it, the
  // other added menus after them.
  QCOMPARE(designed.mid(0, 4), (QStringList{"ファイル", "編集", "設定", "ツール"}));
  QCOMPARE(designed.last(), QStringLiteral("ヘルプ"));
  for (const QString& k : keys) QVERIFY2(!k.isEmpty() && keys.count(k) == 1, qPrintable(keys.join(u',')));
  // Each menu's items have access keys of their own.
  for (QAction* title : bar->actions()) {
    if (!title->menu()) continue;
    QStringList inMenu;
    for (QAction* item : title->menu()->actions())
      if (!item->isSeparator()) inMenu << QKeySequence::mnemonic(item->text()).toString();
    for (const QString& k : inMenu)
      QVERIFY2(!k.isEmpty() && inMenu.count(k) == 1, qPrintable(title->text() + ": " + inMenu.join(u',')));
  }
  QCOMPARE(control<QAction>(*a.w, "mnuRead")->shortcut(), QKeySequence(QKeySequence::Open));
  QCOMPARE(control<QAction>(*a.w, "mnuSave")->shortcut(), QKeySequence(QKeySequence::Save));
}

void MainWindowKeysTest::quit_SavesAndCloses() {
  KeysAlbum a;
  control<QLineEdit>(*a.w, "Text2")->setText(QStringLiteral("旅"));
  control<QAction>(*a.w, "mnuQuit")->trigger();
  QVERIFY(!a.w->isVisible());
  QVERIFY(cp932Lines(a.app.read("frn.ini")).contains(QStringLiteral("FileHeader=旅")));
}

void MainWindowKeysTest::help_ShowsTheStepsAndTheVersion() {
  KeysAlbum a;
  QString text;
  const QString opened = catchModal([&] { control<QAction>(*a.w, "mnuHowTo")->trigger(); },
                                    [&](QWidget* dialog) {
                                      text = dialog->findChild<QTextBrowser*>()->toPlainText();
                                    });
  QCOMPARE(opened, QStringLiteral("HelpDialog"));
  // The output folder comes before the pictures: pictures dropped first have nowhere to go.
  const qsizetype folder = text.indexOf(QStringLiteral("File Path"));
  const qsizetype pictures = text.indexOf(QStringLiteral("Images"));
  const qsizetype run = text.indexOf(QStringLiteral("「実行」を押します"));
  QVERIFY2(folder >= 0 && folder < pictures && pictures < run, qPrintable(text));
  for (const char* key : {"Ctrl+S", "Ctrl+O", "Ctrl+Enter", "F5", "Delete", "Alt+↑"})
    QVERIFY2(text.contains(QString::fromUtf8(key)), key);

  control<QAction>(*a.w, "mnuVersion")->trigger();
  QCOMPARE(a.h.prompt.messages.size(), 1);
  QVERIFY2(a.h.prompt.messages[0].contains(QStringLiteral("Fernlightpage 0.4.1")),
           qPrintable(a.h.prompt.messages[0]));
}

void MainWindowKeysTest::openInBrowser_OpensTheListPage() {
  KeysAlbum a;
  QAction* open = control<QAction>(*a.w, "mnuOpenInBrowser");
  // No list page yet: nothing to open, and the user learns how to make one.
  open->trigger();
  QCOMPARE(a.browser.opened, QList<QUrl>{});
  QCOMPARE(a.h.prompt.messages.size(), 1);
  QVERIFY(a.h.prompt.messages[0].contains(a.app.file("html/t-list.html")));

  QTest::keyClick(control<QWidget>(*a.w, "lstImages"), Qt::Key_F5);
  QVERIFY(listPageSettled(*a.w));
  open->trigger();
  QCOMPARE(a.browser.opened, QList<QUrl>{QUrl::fromLocalFile(a.app.file("html/t-list.html"))});
  QCOMPARE(a.h.prompt.messages.size(), 1);
  // A desktop without a browser: said so.
  a.browser.works = false;
  open->trigger();
  QCOMPARE(a.h.prompt.messages.size(), 2);
  QVERIFY(a.h.prompt.messages[1].contains(QStringLiteral("ブラウザ")));
}

FERN_OFFSCREEN_TEST_MAIN(MainWindowKeysTest)
#include "main_window_keys_test.moc"
