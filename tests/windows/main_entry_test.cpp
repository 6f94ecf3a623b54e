// The program's entry: without a display it says so instead of aborting; with one (offscreen
// here) it starts the window, also as root without the web engine's sandbox variable set.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>
#include <csignal>

#include "offscreen_test_main.h"

namespace {

// The program is looked for beside the test's own executable, so the build has to put both into
// one directory.
QString binary() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/fernlightpage");
}

// Starts from the test's own environment, so search paths and the like still reach the program.
// Names that are not set are simply passed over.
QProcessEnvironment environmentWithout(const QStringList& names) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& name : names) env.remove(name);
  return env;
}

}  // namespace

class MainEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void noDisplay_SaysSoAndExits();
  void noDisplay_HeadlessCommandsStillRun();
  void headlessCommands_LoadNoWindowLibrary_data();
  void headlessCommands_LoadNoWindowLibrary();
  void display_StartsTheWindow();
  void toolkitOptions_ReachTheWindow_data();
  void toolkitOptions_ReachTheWindow();
  void refusals_ExitTwoWithAJapaneseReason_data();
  void refusals_ExitTwoWithAJapaneseReason();
};

void MainEntryTest::noDisplay_SaysSoAndExits() {
  QTemporaryDir folder;
  QProcess p;
  p.setWorkingDirectory(folder.path());
  // Each of the three variables could supply a display or name a platform, so all of them have to
  // go.
  p.setProcessEnvironment(environmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}));
  p.start(binary(), {});
  QVERIFY(p.waitForFinished(30000));
  // Tells an orderly exit from an abort, which is how the toolkit itself ends a program that finds
  // no platform. The status is 1 here, while refused command lines give 2.
  QCOMPARE(p.exitStatus(), QProcess::NormalExit);
  QCOMPARE(p.exitCode(), 1);
  const QString err = QString::fromUtf8(p.readAllStandardError());
  QVERIFY2(err.contains(QStringLiteral("DISPLAY")) && err.contains(QStringLiteral("xvfb-run")),
           qPrintable(err));
  // Nothing of the start-up ran.
  QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("frn.ini"))));
}

// The same bare environment as in the test before, yet --help must succeed: the display check may
// not come ahead of commands that need no window.
void MainEntryTest::noDisplay_HeadlessCommandsStillRun() {
  QProcess p;
  p.setProcessEnvironment(environmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}));
  p.start(binary(), {QStringLiteral("--help")});
  QVERIFY(p.waitForFinished(30000));
  QCOMPARE(p.exitCode(), 0);
  QVERIFY(p.readAllStandardOutput().contains("--generate"));
}

void MainEntryTest::headlessCommands_LoadNoWindowLibrary_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::newRow("--help") << QStringList{"--help"} << 0;
  QTest::newRow("--version") << QStringList{"--version"} << 0;
  // The project file does not exist in the fresh folder, so the command ends with 2. That is
  // enough here, as the libraries loaded on the way are what is looked at.
  QTest::newRow("--generate") << QStringList{"--generate", "missing.frn"} << 2;
  QTest::newRow("--thumbnails") << QStringList{"--thumbnails", "missing.frn"} << 2;
  QTest::newRow("bad command line") << QStringList{"--bogus"} << 2;
}

// A script's command starts without the window's libraries (the loader lists what it loads).
void MainEntryTest::headlessCommands_LoadNoWindowLibrary() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QTemporaryDir folder;
  QProcess p;
  p.setWorkingDirectory(folder.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Makes the glibc loader report the files it handles on standard error, where they mix with the
  // program's own messages.
  env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
  p.setProcessEnvironment(env);
  p.start(binary(), arguments);
  QVERIFY(p.waitForFinished(30000));
  QCOMPARE(p.exitCode(), exitCode);
  const QString loaded = QString::fromUtf8(p.readAllStandardError());
  // Guards the checks below: with an empty listing they would pass without proving anything.
  QVERIFY2(loaded.contains(QStringLiteral("libQt6Core")), "the loader listed nothing");
  // These are matched as beginnings of names, so libQt6WebEngine also covers libQt6WebEngineCore
  // and its siblings.
  for (const char* library : {"libQt6Widgets", "libQt6WebEngine", "libQt6Quick"})
    QVERIFY2(!loaded.contains(QLatin1String(library)), library);
}

namespace {

// Whether the web engine has started its helper processes for the program: it does so once it
// got past its check of the sandbox, which ends a process run as root that keeps it on.
bool webEngineHelpersStarted(qint64 pid) {
  const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
  for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile children(tasks + u'/' + task + QStringLiteral("/children"));
    if (!children.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& child : children.readAll().split(' ')) {
      QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(child.trimmed())));
      if (!child.trimmed().isEmpty() && command.open(QIODevice::ReadOnly) &&
          command.readAll().contains("QtWebEngineProcess"))
        return true;
    }
  }
  return false;
}

