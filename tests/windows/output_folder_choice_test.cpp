// The output folder chosen by dialog: 「出力フォルダを選ぶ…」 in 「ファイル」 and a double click on
// 「File Path」 set the folder as a drop of it does; pictures dropped before there is an output
// folder offer the same dialog first, and are copied once a folder is chosen.
#include <QMenu>
#include <QPlainTextEdit>

#include "imagelist/list_commands.h"
#include "main_window_support.h"
#include "offscreen_test_main.h"

using namespace album;

namespace {

enum class Open { Menu, DoubleClick };

QPlainTextEdit* folderField(MainWindow& w) { return control<QPlainTextEdit>(w, "txtFilePath"); }

void openChooser(MainWindow& w, Open how) {
  if (how == Open::Menu) {
    // The command stands first in 「ファイル」.
    auto* menu = control<QMenu>(w, "mnuFile");
    QCOMPARE(menu->actions().value(0), control<QAction>(w, "mnuOutputFolder"));
    menu->actions().value(0)->trigger();
  } else {
    QTest::mouseDClick(folderField(w)->viewport(), Qt::LeftButton);
  }
}

}  // namespace

Q_DECLARE_METATYPE(Open)

class OutputFolderChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void chooseOutputFolder_data();
  void chooseOutputFolder();
  void pictureDropWithoutOutputFolder_data();
  void pictureDropWithoutOutputFolder();
};

void OutputFolderChoiceTest::chooseOutputFolder_data() {
  QTest::addColumn<Open>("how");
  QTest::addColumn<QString>("before");  // the field at start-up, relative to the application folder
  QTest::addColumn<QString>("answer");  // the dialog's answer, ditto; null: cancelled
  QTest::addColumn<QString>("start");   // where the dialog opened, ditto ("" the folder itself)
  QTest::addColumn<QString>("after");   // the field afterwards, ditto; "" empty
  for (const auto& [how, name] : {std::pair{Open::Menu, "menu"}, {Open::DoubleClick, "double click"}}) {
    const QString n = QString::fromLatin1(name);
    QTest::newRow(qPrintable(n + ": chosen, its trailing / dropped"))
        << how << "old" << "album/html/" << "old" << "album/html";
    QTest::newRow(qPrintable(n + ": cancelled")) << how << "old" << QString() << "old" << "old";
    QTest::newRow(qPrintable(n + ": none yet, opens in the application folder"))
        << how << "" << "album/html" << "" << "album/html";
    QTest::newRow(qPrintable(n + ": one that is gone, opens in the application folder"))
        << how << "gone" << "album/html" << "" << "album/html";
  }
}

void OutputFolderChoiceTest::chooseOutputFolder() {
  QFETCH(Open, how);
  QFETCH(QString, before);
  QFETCH(QString, answer);
  QFETCH(QString, start);
  QFETCH(QString, after);
  AppFolder app;
  app.mkdir("old");
  app.mkdir("album/html");
  SettingsText settings;
  settings.header = QStringLiteral("t");
  settings.filePath = before.isEmpty() ? QString() : app.file(before);
  app.write("frn.ini", settings.bytes());

  WindowHarness h;
  if (!answer.isNull()) h.folders.answers << app.file(answer);
  MainWindow& w = h.open();
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  openChooser(w, how);

  QCOMPARE(h.folders.calls.size(), 1);
  QCOMPARE(h.folders.calls[0].startFolder, start.isEmpty() ? app.path() : app.file(start));
  QCOMPARE(folderField(w)->toPlainText(), after.isEmpty() ? QString() : app.file(after));
  // A folder chosen refreshes the preview as its drop does: the list page is written there.
  QVERIFY(listPageSettled(w));
  QCOMPARE(QFile::exists(app.file("album/html/t-list.html")), !answer.isNull());
  QVERIFY(h.prompt.messages.isEmpty());

  // Keys still leave the field as it is.
  folderField(w)->setFocus();
  QTest::keyClicks(folderField(w), "abc");
  QTest::keyClick(folderField(w), Qt::Key_Backspace);
  QCOMPARE(folderField(w)->toPlainText(), after.isEmpty() ? QString() : app.file(after));
}

void OutputFolderChoiceTest::pictureDropWithoutOutputFolder_data() {
  QTest::addColumn<QString>("field");   // the field at start-up
  QTest::addColumn<bool>("yes");        // the answer to the offer
  QTest::addColumn<QString>("answer");  // the dialog's, relative to the application folder; null: cancelled
  QTest::addColumn<bool>("copied");
  // What the field says after a file was dropped on it names no folder either.
  for (const QString& field : {QString(), kNoSuchFolder}) {
    const QString f = field.isEmpty() ? QStringLiteral("empty") : QStringLiteral("no such folder");
    QTest::newRow(qPrintable(f + ", folder chosen: copied")) << field << true << "album/html" << true;
    QTest::newRow(qPrintable(f + ", offer declined: names only")) << field << false << QString() << false;
    QTest::newRow(qPrintable(f + ", dialog cancelled: names only")) << field << true << QString() << false;
  }
}

void OutputFolderChoiceTest::pictureDropWithoutOutputFolder() {
  QFETCH(QString, field);
  QFETCH(bool, yes);
  QFETCH(QString, answer);
  QFETCH(bool, copied);
  AppFolder app;
  app.mkdir("album/html");
  app.picture("camera/a.jpg", 30, 20);
  app.picture("camera/b.jpg", 20, 30, Qt::blue);
  SettingsText settings;
  settings.header = QStringLiteral("t");
  settings.filePath = field;
  app.write("frn.ini", settings.bytes());

  WindowHarness h;
  h.prompt.answer(yes);
  if (!answer.isNull()) h.folders.answers << app.file(answer);
  MainWindow& w = h.open();
  QVERIFY(dropOn(control<ImageListView>(w, "lstImages")->viewport(),
                 fileDrop({app.file("camera/a.jpg"), app.file("camera/b.jpg")})));

  // One offer, and the dialog only when it was taken.
  QCOMPARE(h.prompt.questions.size(), 1);
  QVERIFY2(h.prompt.questions[0].contains(QStringLiteral("出力フォルダをいま選びますか")),
           qPrintable(h.prompt.questions[0]));
  QCOMPARE(h.folders.calls.size(), yes ? 1 : 0);
  QCOMPARE(entriesOf(w), QStringLiteral("a.jpg b.jpg"));
  for (const char* name : {"a.jpg", "b.jpg"})
    QCOMPARE(app.read(QStringLiteral("album/images/") + name),
             copied ? app.read(QStringLiteral("camera/") + name) : QByteArray());
  QVERIFY(!QFile::exists(app.file("images")));
  if (copied) {
    QCOMPARE(folderField(w)->toPlainText(), app.file("album/html"));
    QCOMPARE(h.prompt.messages, QStringList());
  } else {
    // Not copied: the message says why and what to do next.
    QCOMPARE(h.prompt.messages.size(), 1);
    const QString message = h.prompt.messages[0];
    for (const QString& part : {QStringLiteral("出力フォルダが指定されていないため"),
                                QStringLiteral("「ファイル」→「出力フォルダを選ぶ…」"),
                                QStringLiteral("もう一度一覧にドロップしてください")})
      QVERIFY2(message.contains(part), qPrintable(message));
  }
}

FERN_OFFSCREEN_TEST_MAIN(OutputFolderChoiceTest)
#include "output_folder_choice_test.moc"
