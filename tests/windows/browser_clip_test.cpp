// Clips in a real browser (Chromium, through QtWebEngine, offscreen, at a phone's width): clips
// made by the ffmpeg program at test time, one of them a portrait clip stored turned as a phone
// stores it, taken through the thumbnails' run and the pages of the default template. The list
// marks each clip over its thumbnail with its length; the clip's page plays its web copy (the
// video reaches canplay), upright, in a box of the size its page gave before anything arrived.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>
#include <atomic>

#include "generate/generation_run.h"
#include "imagelist/image_list.h"
#include "imagelist/list_procedures.h"
#include "offscreen_test_main.h"
#include "support/sample_clips.h"
#include "tools/thumbnail_maker.h"
#include "web_view_driver.h"

using namespace album;
using clips_test::ClipRecipe;

namespace {

const QString kShipped = QStringLiteral(FERN_TEST_DATA "/../../data/tt1-デフォルト");
const QString kTemplate = QStringLiteral("tt1-デフォルト");

class YesPrompt : public Prompt {
 public:
  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString&) override { return true; }
  QStringList messages;
};

struct BrowserClip {
  const char* name;
  QSize stored;
  QString codec;
  int rotate;
  QSize shown;  // upright, as the page says and the browser must show it
};

// A portrait H.264 clip keeps its streams and its display matrix (the browser turns it); a
// portrait HEVC clip is re-encoded with its frames turned; a landscape clip to tell the two
// shapes apart.
const BrowserClip kClips[] = {
    {"VID_portrait.MOV", {320, 180}, QStringLiteral("libx264"), 90, {180, 320}},
    {"VID_hevc_turned.mov", {320, 176}, QStringLiteral("libx265"), 90, {176, 320}},
    {"VID_wide.mp4", {320, 180}, QStringLiteral("libx264"), 0, {320, 180}},
};

}  // namespace

class BrowserClipTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void listMarksEachClipOverItsThumbnail();
  void clipPagePlaysUprightWithoutMoving_data();
  void clipPagePlaysUprightWithoutMoving();
  void cleanupTestCase();

 private:
  QString html(const QString& name) const { return m_app + QStringLiteral("/html/") + name; }
  bool load(const QString& page) {
    return WebViewDriver(m_view).load(QUrl::fromLocalFile(html(page)));
  }
  QVariant js(const QString& script) { return WebViewDriver(m_view).js(script); }
  // Two numbers of the page's video, as a size.
  QSize size(const QString& width, const QString& height) {
    const QVariantList v = js(QStringLiteral("[document.querySelector('video').%1, "
                                             "document.querySelector('video').%2]")
                                  .arg(width, height))
                               .toList();
    return v.size() == 2 ? QSize(v[0].toInt(), v[1].toInt()) : QSize();
  }

  QTemporaryDir m_temp;
  QString m_app;
  QWebEngineView* m_view = nullptr;
};

void BrowserClipTest::initTestCase() {
  if (!clips_test::haveTool("ffmpeg")) QSKIP("the ffmpeg program is needed");
  QVERIFY(m_temp.isValid());
  m_app = m_temp.path();
  const QDir app(m_app);
  for (const QString& folder : {QStringLiteral("html"), QStringLiteral("images"), kTemplate})
    QVERIFY(app.mkpath(folder));
  for (const QString& name : QDir(kShipped).entryList(QDir::Files))
    QVERIFY(QFile::copy(kShipped + u'/' + name, app.filePath(kTemplate + u'/' + name)));
  QStringList names;
  for (const BrowserClip& c : kClips) {
    ClipRecipe recipe;
    recipe.size = c.stored;
    recipe.videoCodec = c.codec;
    recipe.rotate = c.rotate;
    recipe.seconds = 2;
    QVERIFY2(clips_test::makeClip(app.filePath(QStringLiteral("images/") + c.name), recipe),
             c.name);
    names << QString::fromLatin1(c.name);
  }

  const std::atomic<bool> cancel{false};
  const ThumbnailReport made =
      ThumbnailJob(app.filePath(QStringLiteral("html")), app.filePath(kTemplate), names)
          .run({}, cancel);
  QVERIFY2(made.complete(), qPrintable(made.lines().join(u'\n')));

  Settings settings;
  settings.TemplatePath = kTemplate;
  settings.ThumbnailCount = 3;
  settings.ReturnURL = QStringLiteral("clips-index.html");
  settings.SaveFlag = QStringLiteral("0");
  FormFields fields;
  fields.header = QStringLiteral("clips");
  fields.outputFolder = QStringLiteral("./html");
  ImageList list;
  list.assign(names);
  GetFilelist(list);
  YesPrompt prompt;
  SystemClock clock;
  const RunReport report = runGeneration(m_app + u'/', settings, fields, list, prompt, clock,
                                         nullptr, QStringLiteral("t"));
  QVERIFY2(report.complete(), qPrintable(failureMessage(report)));
  QVERIFY(prompt.messages.isEmpty());

  m_view = new QWebEngineView;
  m_view->resize(390, 844);  // a phone held upright
  m_view->show();
}

