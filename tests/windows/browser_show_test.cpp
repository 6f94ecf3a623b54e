// The default template's full-screen view and slideshow in a real browser (QtWebEngine,
// offscreen), on the sample album served as from a web server: F, the button and a double click
// open the view, the picture fills the screen on black, ← → and a swipe go on in it, Escape
// leaves; the slideshow goes through the pictures in order at the template's interval and stops
// at a key, a tap, a swipe or its button. The sample's template is copied with a short
// interval, so that the walk takes a moment.
#include <QFile>
#include <QSignalSpy>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "generate/captions.h"
#include "generate/generation_run.h"
#include "offscreen_test_main.h"
#include "platform/cp932.h"
#include "settings/settings_file.h"
#include "slow_album_scheme.h"
#include "support/fake_prompt.h"
#include "support/sample_album.h"
#include "web_view_driver.h"

using namespace album;

namespace {

const QString kSample = QStringLiteral(FERN_TEST_DATA "/../../examples/sample-album");
[[maybe_unused]] const bool kAlbumSchemeKnown = registerAlbumScheme();
[[maybe_unused]] const bool kWalkAtTestSpeed = allowTestSpeedNavigation();
constexpr double kSeconds = 0.3;  // the interval of the test's template

// The state of the page shown: its number, whether it is in the full-screen view, whether its
// slideshow runs.
const QString kState = QStringLiteral(
    "[document.querySelector('.page').textContent,"
    " document.documentElement.classList.contains('full'),"
    " document.getElementById('slideshow').getAttribute('aria-pressed') === 'true'].join(' ')");

}  // namespace

class BrowserShowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void fullScreenViewFillsTheScreenAndGoesOn();
  void slideshowShowsThePicturesInOrder();
  void slideshowStopsAtAnyKeyTapSwipeOrItsButton();
  void cleanupTestCase();

 private:
  QUrl served(const QString& page) const {
    return QUrl(QStringLiteral("album://sample/html/") + page);
  }
  QVariant js(const QString& script) { return WebViewDriver(m_view).js(script); }
  bool waitFor(const QString& condition) { return WebViewDriver(m_view).waitFor(condition); }
  QString state() { return js(kState).toString(); }
  // Loads the page, waits for its picture and a frame drawn (the browser then knows the page's
  // touch listeners).
  bool loadAndDraw(const QUrl& url) {
    WebViewDriver page(m_view);
    return page.load(url) && page.picturesShown() && page.frameDrawn();
  }
  // The middle of the element, in the view's coordinates.
  QPoint middleOf(const QString& selector) {
    const QVariantList at =
        js(QStringLiteral("(() => { const r = document.querySelector(%1).getBoundingClientRect();"
                          " return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];"
                          " })()")
               .arg(WebViewDriver::quoted(selector)))
            .toList();
    return {at.value(0).toInt(), at.value(1).toInt()};
  }
  void clickAt(QPoint point) { QTest::mouseClick(m_view->focusProxy(), Qt::LeftButton, {}, point); }
  void key(Qt::Key key) { QTest::keyClick(m_view->focusProxy(), key); }
  void swipe(QPoint from, QPoint to) {
    QWindow* window = m_view->window()->windowHandle();
    QTest::touchEvent(window, m_touch.get()).press(0, from, window);
    for (int step = 1; step <= 4; ++step)
      QTest::touchEvent(window, m_touch.get()).move(0, from + (to - from) * step / 4, window);
    QTest::touchEvent(window, m_touch.get()).release(0, to, window);
  }
  void tap(QPoint at) {
    QWindow* window = m_view->window()->windowHandle();
    QTest::touchEvent(window, m_touch.get()).press(0, at, window);
    QTest::touchEvent(window, m_touch.get()).release(0, at, window);
  }
  // Whether the page stays where it is for ms, by a timer of the page's own: a slideshow's
  // step or a click's move set before it, with less time to run, would start a load first.
  bool staysFor(int ms) {
    QSignalSpy started(m_view, &QWebEngineView::loadStarted);
    js(QStringLiteral("window.fernQuiet = false; setTimeout(() => { window.fernQuiet = true; }, %1)")
           .arg(ms));
    return waitFor(QStringLiteral("window.fernQuiet === true")) && started.isEmpty();
  }

  QTemporaryDir m_temp;
  std::unique_ptr<SlowAlbumServer> m_server;
  QWebEngineView* m_view = nullptr;
  std::unique_ptr<QPointingDevice> m_touch;
};

