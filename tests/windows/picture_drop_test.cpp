// Pictures dropped on 「Images」 from a camera's folder: copied into the album's images folder off
// the window's thread, and a namesake with other bytes is added under a free name or left out as
// the user answers; the picture already there is never written over. The preview's refresh that
// follows the drop completes the last row with a dummy ("D").
#include <QtTest>

#include "imagelist/picture_import.h"
#include "main_window_support.h"
#include "offscreen_test_main.h"
#include "support/sample_clips.h"

using namespace album;

class PictureDropTest : public QObject {
  Q_OBJECT

 private slots:
  void namesakeAnsweredBothWays_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("entries");
    QTest::newRow("Yes: under a free name") << true << "old.jpg DSC0001.JPG | DSC0001 (2).JPG 旅 😀 #%.jpg";
    QTest::newRow("No: left out") << false << "old.jpg DSC0001.JPG | 旅 😀 #%.jpg D";
  }

  void namesakeAnsweredBothWays() {
    QFETCH(bool, yes);
    QFETCH(QString, entries);
    AppFolder app;
    app.mkdir(QStringLiteral("album/html"));
    app.picture(QStringLiteral("album/images/old.jpg"), 30, 20);
    app.picture(QStringLiteral("album/images/DSC0001.JPG"), 30, 20, Qt::red);
    app.picture(QStringLiteral("camera/DSC0001.JPG"), 30, 20, Qt::blue);
    app.picture(QStringLiteral("camera/旅 😀 #%.jpg"), 20, 30, Qt::green);
    const QByteArray before = app.read(QStringLiteral("album/images/DSC0001.JPG"));
    SettingsText settings;
    settings.filePath = app.file(QStringLiteral("album/html"));
    settings.header = QStringLiteral("t");
    settings.entries = {QStringLiteral("old.jpg"), QStringLiteral("DSC0001.JPG")};
    app.write(QStringLiteral("frn.ini"), settings.bytes());

    WindowHarness h;
    h.prompt.answer(yes);
    MainWindow& w = h.open();
    QVERIFY(dropOn(control<ImageListView>(w, "lstImages")->viewport(),
                   fileDrop({app.file(QStringLiteral("camera/DSC0001.JPG")),
                             app.file(QStringLiteral("camera/旅 😀 #%.jpg"))})));

    QCOMPARE(entriesOf(w), entries);
    QCOMPARE(h.prompt.questions,
             QStringList{namesakeQuestion(QStringLiteral("DSC0001.JPG"), QStringLiteral("DSC0001 (2).JPG"))});
    QVERIFY(h.prompt.messages.isEmpty());
    // Nothing is lost either way: the picture that was there keeps its bytes, the new one is
    // there under its free name only when the user said Yes.
    QCOMPARE(app.read(QStringLiteral("album/images/DSC0001.JPG")), before);
    QCOMPARE(app.read(QStringLiteral("album/images/DSC0001 (2).JPG")),
             yes ? app.read(QStringLiteral("camera/DSC0001.JPG")) : QByteArray());
    QCOMPARE(app.read(QStringLiteral("album/images/旅 😀 #%.jpg")), app.read(QStringLiteral("camera/旅 😀 #%.jpg")));
  }

  // What could not be copied is named, with the reason; what could is in the list.
  void failuresAreNamed() {
    AppFolder app;
    app.mkdir(QStringLiteral("album/html"));
    app.picture(QStringLiteral("camera/a.jpg"), 30, 20);
    SettingsText settings;
    settings.filePath = app.file(QStringLiteral("album/html"));
    settings.header = QStringLiteral("t");
    app.write(QStringLiteral("frn.ini"), settings.bytes());

    WindowHarness h;
    MainWindow& w = h.open();
    dropOn(control<ImageListView>(w, "lstImages")->viewport(),
           fileDrop({app.file(QStringLiteral("camera/gone.jpg")), app.file(QStringLiteral("camera/a.jpg"))}));
    QCOMPARE(entriesOf(w), QStringLiteral("a.jpg D"));
    QCOMPARE(h.prompt.messages.size(), 1);
    QVERIFY(h.prompt.messages[0].contains(app.file(QStringLiteral("camera/gone.jpg")) + QStringLiteral(": ")));
    QVERIFY(QFile::exists(app.file(QStringLiteral("album/images/a.jpg"))));
  }

  // A phone's still and clip of one name dropped together are one entry, the clip beside it in
  // images; a picture whose page would take a listed one's name is named with that page.
  void livePhotoJoinsItsStill_SharedPageIsNamed() {
    if (!clips_test::haveTool("ffmpeg")) QSKIP("ffmpeg is needed");
    AppFolder app;
    app.mkdir(QStringLiteral("album/html"));
    app.picture(QStringLiteral("album/images/IMG_0400.jpg"), 30, 20);
    app.picture(QStringLiteral("camera/IMG_0300.JPG"), 30, 20, Qt::blue);
    app.picture(QStringLiteral("camera/IMG_0400.png"), 30, 20, Qt::green);
    clips_test::ClipRecipe clip;
    clip.size = {64, 48};
    clip.seconds = 0.5;
    QVERIFY(clips_test::makeClip(app.file(QStringLiteral("camera/IMG_0300.mov")), clip));
    SettingsText settings;
    settings.filePath = app.file(QStringLiteral("album/html"));
    settings.header = QStringLiteral("t");
    settings.entries = {QStringLiteral("IMG_0400.jpg")};
    app.write(QStringLiteral("frn.ini"), settings.bytes());

    WindowHarness h;
    MainWindow& w = h.open();
    QVERIFY(dropOn(control<ImageListView>(w, "lstImages")->viewport(),
                   fileDrop({app.file(QStringLiteral("camera/IMG_0300.mov")),
                             app.file(QStringLiteral("camera/IMG_0300.JPG")),
                             app.file(QStringLiteral("camera/IMG_0400.png"))})));
    QCOMPARE(entriesOf(w), QStringLiteral("IMG_0400.jpg IMG_0300.JPG | IMG_0400.png D"));
    QCOMPARE(app.read(QStringLiteral("album/images/IMG_0300.mov")),
             app.read(QStringLiteral("camera/IMG_0300.mov")));
    QCOMPARE(h.prompt.messages.size(), 1);
    QVERIFY2(h.prompt.messages[0].startsWith(QStringLiteral(
                 "「IMG_0400.jpg」と「IMG_0400.png」のページはどちらも IMG_0400.html です")),
             qPrintable(h.prompt.messages[0]));
  }
};

FERN_OFFSCREEN_TEST_MAIN(PictureDropTest)
#include "picture_drop_test.moc"