void BrowserClipTest::cleanupTestCase() {
  delete m_view;
  m_view = nullptr;
}

void BrowserClipTest::listMarksEachClipOverItsThumbnail() {
  QVERIFY(load(QStringLiteral("clips-list.html")));
  WebViewDriver page(m_view);
  QVERIFY(page.waitFor(QStringLiteral("document.images.length === %1").arg(std::size(kClips))));
  QVERIFY(page.picturesShown());
  QVERIFY(page.frameDrawn());
  // Each cell: the mark's text, and whether it lies within the thumbnail's box.
  const QStringList cells =
      js(QStringLiteral("Array.from(document.querySelectorAll('.thumb')).map(t => {"
                        "  const m = t.querySelector('.clip-mark');"
                        "  if (!m) return 'none';"
                        "  const a = t.getBoundingClientRect(), b = m.getBoundingClientRect();"
                        "  const inside = b.width > 0 && b.left >= a.left && b.right <= a.right &&"
                        "    b.top >= a.top && b.bottom <= a.bottom;"
                        "  return m.textContent + (inside ? ' inside' : ' outside');"
                        "})"))
          .toStringList();
  const QString mark = QStringLiteral("\u25B6 0:02 inside");
  QCOMPARE(cells, QStringList(std::size(kClips), mark));
}

void BrowserClipTest::clipPagePlaysUprightWithoutMoving_data() {
  QTest::addColumn<int>("index");
  for (int i = 0; i < int(std::size(kClips)); ++i) QTest::newRow(kClips[i].name) << i;
}

void BrowserClipTest::clipPagePlaysUprightWithoutMoving() {
  QFETCH(int, index);
  const BrowserClip& c = kClips[index];
  // The clip's page, reached as a visitor reaches it: from its cell in the list.
  QVERIFY(load(QStringLiteral("clips-list.html")));
  const QString page =
      js(QStringLiteral("document.querySelectorAll('.thumb')[%1].getAttribute('href')").arg(index))
          .toString();
  QVERIFY(!page.isEmpty());
  QVERIFY(load(page));
  QCOMPARE(js(QStringLiteral("document.querySelectorAll('video').length")).toInt(), 1);
  QCOMPARE(size(QStringLiteral("width"), QStringLiteral("height")), c.shown);
  // The box before anything of the clip has arrived: the shape the page says.
  QVERIFY(WebViewDriver(m_view).frameDrawn());
  const auto box = [this] {
    const QVariantList r =
        js(QStringLiteral(
               "(() => { const r = document.querySelector('video')"
               ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()"))
            .toList();
    return r.size() == 4
               ? QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble())
               : QRectF();
  };
  const QRectF before = box();
  QVERIFY(before.width() > 0);
  QVERIFY2(
      qAbs(before.width() / before.height() - double(c.shown.width()) / c.shown.height()) < 0.02,
      qPrintable(QStringLiteral("%1 × %2").arg(before.width()).arg(before.height())));

  // Played muted, as a browser lets a page play without a press, until it can go on playing.
  js(
      QStringLiteral("(() => { const v = document.querySelector('video');"
                     "  window.fernCanPlay = v.readyState >= 3;"
                     "  v.addEventListener('canplay', () => { window.fernCanPlay = true; });"
                     "  v.muted = true; v.play().catch(() => {}); })()"));
  QVERIFY2(WebViewDriver(m_view).waitFor(QStringLiteral("window.fernCanPlay === true"), 20000),
           qPrintable(js(QStringLiteral("(() => { const v = document.querySelector('video');"
                                        "return 'readyState ' + v.readyState + ', error ' +"
                                        "(v.error && v.error.message); })()"))
                          .toString()));
  QVERIFY(js(QStringLiteral("document.querySelector('video').error === null")).toBool());
  // Upright: the browser's own size of the frames it decodes, with the display matrix applied.
  QCOMPARE(size(QStringLiteral("videoWidth"), QStringLiteral("videoHeight")), c.shown);
  // Nothing moved when it started.
  QVERIFY(WebViewDriver(m_view).frameDrawn());
  QCOMPARE(box(), before);
}

FERN_OFFSCREEN_TEST_MAIN(BrowserClipTest)
#include "browser_clip_test.moc"