void BrowserShowTest::initTestCase() {
  QVERIFY(m_temp.isValid());
  const QString app = m_temp.filePath(QStringLiteral("sample-album"));
  copySampleAlbum(kSample, app);
  // The interval is the template's own setting.
  const QString image = app + QStringLiteral("/tt1-デフォルト/temp-image.html");
  QFile file(image);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QString text = decodeCp932(file.readAll());
  file.close();
  QVERIFY(text.contains(QStringLiteral("data-seconds=\"5\"")));
  text.replace(QStringLiteral("data-seconds=\"5\""),
               QStringLiteral("data-seconds=\"%1\"").arg(kSeconds));
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QVERIFY(file.write(encodeCp932(text).bytes) > 0);
  file.close();

  Settings settings;
  FormFields fields;
  ImageList list;
  QVERIFY(ReadFile(app + QStringLiteral("/html/sample.frn"), settings, fields, list).opened);
  FakePrompt prompt{true};
  SystemClock clock;
  const RunReport report =
      runGeneration(app + u'/', settings, fields, list, prompt, clock, nullptr, kTitle);
  QVERIFY2(report.complete(), qPrintable(failureMessage(report)));

  m_server = std::make_unique<SlowAlbumServer>();
  m_server->serve(QStringLiteral("sample"), app);
  m_view = new QWebEngineView;
  m_view->setPage(new QWebEnginePage(m_server->profile(), m_view));
  // The browser's own full screen granted, as a browser does when asked on a click or key.
  m_view->page()->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  connect(m_view->page(), &QWebEnginePage::fullScreenRequested,
          [](QWebEngineFullScreenRequest request) { request.accept(); });
  m_view->resize(1280, 800);
  m_view->show();
  m_touch.reset(QTest::createTouchDevice());
  m_view->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_view));
}

void BrowserShowTest::cleanupTestCase() {
  // The page before its profile.
  delete m_view;
  m_view = nullptr;
  m_server.reset();
}

void BrowserShowTest::fullScreenViewFillsTheScreenAndGoesOn() {
  // The picture's box is the whole window, black, the picture shown whole in it as large as it
  // goes; the buttons and the text are under it, out of sight, but for the view's own.
  const QString fills = QStringLiteral(
      "(() => { const p = document.getElementById('photo'), r = p.getBoundingClientRect();"
      "  const covered = ['prev', 'next', 'list'].every(id => {"
      "    const b = document.getElementById(id).getBoundingClientRect();"
      "    const hit = document.elementFromPoint(b.x + b.width / 2, b.y + b.height / 2);"
      "    return !hit || hit.closest('.stage'); });"
      "  const tools = document.elementFromPoint(...(b => [b.x + b.width / 2, b.y + b.height / 2])"
      "    (document.getElementById('full').getBoundingClientRect())).id === 'full';"
      "  return r.x === 0 && r.y === 0 && r.width === innerWidth && r.height === innerHeight &&"
      "    getComputedStyle(p).objectFit === 'contain' && covered && tools &&"
      "    getComputedStyle(p.closest('.stage')).backgroundColor === 'rgb(0, 0, 0)'; })()");
  const QString full = QStringLiteral("document.documentElement.classList.contains('full')");
  const QString fullScreen =
      QStringLiteral("document.fullscreenElement === document.documentElement");
  for (const QSize window : {QSize(1280, 800), QSize(390, 844)}) {
    m_view->resize(window);
    const QString what = QStringLiteral("%1 wide").arg(window.width());
    QVERIFY(loadAndDraw(served(QStringLiteral("lighthouse.html"))));
    QVERIFY2(state() == QStringLiteral("3/12 false false"), qPrintable(what));

    // F: the view, and the browser's own full screen with it.
    key(Qt::Key_F);
    QVERIFY2(waitFor(full + QStringLiteral(" && ") + fullScreen), qPrintable(what));
    QVERIFY2(js(fills).toBool(), qPrintable(what));
    // → and ← go on in the view: it opens with the next page, before its picture is there.
    QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
    key(Qt::Key_Right);
    QVERIFY(WebViewDriver::arrived(finished));
    QVERIFY(WebViewDriver(m_view).picturesShown());
    QCOMPARE(state(), QStringLiteral("4/12 true false"));
    QVERIFY2(js(fills).toBool(), qPrintable(what));
    // And so does a swipe, to the left for the next picture.
    QVERIFY(WebViewDriver(m_view).frameDrawn());
    finished.clear();
    swipe({window.width() * 3 / 4, 400}, {window.width() / 8, 410});
    QVERIFY2(WebViewDriver::arrived(finished), qPrintable(what));
    QCOMPARE(state(), QStringLiteral("5/12 true false"));
    finished.clear();
    key(Qt::Key_Left);
    QVERIFY(WebViewDriver::arrived(finished));
    QCOMPARE(state(), QStringLiteral("4/12 true false"));

    // Escape leaves the view and stays on the page; the next page opens as it stands.
    QVERIFY(WebViewDriver(m_view).frameDrawn());
    key(Qt::Key_Escape);
    QVERIFY(waitFor(QStringLiteral("!") + full));
    QVERIFY(staysFor(100));
    QCOMPARE(state(), QStringLiteral("4/12 false false"));
    QVERIFY(WebViewDriver(m_view).click(QStringLiteral("#next")));
    QCOMPARE(state(), QStringLiteral("5/12 false false"));

    // The button opens the view; a double click on the picture leaves it and opens it again,
    // and no click of the two goes on; a single click still goes to the next picture.
    QVERIFY(WebViewDriver(m_view).picturesShown());
    clickAt(middleOf(QStringLiteral("#full")));
    QVERIFY2(waitFor(full + QStringLiteral(" && ") + fullScreen), qPrintable(what));
    for (const bool opens : {false, true}) {
      const QPoint middle = middleOf(QStringLiteral("#photo"));
      clickAt(middle);
      clickAt(middle);
      QVERIFY2(waitFor(opens ? full : QStringLiteral("!") + full), qPrintable(what));
      QVERIFY(staysFor(600));
    }
    QVERIFY(js(fills).toBool());
    finished.clear();
    clickAt(middleOf(QStringLiteral("#photo")));
    QVERIFY(WebViewDriver::arrived(finished));
    QCOMPARE(state(), QStringLiteral("6/12 true false"));
    // The button again: out of the view, and of the browser's full screen.
    clickAt(middleOf(QStringLiteral("#full")));
    QVERIFY(waitFor(QStringLiteral("!") + full + QStringLiteral(" && !document.fullscreenElement")));
  }
  m_view->resize(1280, 800);
}

