// The tools menu item that makes the thumbnails: it runs off the window's thread, and the
// report reaches the user when it is done.
#include <QAction>
#include <QImageReader>
#include <QPushButton>
#include <QtTest>

#include "main_window_support.h"
#include "offscreen_test_main.h"
#include "web_view_driver.h"
#include "widgets/access_keys.h"

using namespace album;

namespace {

// The shipped templates, a wide and a tall picture in album/images without thumbnails, and a
// settings file listing the entries with album/html as the output folder.
void makeAlbum(AppFolder& app, const QString& wide, const QString& tall,
               const QStringList& entries) {
  app.copyTemplates();
  app.picture(QStringLiteral("album/images/") + wide, 640, 480);
  app.picture(QStringLiteral("album/images/") + tall, 300, 600);
  app.mkdir(QStringLiteral("album/html"));
  SettingsText settings;
  settings.filePath = app.file(QStringLiteral("album/html"));
  settings.header = QStringLiteral("trip");
  settings.entries = entries;
  app.write(QStringLiteral("frn.ini"), settings.bytes());
}

}  // namespace

class ThumbnailMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void makesTheMissingThumbnailsAndReports() {
    AppFolder app;
    makeAlbum(app, QStringLiteral("wideH.jpg"), QStringLiteral("tall.jpg"),
              {QStringLiteral("wideH.jpg"), QStringLiteral("tall.jpg/夕焼け"),
               QStringLiteral("../escape.jpg")});

    WindowHarness h;
    MainWindow& w = h.open();
    QVERIFY(control<QAction>(w, "mnuMakeThumbnails"));
    QCOMPARE(withoutAccessKey(control<QAction>(w, "mnuMakeThumbnails")->text()),
             QStringLiteral("サムネイルを作成する"));
    control<QAction>(w, "mnuMakeThumbnails")->trigger();

    QImageReader wide(app.file(QStringLiteral("album/thumbnails/wideH.jpg.jpg")));
    QCOMPARE(wide.size(), QSize(320, 240));  // the shipped template asks for 320 pixels
    QImageReader tall(app.file(QStringLiteral("album/thumbnails/tall.jpg.jpg")));
    QCOMPARE(tall.size(), QSize(160, 320));
    QVERIFY(!QFile::exists(app.file(QStringLiteral("album/escape.jpg.jpg"))));
    QCOMPARE(h.prompt.messages.size(), 1);
    QVERIFY2(h.prompt.messages[0].contains(QStringLiteral("作成 2")), qPrintable(h.prompt.messages[0]));
    // The entry "../escape.jpg" has the file part "..": passed over and reported, never followed.
    QVERIFY(h.prompt.messages[0].contains(QStringLiteral("作成できず 1")));
    h.close();
  }

  // The list page shown before the thumbnails were made asked for them in vain; once they are
  // made the preview shows them without 「更新」.
  void previewShowsTheThumbnailsJustMade() {
    AppFolder app;
    makeAlbum(app, QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
              {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});

    WindowHarness h;
    MainWindow& w = h.open();
    auto* pane = control<BrowserPane>(w, "wbThumbWin");
    WebViewDriver page(pane->view());
    QSignalSpy loaded(pane, &BrowserPane::loadFinished);
    control<QPushButton>(w, "cmdRefresh")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.listPageRefreshing() && !loaded.isEmpty() &&
                                 pane->currentUrl().fileName() == QStringLiteral("trip-list.html"),
                             20000);
    QVERIFY(!page.picturesShown());

    loaded.clear();
    control<QAction>(w, "mnuMakeThumbnails")->trigger();
    QVERIFY(WebViewDriver::arrived(loaded));
    QVERIFY(page.picturesShown());
    h.close();
  }
};

FERN_OFFSCREEN_TEST_MAIN(ThumbnailMenuTest)
#include "thumbnail_menu_test.moc"