// Starts the program and checks that the window comes up and stays.
void startsTheWindow(const QProcessEnvironment& env, const QStringList& arguments) {
  QTemporaryDir folder;
  QProcess p;
  p.setWorkingDirectory(folder.path());
  p.setProcessEnvironment(env);
  p.start(binary(), arguments);
  QVERIFY(p.waitForStarted(30000));
  // The start-up creates the settings file once the window (and its browser pane) exist.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("frn.ini"))), 30000);
  QTRY_VERIFY_WITH_TIMEOUT(webEngineHelpersStarted(p.processId()) ||
                               p.state() != QProcess::Running,
                           30000);
  // Still there a second later, and ended by the signal sent then, not by one of its own.
  QVERIFY2(!p.waitForFinished(1000), p.readAllStandardError().constData());
  p.terminate();
  QVERIFY(p.waitForFinished(30000));
  QCOMPARE(p.exitStatus(), QProcess::CrashExit);
  QCOMPARE(p.exitCode(), SIGTERM);
}

}  // namespace

void MainEntryTest::display_StartsTheWindow() {
  // Taken out so that a value set for the test run cannot reach the program and hide a start that
  // depends on it.
  QProcessEnvironment env = environmentWithout({"QTWEBENGINE_DISABLE_SANDBOX"});
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  startsTheWindow(env, {});
}

void MainEntryTest::toolkitOptions_ReachTheWindow_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
  QTest::newRow("--platform and -style")
      << QStringList{"--platform", "offscreen", "-style", "Fusion"};
}

// Without a display in the environment, the platform named on the command line is the display.
void MainEntryTest::toolkitOptions_ReachTheWindow() {
  QFETCH(QStringList, arguments);
  // With the three variables gone, the window can come up only if the platform argument is
  // honoured.
  startsTheWindow(environmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}), arguments);
}

void MainEntryTest::refusals_ExitTwoWithAJapaneseReason_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("reason");
  QTest::newRow("unusable platform") << QStringList{"-platform", "bogus"}
                                     << QStringLiteral("プラットフォーム「bogus」を使えません");
  QTest::newRow("unknown option") << QStringList{"--bogus"}
                                  << QStringLiteral("知らないオプションです: --bogus");
  QTest::newRow("unknown single-dash option")
      << QStringList{"-x=1"} << QStringLiteral("知らないオプションです: -x");
  // Here the argument is absent altogether; the row with an empty string further down passes one
  // that is present but empty, and expects a different reason.
  QTest::newRow("value missing") << QStringList{"--generate"}
                                 << QStringLiteral("--generate のあとに値がありません");
  QTest::newRow("stray argument") << QStringList{"a.frn"}
                                  << QStringLiteral("余分な引数です: a.frn");
  QTest::newRow("toolkit option with a command")
      << QStringList{"--generate", "a.frn", "-style", "Fusion"}
      << QStringLiteral("ツールキットのオプションはウィンドウを開くときだけ");
  QTest::newRow("options that do not go together")
      << QStringList{"--help", "--version"} << QStringLiteral("一緒には使えません");
  QTest::newRow("no project file name")
      << QStringList{"--generate", ""} << QStringLiteral("プロジェクトファイルの名前がありません");
  // A picture given a project file's name is no project file.
  QTest::newRow("--generate on a picture")
      << QStringList{"--generate", "pic.frn"}
      << QStringLiteral("pic.frn: プロジェクトファイルとして読み込めません");
  QTest::newRow("--thumbnails on a picture")
      << QStringList{"--thumbnails", "pic.frn"}
      << QStringLiteral("pic.frn: プロジェクトファイルとして読み込めません");
}

// Whatever the locale, a command line the program cannot follow ends with status 2 and one
// reason in Japanese, not with the toolkit's abort or the parser's English.
void MainEntryTest::refusals_ExitTwoWithAJapaneseReason() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, reason);
  QTemporaryDir folder;
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  // The format is given explicitly because the .frn ending names no picture format. The file is
  // made for all rows, so the folder check at the end is the same for each.
  QVERIFY(picture.save(folder.filePath(QStringLiteral("pic.frn")), "JPEG"));
  QProcess p;
  p.setWorkingDirectory(folder.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  // LC_ALL outranks LANG, so leaving it in place would cancel the C locale set above.
  env.remove(QStringLiteral("LC_ALL"));
  p.setProcessEnvironment(env);
  p.start(binary(), arguments);
  QVERIFY(p.waitForFinished(60000));
  QCOMPARE(p.exitStatus(), QProcess::NormalExit);
  QCOMPARE(p.exitCode(), 2);
  const QString err = QString::fromUtf8(p.readAllStandardError());
  QVERIFY2(err.contains(reason), qPrintable(err));
  // Phrases from the toolkit's command-line parser and its start-up failure message; finding one
  // means its text slipped through beside the Japanese reason.
  for (const char* english : {"Usage:", "Unknown option", "Missing value", "This application"})
    QVERIFY2(!err.contains(QLatin1String(english)), qPrintable(err));
  // A refused command leaves nothing behind: no settings file and no output, just the picture put
  // there above.
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"pic.frn"});
}

FERN_OFFSCREEN_TEST_MAIN(MainEntryTest)
#include "main_entry_test.moc"
