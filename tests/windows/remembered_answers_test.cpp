// The questions a project remembers the answer to: the message box that carries a check box and
// buttons of its own, the run's overwrite question after its box was ticked, and the question
// about originals that carry a place, answered at 実行 or after the thumbnails, which the pages,
// the settings file and the publish dialog then follow.
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include "main_window_support.h"
#include "offscreen_test_main.h"
#include "settings/originals_option.h"
#include "settings/run_project_save.h"
#include "support/exiftool.h"

using namespace album;

namespace {

// Runs act on the modal box that opens next, once it is shown.
void onNextBox(std::function<void(QMessageBox&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*box);
  });
  timer->start();
}

// The album of the tests: output folder html/, header "t", the project saved at each 実行, and
// one picture that tells where it was taken.
struct PlacedAlbum {
  AppFolder app;
  WindowHarness h;
  MainWindow* w = nullptr;

  PlacedAlbum() {
    app.mkdir("html");
    app.picture("images/gps.jpg", 30, 20);
    QVERIFY(exiftool::write(app.file("images/gps.jpg"),
                            {"-GPSLatitude=35.6", "-GPSLatitudeRef=N"}));
    app.picture("images/b.jpg", 30, 20);
    SettingsText settings;
    settings.filePath = app.file("html");
    settings.header = QStringLiteral("t");
    settings.entries = {"gps.jpg", "b.jpg"};
    settings.saveFlag = QStringLiteral("1");
    app.write("frn.ini", settings.bytes());
    w = &h.open();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
  }
  void execute() { QTest::mouseClick(control<QPushButton>(*w, "cmdExecute"), Qt::LeftButton); }
  bool pageLinksOriginal() const {
    return app.read("html/gps.html").contains("images/gps.jpg");
  }
};

}  // namespace

class RememberedAnswersTest : public QObject {
  Q_OBJECT

 private slots:
  void messageBox_ButtonsAndCheckBox_data();
  void messageBox_ButtonsAndCheckBox();
  void execute_OverwriteQuestionStopsOnceTicked();
  void placeAnswer_data();
  void placeAnswer();
};

void RememberedAnswersTest::messageBox_ButtonsAndCheckBox_data() {
  QTest::addColumn<int>("click");  // -1: Esc
  QTest::addColumn<bool>("tick");
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("checked");
  QTest::newRow("first, ticked") << 0 << true << 0 << true;
  QTest::newRow("second, not ticked") << 1 << false << 1 << false;
  QTest::newRow("Esc chooses the last") << -1 << true << 2 << true;
}

void RememberedAnswersTest::messageBox_ButtonsAndCheckBox() {
  QFETCH(int, click);
  QFETCH(bool, tick);
  QFETCH(int, button);
  QFETCH(bool, checked);
  QWidget parent;
  MessageBoxPrompt prompt(&parent);
  QStringList captions;
  QString checkText;
  onNextBox([&](QMessageBox& box) {
    for (QAbstractButton* b : box.buttons()) captions << b->text();
    checkText = box.checkBox() ? box.checkBox()->text() : QString();
    if (tick) box.checkBox()->setChecked(true);
    if (click < 0)
      QTest::keyClick(&box, Qt::Key_Escape);
    else
      box.buttons().at(click)->click();
  });
  const Prompt::Answer answer = prompt.ask({QStringLiteral("どれにしますか？"),
                                            {QStringLiteral("一"), QStringLiteral("二"),
                                             QStringLiteral("三")},
                                            QStringLiteral("覚えておく")});
  QCOMPARE(answer.button, button);
  QCOMPARE(answer.checked, checked);
  QCOMPARE(captions.size(), 3);
  for (const QString& c : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
    QVERIFY(captions.contains(c));
  QCOMPARE(checkText, QStringLiteral("覚えておく"));
}

void RememberedAnswersTest::execute_OverwriteQuestionStopsOnceTicked() {
  PlacedAlbum a;
  a.w->settings().answers.places = PlaceAnswer::AsTaken;  // only the overwrite question here
  a.execute();
  QVERIFY(a.h.prompt.asked.isEmpty());  // the project file is new
  a.h.prompt.choose(0, true);
  a.execute();
  QCOMPARE(a.h.prompt.asked.size(), 1);
  QCOMPARE(a.h.prompt.asked[0].text, kOverwriteQuestion);
  QCOMPARE(a.h.prompt.asked[0].checkText, kDontAskAgainText);
  a.execute();
  QCOMPARE(a.h.prompt.asked.size(), 1);
  QCOMPARE(a.h.prompt.unusedAnswers(), size_t(0));
  QVERIFY(cp932Lines(a.app.read("html/t.frn")).contains(QStringLiteral("ReplaceCheck=0")));
  // Kept with the window's state too, and read back with it.
  a.h.close();
  QVERIFY(cp932Lines(a.app.read("frn.ini")).contains(QStringLiteral("ReplaceCheck=0")));
  WindowHarness again;
  again.open();
  QVERIFY(!again->settings().answers.askBeforeReplacing);
}

void RememberedAnswersTest::placeAnswer_data() {
  QTest::addColumn<bool>("atThumbnails");  // answered after the thumbnails, else at 実行
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("linked");
  QTest::addColumn<int>("publishOriginals");  // the publish dialog's choice (OriginalsSent)
  for (const bool thumbs : {false, true}) {
    const char* where = thumbs ? "thumbnails, " : "execute, ";
    QTest::newRow(qPrintable(where + QStringLiteral("clean"))) << thumbs << 0 << true << 0;
    QTest::newRow(qPrintable(where + QStringLiteral("none"))) << thumbs << 1 << false << 2;
    QTest::newRow(qPrintable(where + QStringLiteral("as taken"))) << thumbs << 2 << true << 1;
  }
}

void RememberedAnswersTest::placeAnswer() {
  QFETCH(bool, atThumbnails);
  QFETCH(int, button);
  QFETCH(bool, linked);
  QFETCH(int, publishOriginals);
  PlacedAlbum a;
  a.w->settings().answers.askBeforeReplacing = false;  // only the place question here
  a.h.prompt.choose(button);
  if (atThumbnails) {
    control<QAction>(*a.w, "mnuMakeThumbnails")->trigger();
    QCOMPARE(a.h.prompt.messages.size(), 1);  // the thumbnails' report, without the warning
    QVERIFY(!a.h.prompt.messages[0].contains(QStringLiteral("位置情報")));
  }
  a.execute();
  QCOMPARE(a.h.prompt.asked.size(), 1);
  QVERIFY(a.h.prompt.asked[0].text.startsWith(
      QStringLiteral("位置情報 (撮影場所) を含む元の写真が 1 枚あります: gps.jpg")));
  QCOMPARE(a.h.prompt.asked[0].buttons, album::placeQuestion({"gps.jpg"}).buttons);
  QCOMPARE(a.pageLinksOriginal(), linked);

  // Neither the thumbnails nor the next run ask again; the publish follows the answer.
  control<QAction>(*a.w, "mnuMakeThumbnails")->trigger();
  a.execute();
  QCOMPARE(a.h.prompt.asked.size(), 1);
  QCOMPARE(a.pageLinksOriginal(), linked);
  int shown = -1;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    shown = control<QComboBox>(*dialog, "cmbOriginals")->currentIndex();
    static_cast<QDialog*>(dialog)->reject();
  });
  control<QAction>(*a.w, "mnuPublish")->trigger();
  QCOMPARE(shown, publishOriginals);
}

FERN_OFFSCREEN_TEST_MAIN(RememberedAnswersTest)
#include "remembered_answers_test.moc"