void BrowserShowTest::slideshowShowsThePicturesInOrder() {
  // From the index page's 「スライドショー」: the first picture, then each "next" on its own.
  QVERIFY(loadAndDraw(served(QStringLiteral("sample-index.html"))));
  QCOMPARE(js(QStringLiteral("document.getElementById('slideshow').textContent")).toString(),
           QStringLiteral("スライドショー"));
  QStringList shown;
  const QMetaObject::Connection recording =
      connect(m_view, &QWebEngineView::loadFinished, [&] {
        shown << QFileInfo(m_view->url().path()).fileName() + u' ' + m_view->url().fragment();
      });
  js(QStringLiteral("document.getElementById('slideshow').click()"));
  QVERIFY(WebViewDriver::until([&] { return shown.size() >= 14; }, 60000));
  disconnect(recording);
  // In the order of "next", coming back to the first after the twelfth; the address keeps no
  // mark of the slideshow.
  const QStringList order = {
      "sunset_mountainsH.html ", "lake_morningH.html ", "lighthouse.html ", "forest_path.html "};
  QCOMPARE(shown.mid(0, 4), order);
  QCOMPARE(shown.at(12), order.first());
  QCOMPARE(shown.at(13), order.at(1));
  // Still going; stopped on a page held before its picture arrives, where it cannot step on.
  m_server->holdPictures();
  QVERIFY(waitFor(QStringLiteral("document.readyState === 'interactive' && (%1).endsWith("
                                 "'true true')")
                      .arg(kState)));
  key(Qt::Key_A);
  QVERIFY(waitFor(QStringLiteral("(%1).endsWith('true false')").arg(kState)));
  m_server->releasePictures();
}

// Each way to stop it, from a running slideshow's page held before its picture arrives (the
// slideshow counts from the picture shown): the page stays, in the full-screen view unless
// Escape left it, and stays after the picture came for longer than a step would take.
void BrowserShowTest::slideshowStopsAtAnyKeyTapSwipeOrItsButton() {
  enum class Way { Key, Escape, Tap, Swipe, Button };
  const struct {
    Way way;
    const char* what;
  } ways[] = {{Way::Key, "a key"},     {Way::Escape, "Escape"}, {Way::Tap, "a tap"},
              {Way::Swipe, "a swipe"}, {Way::Button, "the button"}};
  for (const auto& w : ways) {
    m_server->holdPictures();
    QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
    m_view->load(served(QStringLiteral("lighthouse.html#slideshow")));
    QVERIFY2(waitFor(QStringLiteral("document.readyState === 'interactive' && (%1) === "
                                    "'3/12 true true'")
                         .arg(kState)),
             w.what);
    QVERIFY(WebViewDriver(m_view).frameDrawn());
    switch (w.way) {
      case Way::Key: key(Qt::Key_A); break;
      case Way::Escape: key(Qt::Key_Escape); break;
      case Way::Tap: tap(middleOf(QStringLiteral(".stage"))); break;
      case Way::Swipe: swipe({1000, 400}, {300, 410}); break;
      case Way::Button: clickAt(middleOf(QStringLiteral("#slideshow"))); break;
    }
    const QString stopped = w.way == Way::Escape ? QStringLiteral("3/12 false false")
                                                 : QStringLiteral("3/12 true false");
    QVERIFY2(WebViewDriver::until([&] { return state() == stopped; }, 10000),
             qPrintable(QStringLiteral("%1: %2").arg(w.what, state())));
    QVERIFY(finished.isEmpty());
    m_server->releasePictures();
    QVERIFY(WebViewDriver::arrived(finished));
    QVERIFY2(staysFor(int(4 * kSeconds * 1000)), w.what);
    QCOMPARE(QFileInfo(m_view->url().path()).fileName(), QStringLiteral("lighthouse.html"));
    QCOMPARE(m_view->url().fragment(), QString());
    QCOMPARE(state(), stopped);
    // What stopped it is remembered: the next page does not go on.
    QVERIFY2(WebViewDriver(m_view).click(QStringLiteral("#next")), w.what);
    QVERIFY2(staysFor(int(4 * kSeconds * 1000)), w.what);
  }
}

FERN_OFFSCREEN_TEST_MAIN(BrowserShowTest)
#include "browser_show_test.moc"
