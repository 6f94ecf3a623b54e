// A Live Photo's page with the shipped template in a real browser (QtWebEngine, offscreen): a
// press held on the picture plays the clip in its place, letting go brings the picture back and
// stays on the page; a short click still goes to the next picture.
#include <QDir>
#include <QImage>
#include <QWebEngineView>
#include <QtTest>

#include "generate/generation_run.h"
#include "imagelist/list_procedures.h"
#include "offscreen_test_main.h"
#include "support/fake_prompt.h"
#include "support/sample_clips.h"
#include "tools/thumbnail_maker.h"
#include "web_view_driver.h"

using namespace album;

class BrowserLiveTest : public QObject {
  Q_OBJECT

 private slots:
  void heldPressPlaysTheClip_ShortClickGoesOn();

 private:
  // A mouse press or release at the middle of the picture, as the visitor's own.
  void mouseAtPicture(QWebEngineView& view, WebViewDriver& browser, bool press) {
    const QVariantList at =
        browser
            .js(QStringLiteral(
                "(() => { const r = document.getElementById('photo').getBoundingClientRect();"
                " return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]; })()"))
            .toList();
    const QPoint point(at.value(0).toInt(), at.value(1).toInt());
    if (press)
      QTest::mousePress(view.focusProxy(), Qt::LeftButton, {}, point);
    else
      QTest::mouseRelease(view.focusProxy(), Qt::LeftButton, {}, point);
  }
};

void BrowserLiveTest::heldPressPlaysTheClip_ShortClickGoesOn() {
  if (!clips_test::haveTool("ffmpeg")) QSKIP("ffmpeg is needed");
  QTemporaryDir temp;
  const QString app = temp.path() + u'/';
  const QString shipped = QStringLiteral(FERN_SOURCE_DATA_DIR "/tt1-デフォルト");
  QDir().mkpath(app + u"tt1-デフォルト"_qs);
  for (const QString& name : QDir(shipped).entryList(QDir::Files))
    QVERIFY(QFile::copy(shipped + u'/' + name, app + u"tt1-デフォルト/"_qs + name));
  QDir().mkpath(app + u"html"_qs);
  QDir().mkpath(app + u"images"_qs);
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  QVERIFY(picture.save(app + u"images/IMG_0200.JPG"_qs, "JPEG"));
  QVERIFY(picture.save(app + u"images/IMG_0201.JPG"_qs, "JPEG"));
  clips_test::ClipRecipe clip;
  clip.size = {320, 240};
  clip.seconds = 3;
  QVERIFY(clips_test::makeClip(app + u"images/IMG_0200.MOV"_qs, clip));

  const QStringList names = {u"IMG_0200.JPG"_qs, u"IMG_0201.JPG"_qs};
  const std::atomic<bool> cancel{false};
  const ThumbnailReport made =
      ThumbnailJob(app + u"html"_qs, app + u"tt1-デフォルト"_qs, names).run({}, cancel, 2);
  QVERIFY2(made.complete(), qPrintable(made.lines().join(u'\n')));
  Settings settings = Settings::defaults();
  settings.SaveFlag = u"0"_qs;
  FormFields fields;
  fields.header = u"live"_qs;
  fields.outputFolder = u"html"_qs;
  ImageList list;
  list.assign(names);
  ReForm(list, settings.ThumbnailCount);
  FakePrompt prompt{true};
  SystemClock clock;
  const RunReport report = runGeneration(app, settings, fields, list, prompt, clock, nullptr, {});
  QVERIFY2(report.complete(), qPrintable(failureMessage(report)));

  QWebEngineView view;
  view.resize(800, 700);
  view.show();
  WebViewDriver browser(&view);
  const QUrl page = QUrl::fromLocalFile(app + u"html/IMG_0200.html"_qs);
  QVERIFY(browser.load(page));
  QVERIFY(browser.picturesShown());
  QVERIFY(browser.frameDrawn());
  QVERIFY(browser.js(u"document.querySelector('video.live').hidden"_qs).toBool());

  // Held: the clip takes the picture's place and plays.
  mouseAtPicture(view, browser, true);
  QVERIFY(
      browser.waitFor(u"(() => { const v = document.querySelector('video.live');"
                      " return !v.hidden && document.getElementById('photo').hidden && !v.paused &&"
                      " v.currentTime > 0; })()"_qs));
  // Let go: the picture is back, the clip stopped, and the page is the same.
  mouseAtPicture(view, browser, false);
  QVERIFY(browser.waitFor(
      u"(() => { const v = document.querySelector('video.live');"
      " return v.hidden && v.paused && !document.getElementById('photo').hidden; })()"_qs));
  QVERIFY(browser.frameDrawn());
  QCOMPARE(view.url(), page);

  // A short click goes to the next picture, as on every page.
  QSignalSpy finished(&view, &QWebEngineView::loadFinished);
  mouseAtPicture(view, browser, true);
  mouseAtPicture(view, browser, false);
  QVERIFY(WebViewDriver::arrived(finished));
  QCOMPARE(QFileInfo(view.url().toLocalFile()).fileName(), u"IMG_0201.html"_qs);
}

FERN_OFFSCREEN_TEST_MAIN(BrowserLiveTest)
#include "browser_live_test.moc"
