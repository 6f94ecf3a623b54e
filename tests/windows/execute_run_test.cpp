// "実行" off the window's thread: the window answers while the pages are written, キャンセル
// stops the run between two pages, and the pages are the bytes of a run on the calling thread.
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>

#include "main_window_support.h"
#include "offscreen_test_main.h"
#include "platform/fault_hook.h"

using namespace album;

namespace {

// The fake prompt, noting whether every question came on the window's thread.
class ThreadNotingPrompt : public FakePrompt {
 public:
  bool askYesNo(const QString& text) override {
    allOnWindowsThread = allOnWindowsThread && QThread::currentThread() == qApp->thread();
    return FakePrompt::askYesNo(text);
  }
  void showMessage(const QString& text) override {
    allOnWindowsThread = allOnWindowsThread && QThread::currentThread() == qApp->thread();
    FakePrompt::showMessage(text);
  }
  bool allOnWindowsThread = true;
};

// An album of pictures p0.jpg … in html/ with header "t", the preview refresh off so that only
// the run writes pages, and the shipped templates.
struct ExecuteAlbum {
  AppFolder app;
  ThreadNotingPrompt prompt;
  FixedClock clock;
  std::unique_ptr<MainWindow> w;

  explicit ExecuteAlbum(const QStringList& entries) {
    app.mkdir("html");
    app.copyTemplates();
    SettingsText settings;
    settings.filePath = app.file("html");
    settings.header = QStringLiteral("t");
    settings.entries = entries;
    settings.thumbnailCount = QStringLiteral("3");
    settings.refresh = QStringLiteral("0");
    app.write("frn.ini", settings.bytes());
    WindowServices services;
    services.prompt = &prompt;
    services.clock = &clock;
    w = std::make_unique<MainWindow>(services);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  }
  // Every file of the output folder with its bytes.
  std::map<QString, QByteArray> output() const {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(app.file("html")).entryList(QDir::Files))
      files[name] = app.read("html/" + name);
    return files;
  }
  void execute() { QTest::mouseClick(control<QPushButton>(*w, "cmdExecute"), Qt::LeftButton); }
};

QStringList pictures(int count) {
  QStringList entries;
  for (int i = 0; i < count; ++i) entries << QStringLiteral("p%1.jpg/写真 %1").arg(i);
  return entries;
}

}  // namespace

class ExecuteRunTest : public QObject {
  Q_OBJECT

 private slots:
  void answersWhileRunningAndCancelsBetweenPages();
  void writesThePagesOfARunOnTheCallingThread();
  void asksTheOverwriteQuestionOnTheWindowsThread();
};

void ExecuteRunTest::answersWhileRunningAndCancelsBetweenPages() {
  // Pages are written in the order p1 … p6, p0, p7. The writing of p3.html waits until the
  // window's thread has handled a click on the dialog's キャンセル, which it can only do while
  // the run goes on elsewhere.
  ExecuteAlbum a(pictures(8));
  MainWindow& w = *a.w;
  w.settings().SaveFlag = QStringLiteral("1");
  a.clock.times = {"21:04:10", "21:04:12"};
  QSemaphore clicked;
  bool returned = false;
  bool clickedWhileRunning = false;
  QString progressShown;
  setFaultHook([&](FileOp op, const QString& path) {
    if (op != FileOp::Create || !path.endsWith(QStringLiteral("/p3.html"))) return false;
    QMetaObject::invokeMethod(
        &w,
        [&] {
          auto* dialog = w.findChild<QProgressDialog*>();
          clickedWhileRunning = dialog && dialog->isVisible() && !returned;
          if (!dialog) return;
          progressShown = QStringLiteral("%1/%2").arg(dialog->value()).arg(dialog->maximum());
          QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
          clicked.release();
        },
        Qt::QueuedConnection);
    // Bounded, so that a run held on the window's thread fails the test instead of hanging it.
    clicked.tryAcquire(1, 30000);
    return false;
  });
  a.execute();
  returned = true;
  setFaultHook({});
  QVERIFY(clickedWhileRunning);
  // p1 and p2 were written before the progress went out (one of them may still be on its way).
  QVERIFY2(progressShown.endsWith(u"/10"), qPrintable(progressShown));
  QStringList left;
  for (const auto& [name, bytes] : a.output()) left << name;
  QCOMPARE(left, (QStringList{"p1.html", "p2.html", "p3.html"}));
  QCOMPARE(a.prompt.questions, QStringList());
  QCOMPARE(a.prompt.messages.size(), 1);
  QVERIFY2(a.prompt.messages[0].contains(QStringLiteral("キャンセル")) &&
               a.prompt.messages[0].contains(QStringLiteral("3 / 8")),
           qPrintable(a.prompt.messages[0]));
  QCOMPARE(w.windowTitle(),
           QStringLiteral("Fernlightpage0.4.1…始21:04:10停21:04:12 tt1-デフォルト"));
  QVERIFY(!w.findChild<QProgressDialog*>());
  QVERIFY(a.prompt.allOnWindowsThread);
}

void ExecuteRunTest::writesThePagesOfARunOnTheCallingThread() {
  // Comments, a dummy, a spacer and an unfinished last row: the run off the window's thread
  // writes what the run on the calling thread writes, byte for byte, and completes the row.
  QStringList entries = pictures(700);
  entries.insert(5, ImageList::kDummy);
  entries.insert(9, QStringLiteral("spacer.gif"));
  ExecuteAlbum a(entries);
  MainWindow& w = *a.w;
  ImageList copy;
  copy.assign(w.imageList().entries());
  FakePrompt prompt;
  FixedClock clock;
  const RunReport reference = runGeneration(a.app.path(), w.settings(), w.collectFields(), copy,
                                            prompt, clock, nullptr, w.windowTitle());
  QVERIFY(reference.complete());
  const std::map<QString, QByteArray> expected = a.output();
  QCOMPARE(int(expected.size()), 700 + 2);
  QVERIFY(QDir(a.app.file("html")).removeRecursively());
  a.app.mkdir("html");

  a.execute();
  QCOMPARE(a.prompt.messages, QStringList());
  QVERIFY(a.output() == expected);
  QCOMPARE(w.imageList().entries(), copy.entries());
}

void ExecuteRunTest::asksTheOverwriteQuestionOnTheWindowsThread() {
  ExecuteAlbum a(pictures(4));
  MainWindow& w = *a.w;
  w.settings().SaveFlag = QStringLiteral("1");
  a.app.write("html/t.frn", "older project");
  a.prompt.answer(true);
  a.execute();
  QCOMPARE(a.prompt.questions, QStringList{kOverwriteQuestion});
  QVERIFY(a.prompt.allOnWindowsThread);
  QVERIFY(a.app.read("html/t.frn") != "older project");
}

FERN_OFFSCREEN_TEST_MAIN(ExecuteRunTest)
#include "execute_run_test.moc"
