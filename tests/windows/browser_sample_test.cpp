// The sample album in a real browser: generated into a copy, opened in Chromium (QtWebEngine,
// offscreen), and walked as a visitor would: from the index to the first picture, then "next"
// until the walk comes back to the first. The list page has an anchor for every page, and the
// Japanese text of the code-page-932 pages reads as Japanese. The sample and a 300-picture
// album are also served as from a slow web server: no page asks for a file that is not there,
// nothing moves while the pictures arrive, the buttons keep their place, and 一覧, the keys and
// a swipe lead where they say.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "generate/captions.h"
#include "generate/generation_run.h"
#include "imagelist/album_paths.h"
#include "offscreen_test_main.h"
#include "platform/cp932.h"
#include "settings/settings_file.h"
#include "slow_album_scheme.h"
#include "support/sample_album.h"
#include "support/settings_text.h"
#include "web_view_driver.h"

using namespace album;

namespace {

const QString kSample = QStringLiteral(FERN_TEST_DATA "/../../examples/sample-album");
[[maybe_unused]] const bool kAlbumSchemeKnown = registerAlbumScheme();
[[maybe_unused]] const bool kWalkAtTestSpeed = allowTestSpeedNavigation();
constexpr int kLargeAlbumPictures = 300;

class YesPrompt : public Prompt {
 public:
  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString&) override { return true; }
  QStringList messages;
};

// An album folder beside the sample: its folders, and the template folder copied from the
// sample's. False when one could not be made.
bool makeAlbumFolder(const QString& album, const QString& templates, const QStringList& folders) {
  for (const QString& folder : folders + QStringList{QStringLiteral("html"),
                                                     QStringLiteral("tt1-デフォルト")})
    if (!QDir().mkpath(album + u'/' + folder)) return false;
  const QDir shipped(templates + QStringLiteral("/tt1-デフォルト"));
  for (const QString& name : shipped.entryList(QDir::Files))
    if (!QFile::copy(shipped.filePath(name), album + QStringLiteral("/tt1-デフォルト/") + name))
      return false;
  return true;
}

// Writes the project into the album's html folder and writes its pages from it, as 「実行」
// does; nothing when the project could not be written or read.
std::optional<RunReport> generateAlbum(const QString& album, const SettingsText& project) {
  const QString projectPath = album + QStringLiteral("/html/") + project.header + ".frn";
  QFile file(projectPath);
  if (!file.open(QIODevice::WriteOnly) || file.write(project.bytes()) <= 0) return std::nullopt;
  file.close();
  Settings settings;
  FormFields fields;
  ImageList list;
  if (!ReadFile(projectPath, settings, fields, list).opened) return std::nullopt;
  YesPrompt prompt;
  SystemClock clock;
  return runGeneration(album + u'/', settings, fields, list, prompt, clock, nullptr, kTitle);
}

}  // namespace

class BrowserSampleTest : public QObject {
  Q_OBJECT

 public:
  // What became of a key sent to the page: it started a navigation, or the page had it and
  // started none, or it never reached the page.
  enum class KeyFate { Navigated, Ignored, Lost };
  Q_ENUM(KeyFate)

 private slots:
  void initTestCase();
  void nextVisitsEveryPageAndComesBackToTheFirst();
  void listPageHasAnAnchorForEveryPage();
  void japaneseTextDecodes();
  void pagesRequestOnlyFilesThatExist();
  void nothingMovesWhilePicturesArrive();
  void buttonsStayAtOnePlace();
  void shortRowKeepsItsSlots();
  void listFetchesTheThumbnailSizeItShows();
  void listMakesPicturesOnlyNearTheView();
  void listButtonLandsOnThePicturesCell();
  void keysAndSwipeMoveUnlessAModifierOrAFieldHasThem();
  void pictureTakesTheCopyItsBoxNeeds();
  void cleanupTestCase();

 private:
  bool load(const QUrl& url);
  // Runs script in the page shown and waits for its result.
  QVariant js(const QString& script);
  // Clicks the element of that id and waits for the page it leads to.
  bool follow(const QString& id);
  QString html(const QString& name) const { return m_app + QStringLiteral("/html/") + name; }

  // The slow server's browser, and the 300-picture album beside the sample, made on first use.
  void prepareServedAlbums();
  bool load(QWebEngineView* view, const QUrl& url);
  QVariant js(QWebEngineView* view, const QString& script);
  // A page of the album served under host ("sample" or "large").
  static QUrl served(const QString& host, const QString& page) {
    return QUrl(QStringLiteral("album://%1/html/%2").arg(host, page));
  }
  // Loads the page and waits until every picture it asked for has arrived; false on a timeout.
  bool loadAndSettle(const QUrl& url);
  // The sum of the layout shifts the page reported so far.
  double layoutShift();
  // The boxes of 前へ, 一覧 and 次へ, as text to compare.
  QString buttonBoxes();
  KeyFate sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Swipes across the page; false when, made three times, no load started and the page heard
  // nothing of it. Now and then, on a loaded machine, the browser drops the first touches of
  // a process before they reach the page: a swipe the page heard nothing of is made again,
  // one it heard never.
  bool swipe(QPointingDevice* touch, QPoint from, QPoint to, const QSignalSpy& started);

  QTemporaryDir m_temp;
  QString m_app;
  QWebEngineView* m_view = nullptr;
  QStringList m_comments;  // the comment of each page, in page order

  SlowAlbumServer* m_server = nullptr;
  QWebEngineView* m_served = nullptr;
};

void BrowserSampleTest::initTestCase() {
  QVERIFY(m_temp.isValid());
  m_app = m_temp.filePath(QStringLiteral("sample-album"));
  copySampleAlbum(kSample, m_app);
  Settings settings;
  FormFields fields;
  ImageList list;
  QVERIFY(ReadFile(html(QStringLiteral("sample.frn")), settings, fields, list).opened);
  for (const QString& entry : list.entries()) {
    const QString file = entry.section(u'/', 0, 0);
    if (file != ImageList::kDummy && file != ImageList::kSpacer && file != ImageList::kSeparator)
      m_comments << entry.section(u'/', 1);
  }
  QCOMPARE(m_comments.size(), 12);
  YesPrompt prompt;
  SystemClock clock;
  const RunReport report =
      runGeneration(m_app + u'/', settings, fields, list, prompt, clock, nullptr, kTitle);
  QVERIFY2(report.complete(), qPrintable(failureMessage(report)));
  QVERIFY(prompt.messages.isEmpty());

  m_view = new QWebEngineView;
  m_view->resize(1000, 3000);  // tall enough that no thumbnail is left to lazy loading
  m_view->show();
}

void BrowserSampleTest::cleanupTestCase() {
  delete m_view;
  m_view = nullptr;
  // The page before its profile.
  delete m_served;
  m_served = nullptr;
  delete m_server;
  m_server = nullptr;
}

bool BrowserSampleTest::load(const QUrl& url) { return load(m_view, url); }

bool BrowserSampleTest::load(QWebEngineView* view, const QUrl& url) {
  return WebViewDriver(view).load(url);
}

QVariant BrowserSampleTest::js(const QString& script) { return js(m_view, script); }

QVariant BrowserSampleTest::js(QWebEngineView* view, const QString& script) {
  return WebViewDriver(view).js(script);
}

bool BrowserSampleTest::follow(const QString& id) {
  return WebViewDriver(m_view).click(QStringLiteral("[id='%1']").arg(id));
}

void BrowserSampleTest::nextVisitsEveryPageAndComesBackToTheFirst() {
  QVERIFY(load(QUrl::fromLocalFile(html(QStringLiteral("sample-index.html")))));
  QVERIFY(follow(QStringLiteral("start")));
  const QUrl first = m_view->url();
  QCOMPARE(QFileInfo(first.toLocalFile()).fileName(), QStringLiteral("sunset_mountainsH.html"));

  QStringList visited;
  QUrl at = first;
  for (int step = 0; step < 40; ++step) {
    const QString name = QFileInfo(at.toLocalFile()).fileName();
    QVERIFY2(!visited.contains(name), qPrintable(QStringLiteral("visited twice: ") + name));
    visited << name;
    // The page shows its number and its picture.
    QCOMPARE(js(QStringLiteral("document.querySelector('.page').textContent")).toString(),
             QStringLiteral("%1/12").arg(visited.size()));
    QTRY_VERIFY_WITH_TIMEOUT(
        js(QStringLiteral("document.querySelector('figure img').complete")).toBool(), 5000);
    QVERIFY2(js(QStringLiteral("document.querySelector('figure img').naturalWidth")).toInt() > 0,
             qPrintable(name));
    QVERIFY(follow(QStringLiteral("next")));
    at = m_view->url();
    if (at == first) break;
  }
  QCOMPARE(m_view->url(), first);
  QCOMPARE(visited.size(), 12);
  QStringList pages = QDir(m_app + QStringLiteral("/html")).entryList({QStringLiteral("*.html")});
  pages.removeAll(QStringLiteral("sample-index.html"));
  pages.removeAll(QStringLiteral("sample-list.html"));
  visited.sort();
  pages.sort();
  QCOMPARE(visited, pages);

  // And "previous" from the first page wraps to the last.
  QVERIFY(follow(QStringLiteral("prev")));
  QCOMPARE(js(QStringLiteral("document.querySelector('.page').textContent")).toString(),
           QStringLiteral("12/12"));
}

void BrowserSampleTest::listPageHasAnAnchorForEveryPage() {
  QVERIFY(load(QUrl::fromLocalFile(html(QStringLiteral("sample-list.html")))));
  const QStringList ids =
      js(QStringLiteral("Array.from(document.querySelectorAll('figure[id]')).map(e => e.id)"))
          .toStringList();
  QStringList expected;
  for (int page = 1; page <= 12; ++page) expected << QString::number(page);
  QCOMPARE(ids, expected);
  // Every thumbnail is there and decodes.
  QTRY_VERIFY_WITH_TIMEOUT(
      js(QStringLiteral("Array.from(document.images).every(i => i.complete)")).toBool(), 10000);
  QCOMPARE(js(QStringLiteral("Array.from(document.images).filter(i => i.naturalWidth > 0).length"))
               .toInt(),
           12);

  // The preview jumps to a page by its number: the anchor scrolls the page there, and the cell
  // leads to the image page of that number.
  for (int page : {5, 12}) {
    // From another page: a fragment of the page shown would only scroll.
    QVERIFY(load(QUrl(QStringLiteral("about:blank"))));
    QUrl url = QUrl::fromLocalFile(html(QStringLiteral("sample-list.html")));
    url.setFragment(QString::number(page));
    m_view->resize(1000, 300);
    QVERIFY(load(url));
    QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral("window.scrollY")).toDouble() > 0, 5000);
    QVERIFY(js(QStringLiteral("document.querySelector(':target') !== null")).toBool());
    QCOMPARE(js(QStringLiteral("document.querySelector(':target').id")).toString(),
             QString::number(page));
    QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
    js(QStringLiteral("document.querySelector(':target a').click()"));
    QVERIFY(WebViewDriver::arrived(finished));
    QCOMPARE(js(QStringLiteral("document.querySelector('.page').textContent")).toString(),
             QStringLiteral("%1/12").arg(page));
  }
  m_view->resize(1000, 3000);
}

void BrowserSampleTest::japaneseTextDecodes() {
  QVERIFY(load(QUrl::fromLocalFile(html(QStringLiteral("lighthouse.html")))));
  QCOMPARE(js(QStringLiteral("document.characterSet")).toString(), QStringLiteral("Shift_JIS"));
  QCOMPARE(js(QStringLiteral("document.querySelector('.comment').textContent")).toString(),
           m_comments.at(2));
  QCOMPARE(js(QStringLiteral("document.getElementById('next').textContent")).toString(),
           QStringLiteral("次へ →"));
  QCOMPARE(js(QStringLiteral("document.querySelector('h1').textContent")).toString(),
           QStringLiteral("写真アルバム sample"));

  // A page named in Japanese, and a comment with the wave dash of code page 932.
  QVERIFY(load(QUrl::fromLocalFile(html(QStringLiteral("紅葉H.html")))));
  QCOMPARE(js(QStringLiteral("document.querySelector('.comment').textContent")).toString(),
           m_comments.at(4));
  QVERIFY(js(QStringLiteral("document.querySelector('figure img').naturalWidth")).toInt() > 0);
  // A comment with the wave dash (81 60), which converters read as U+301C or U+FF5E: the page
  // must give back the bytes the user's project file holds.
  QVERIFY(load(QUrl::fromLocalFile(html(QStringLiteral("snow_peak.html")))));
  const QString shown =
      js(QStringLiteral("document.querySelector('.comment').textContent")).toString();
  QVERIFY(shown.contains(QChar(0x301C)) || shown.contains(QChar(0xFF5E)));
  QCOMPARE(encodeCp932(shown).bytes, encodeCp932(m_comments.at(10)).bytes);
}

void BrowserSampleTest::prepareServedAlbums() {
  if (m_server) return;
  // The large album: landscape and portrait pictures of several sizes, four to a row.
  const QString large = m_temp.filePath(QStringLiteral("large-album"));
  QVERIFY(makeAlbumFolder(large, m_app,
                          {QStringLiteral("images"), QStringLiteral("thumbnails"),
                           QStringLiteral("thumbnails-small")}));
  SettingsText project;
  project.header = QStringLiteral("large");
  project.filePath = QStringLiteral("./html");
  project.thumbnailCount = QStringLiteral("4");
  project.returnUrl = QStringLiteral("large-index.html");
  for (int i = 1; i <= kLargeAlbumPictures; ++i) {
    const bool wide = i % 3 != 0;
    const QString name =
        QStringLiteral("p%1%2.jpg").arg(i, 3, 10, QLatin1Char('0')).arg(wide ? "H" : "");
    QImage picture(wide ? QSize(600 + i, 400) : QSize(400, 600 + i), QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(i * 37 % 360, 120, 200));
    QVERIFY(picture.save(large + QStringLiteral("/images/") + name, "JPEG", 60));
    // The screen-size copies the picture pages show: the picture's own size at this size.
    for (const int side : kScreenCopySides) {
      QVERIFY(QDir().mkpath(large + u'/' + screenCopiesFolderName(side)));
      QVERIFY(picture.save(large + u'/' + screenCopiesFolderName(side) + u'/' + name, "JPEG", 60));
    }
    QVERIFY(picture.scaled(picture.size() / 2)
                .save(large + QStringLiteral("/thumbnails/") + name + QStringLiteral(".jpg"),
                      "JPEG", 60));
    QVERIFY(picture.scaled(picture.size() / 4)
                .save(large + QStringLiteral("/thumbnails-small/") + name + QStringLiteral(".jpg"),
                      "JPEG", 60));
    project.entries << name;
  }
  const std::optional<RunReport> report = generateAlbum(large, project);
  QVERIFY(report);
  QVERIFY2(report->complete(), qPrintable(failureMessage(*report)));
  QCOMPARE(report->imagePages, kLargeAlbumPictures);

  m_server = new SlowAlbumServer;
  m_server->serve(QStringLiteral("sample"), m_app);
  m_server->serve(QStringLiteral("large"), large);
  m_served = new QWebEngineView;
  m_served->setPage(new QWebEnginePage(m_server->profile(), m_served));
  m_served->resize(1280, 800);
  m_served->show();
}

bool BrowserSampleTest::loadAndSettle(const QUrl& url) {
  if (!load(m_served, url)) return false;
  // Pictures the browser put off (lazy ones far below) are not waited for.
  const QString arrived = QStringLiteral(
      "Array.from(document.images).every(i => i.complete || "
      "i.getBoundingClientRect().top > 2 * innerHeight)");
  WebViewDriver page(m_served);
  return page.waitFor(arrived, 20000) && page.frameDrawn();
}

double BrowserSampleTest::layoutShift() {
  // The shifts of the frames drawn so far are taken from the observer's buffer at once; later
  // ones come to its callback. What moved is kept for the message of a failure.
  js(m_served,
     QStringLiteral(
         "(() => { window.shifts = 0; window.moved = []; const count = entries => { "
         "for (const e of entries) if (!e.hadRecentInput) { "
         "window.shifts += e.value; window.moved.push(...e.sources.map(s => "
         "[s.node ? s.node.outerHTML.slice(0, 60) : '', s.previousRect, s.currentRect])); "
         "} }; const observer = new PerformanceObserver(list => count(list.getEntries())); "
         "observer.observe({type: 'layout-shift', buffered: true}); "
         "count(observer.takeRecords()); })()"));
  return js(m_served, QStringLiteral("window.shifts")).toDouble();
}

QString BrowserSampleTest::buttonBoxes() {
  return js(m_served, QStringLiteral("JSON.stringify(['prev', 'list', 'next'].map(id => { const r "
                                     "= document.getElementById(id).getBoundingClientRect(); "
                                     "return [r.x, r.y, r.width, r.height]; }))"))
      .toString();
}

void BrowserSampleTest::pagesRequestOnlyFilesThatExist() {
  prepareServedAlbums();
  QVERIFY(m_served);
  m_server->setPictureDelay(0);
  m_served->resize(1280, 800);
  for (const QString& host : {QStringLiteral("sample"), QStringLiteral("large")}) {
    m_server->clearLog();
    // The index, every picture page by "next" until the walk is back at the first, the list
    // page scrolled to its end so that every thumbnail is asked for.
    QVERIFY(loadAndSettle(served(host, host + QStringLiteral("-index.html"))));
    QSignalSpy finished(m_served, &QWebEngineView::loadFinished);
    js(m_served, QStringLiteral("document.getElementById('start').click()"));
    QVERIFY(WebViewDriver::arrived(finished));
    const QUrl first = m_served->url();
    int pages = 0;
    do {
      // The load event waited for the picture: it is there and decodes. Then on to the next.
      finished.clear();
      const QUrl at = m_served->url();
      QVERIFY2(js(m_served, QStringLiteral("(() => { const p = document.getElementById('photo'); "
                                           "document.getElementById('next').click(); "
                                           "return p.complete && p.naturalWidth > 0; })()"))
                   .toBool(),
               qPrintable(at.toString()));
      QVERIFY2(WebViewDriver::arrived(finished),
               qPrintable(at.toString() + QString::number(pages)));
      ++pages;
    } while (m_served->url() != first && pages <= kLargeAlbumPictures);
    QCOMPARE(pages, host == QLatin1String("sample") ? 12 : kLargeAlbumPictures);
    QVERIFY(loadAndSettle(served(host, host + QStringLiteral("-list.html"))));
    for (int y = 0; y < js(m_served, QStringLiteral("document.body.scrollHeight")).toInt();
         y += 600) {
      js(m_served, QStringLiteral("window.scrollTo(0, %1)").arg(y));
      // Drawn there: the pictures in view are asked for before the next step.
      QVERIFY(WebViewDriver(m_served).frameDrawn());
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        js(m_served, QStringLiteral("Array.from(document.images).every(i => i.complete && "
                                    "i.naturalWidth > 0)"))
            .toBool(),
        20000);
    QVERIFY2(m_server->failed().isEmpty(), qPrintable(m_server->failed().join(u'\n')));
    QVERIFY2(m_server->foreign().isEmpty(), qPrintable(m_server->foreign().join(u'\n')));
    QVERIFY(m_server->requests() > pages * 2);
  }
}

void BrowserSampleTest::nothingMovesWhilePicturesArrive() {
  prepareServedAlbums();
  QVERIFY(m_served);
  // Long enough that the page is laid out and painted before any picture is there.
  m_server->setPictureDelay(400);
  const QString firstPaint =
      QStringLiteral("performance.timeOrigin + performance.getEntriesByType('paint')[0].startTime");
  struct Case {
    QString host, page;
  } cases[] = {
      {QStringLiteral("sample"), QStringLiteral("sample-list.html")},
      {QStringLiteral("sample"), QStringLiteral("sunset_mountainsH.html")},  // landscape
      {QStringLiteral("sample"), QStringLiteral("lighthouse.html")},         // portrait
      {QStringLiteral("large"), QStringLiteral("large-list.html")},
      {QStringLiteral("large"), QStringLiteral("large-list.html#250")},
      {QStringLiteral("large"), QStringLiteral("p250H.html")},
      {QStringLiteral("large"), QStringLiteral("p249.html")},
  };
  int visit = 0;
  for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
    m_served->resize(size);
    for (const Case& c : cases) {
      // A host name of its own each time: no picture comes from the browser's cache.
      const QString host = QStringLiteral("v%1.%2").arg(++visit).arg(c.host);
      const QString what =
          QStringLiteral("%1 at %2x%3").arg(c.page).arg(size.width()).arg(size.height());
      // On a starved machine (the sanitizers, a loaded CI) the first paint can come later than
      // the delay: the visit is made again with a longer one, since a picture that came first
      // would hide the shift this test looks for.
      bool paintedFirst = false;
      for (int delay = 400; !paintedFirst && delay <= 6400; delay *= 4) {
        m_server->setPictureDelay(delay);
        QVERIFY(load(m_served, QUrl(QStringLiteral("about:blank"))));
        m_server->clearLog();
        QVERIFY2(loadAndSettle(served(QStringLiteral("d%1").arg(delay) + host, c.page)),
                 qPrintable(what));
        const QList<qint64> pictures = m_server->pictureTimes();
        QVERIFY2(!pictures.isEmpty(), qPrintable(what + QStringLiteral(": no picture came")));
        paintedFirst = *std::min_element(pictures.begin(), pictures.end()) >
                       js(m_served, firstPaint).toDouble();
      }
      QVERIFY2(paintedFirst,
               qPrintable(what + QStringLiteral(": a picture came before the first paint")));
      const double shift = layoutShift();
      QVERIFY2(shift == 0.0,
               qPrintable(what + QStringLiteral(": shifted by %1: ").arg(shift) +
                          js(m_served, QStringLiteral("JSON.stringify(window.moved)")).toString()));
    }
  }
  // The measure sees a shift when there is one.
  js(m_served, QStringLiteral("document.body.prepend(Object.assign(document.createElement('div'), "
                              "{style: 'height: 200px'}))"));
  QTRY_VERIFY(js(m_served, QStringLiteral("window.shifts")).toDouble() > 0);
  m_server->setPictureDelay(0);
}

void BrowserSampleTest::buttonsStayAtOnePlace() {
  prepareServedAlbums();
  QVERIFY(m_served);
  m_server->setPictureDelay(0);
  // A landscape picture with a comment, portrait ones with and without, on a desktop and a phone.
  for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
    m_served->resize(size);
    QString first;
    for (const QString& page :
         {QStringLiteral("sunset_mountainsH.html"), QStringLiteral("lighthouse.html"),
          QStringLiteral("waterfall.html"), QStringLiteral("snow_peak.html")}) {
      QVERIFY(loadAndSettle(served(QStringLiteral("sample"), page)));
      const QString boxes = buttonBoxes();
      if (first.isEmpty()) first = boxes;
      QCOMPARE(boxes, first);
      // On the screen, below the picture and clear of it.
      const QVariantList box = QJsonDocument::fromJson(boxes.toUtf8()).toVariant().toList();
      const double top = box.at(1).toList().at(1).toDouble();
      QVERIFY2(top + box.at(1).toList().at(3).toDouble() <= size.height(), qPrintable(boxes));
      QVERIFY(js(m_served,
                 QStringLiteral("document.getElementById('photo').getBoundingClientRect().bottom"))
                  .toDouble() <= top);
      // On a phone a comment follows the picture at once, not at the foot of its box.
      const double gap =
          js(m_served, QStringLiteral("(() => { const c = document.querySelector('.comment'); "
                                      "return c.textContent ? c.getBoundingClientRect().top - "
                                      "document.getElementById('photo').getBoundingClientRect()"
                                      ".bottom : 0; })()"))
              .toDouble();
      if (size.width() < 640) QVERIFY2(gap >= 0 && gap <= 16, qPrintable(page + QStringLiteral(": %1").arg(gap)));
      // On a phone the picture and its facts stand right above the buttons: no empty band
      // between them, whatever the picture's shape.
      const double band =
          js(m_served, QStringLiteral("(() => { const bottoms = ['#photo', '.comment', '.about', '.facts']"
                                      ".map(s => document.querySelector(s))"
                                      ".filter(e => e && e.getClientRects().length)"
                                      ".map(e => e.getBoundingClientRect().bottom);"
                                      "return document.querySelector('nav').getBoundingClientRect()"
                                      ".top - Math.max(...bottoms); })()"))
              .toDouble();
      if (size.width() < 640) QVERIFY2(band >= 0 && band <= 16, qPrintable(page + QStringLiteral(": band %1").arg(band)));
    }
  }
}

void BrowserSampleTest::shortRowKeepsItsSlots() {
  prepareServedAlbums();
  QVERIFY(m_served);
  m_server->setPictureDelay(0);
  // The sample's last row is one picture and two dummies: it stands in the first column, as wide
  // as the cells above it, and nothing takes the empty slots.
  for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
    m_served->resize(size);
    QVERIFY(loadAndSettle(served(QStringLiteral("sample"), QStringLiteral("sample-list.html"))));
    const QString box = QStringLiteral(
        "(() => { const r = document.getElementById('%1').getBoundingClientRect(); "
        "return [r.x, r.width].join(); })()");
    QCOMPARE(js(m_served, box.arg(12)).toString(), js(m_served, box.arg(1)).toString());
    // Behind a spacer, and in a full row.
    QCOMPARE(js(m_served, box.arg(5)).toString(), js(m_served, box.arg(3)).toString());
    QCOMPARE(js(m_served, box.arg(11)).toString(), js(m_served, box.arg(3)).toString());
    QCOMPARE(
        js(m_served, QStringLiteral("document.getElementById('12').parentElement.children.length"))
            .toInt(),
        1);
  }
  // Rows of four: on a wide screen the fourth cell stands beside the third; on a phone it wraps
  // below the first, in the first column, and the next row starts a line of its own there too.
  const QString place = QStringLiteral(
      "(() => { const r = document.getElementById('%1').getBoundingClientRect(); "
      "return [Math.round(r.x), Math.round(r.y)]; })()");
  const auto at = [&](int cell) { return js(m_served, place.arg(cell)).toList(); };
  for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
    m_served->resize(size);
    QVERIFY(loadAndSettle(served(QStringLiteral("large"), QStringLiteral("large-list.html"))));
    const bool phone = size.width() < 640;
    const QVariantList first = at(1), fourth = at(4), fifth = at(5), sixth = at(6);
    QCOMPARE(fourth.at(0) == first.at(0), phone);
    QCOMPARE(fourth.at(1) == first.at(1), !phone);
    QCOMPARE(fifth.at(0), first.at(0));
    QVERIFY(fifth.at(1).toInt() > fourth.at(1).toInt());
    QVERIFY(sixth.at(0).toInt() > fifth.at(0).toInt());
    // Nothing sticks out sideways.
    QVERIFY(js(m_served, QStringLiteral("document.documentElement.scrollWidth <= innerWidth"))
                .toBool());
  }
}

void BrowserSampleTest::listFetchesTheThumbnailSizeItShows() {
  prepareServedAlbums();
  QVERIFY(m_served);
  m_server->setPictureDelay(0);
  // Rows of four: three columns of about 130 pixels on a phone take the thumbnails at half
  // size; four of about 290 on a wide screen take the full ones. Each size under a host of its
  // own: a browser that already holds the larger file may keep showing it.
  for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
    m_served->resize(size);
    const QString host = QStringLiteral("w%1.large").arg(size.width());
    QVERIFY(loadAndSettle(served(host, QStringLiteral("large-list.html"))));
    const QString folder = size.width() < 640 ? QStringLiteral("/thumbnails-small/")
                                              : QStringLiteral("/thumbnails/");
    const QString shown = js(m_served, QStringLiteral("document.images[0].currentSrc")).toString();
    QVERIFY2(shown.contains(folder), qPrintable(shown));
    QVERIFY(js(m_served, QStringLiteral("document.images[0].naturalWidth > 0")).toBool());
  }
}

// The list page makes pictures only of the rows within a screen of the view, at the top and
// wherever the view jumps to; every cell in view shows its thumbnail. Without scripts every
// cell has its picture all the same (the browser then loads every one, lazy or not).
void BrowserSampleTest::listMakesPicturesOnlyNearTheView() {
  prepareServedAlbums();
  QVERIFY(m_served);
  m_server->setPictureDelay(0);
  m_served->resize(1280, 800);
  // The cells in view, those of them showing their thumbnail, and the pictures in the page.
  const QString state = QStringLiteral(
      "(() => { const cells = Array.from(document.querySelectorAll('figure.cell')).filter(c => {"
      "  const r = c.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; });"
      "  const shown = cells.filter(c => { const i = c.querySelector('img');"
      "    return i && i.complete && i.naturalWidth > 0; });"
      "  return [cells.length, shown.length, document.images.length].join(' '); })()");
  m_server->clearLog();
  QVERIFY(loadAndSettle(served(QStringLiteral("near.large"), QStringLiteral("large-list.html"))));
  for (const QString& anchor : {QString(), QStringLiteral("250"), QStringLiteral("120"),
                               QStringLiteral("300"), QStringLiteral("1")}) {
    if (!anchor.isEmpty()) js(m_served, QStringLiteral("location.hash = '%1'").arg(anchor));
    QStringList counts;
    QTRY_VERIFY_WITH_TIMEOUT(
        (counts = js(m_served, state).toString().split(u' ')).size() == 3 &&
            counts[0].toInt() > 0 && counts[0] == counts[1],
        10000);
    QVERIFY2(counts[2].toInt() < kLargeAlbumPictures / 2,
             qPrintable(QStringLiteral("#%1: %2 pictures").arg(anchor, counts[2])));
  }
  QVERIFY2(m_server->pictureTimes().size() < kLargeAlbumPictures / 2,
           qPrintable(QString::number(m_server->pictureTimes().size())));
  // A link whose picture is still held in its markup has a name all the same: a screen reader
  // reads every cell of the list, made or not.
  const QString namelessLinks = QStringLiteral(
      "Array.from(document.links).filter(a => {"
      "  if ((a.getAttribute('aria-label') || '').trim()) return false;"
      "  const c = a.cloneNode(true); c.querySelectorAll('noscript').forEach(n => n.remove());"
      "  return !c.textContent.trim() &&"
      "    !Array.from(c.querySelectorAll('img')).some(i => i.alt.trim()); }).length");
  QCOMPARE(js(m_served, namelessLinks).toInt(), 0);

  m_served->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  m_server->clearLog();
  const bool loaded =
      load(m_served, served(QStringLiteral("noscript.large"), QStringLiteral("large-list.html")));
  QTRY_COMPARE_WITH_TIMEOUT(m_server->pictureTimes().size(), kLargeAlbumPictures, 20000);
  m_served->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
  QVERIFY(loaded);
  QCOMPARE(js(m_served, namelessLinks).toInt(), 0);
  QVERIFY2(m_server->failed().isEmpty(), qPrintable(m_server->failed().join(u'\n')));
}

void BrowserSampleTest::listButtonLandsOnThePicturesCell() {
  prepareServedAlbums();
  QVERIFY(m_served);
  m_server->setPictureDelay(200);
  struct Case {
    QString host, page;
    int number;
  } cases[] = {
      {QStringLiteral("sample"), QStringLiteral("fieldsH.html"), 8},
      {QStringLiteral("large"), QStringLiteral("p250H.html"), 250},
      {QStringLiteral("large"), QStringLiteral("p003.html"), 3},
      {QStringLiteral("large"), QStringLiteral("p300.html"), 300},
  };
  for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
    m_served->resize(size);
    for (const Case& c : cases) {
      QVERIFY(loadAndSettle(served(c.host, c.page)));
      QSignalSpy finished(m_served, &QWebEngineView::loadFinished);
      js(m_served, QStringLiteral("document.getElementById('list').click()"));
      QVERIFY(WebViewDriver::arrived(finished));
      QVERIFY(loadAndSettle(m_served->url()));
      const QString what = QStringLiteral("%1 at %2 wide").arg(c.page).arg(size.width());
      // The cell of that picture is the one marked, and the whole of it is on the screen.
      QCOMPARE(
          js(m_served, QStringLiteral("document.querySelector(':target').closest('figure').id"))
              .toString(),
          QString::number(c.number));
      QVERIFY2(js(m_served, QStringLiteral("getComputedStyle(document.querySelector(':target'))"
                                           ".outlineStyle !== 'none'"))
                   .toBool(),
               qPrintable(what));
      QVERIFY2(js(m_served, QStringLiteral("(() => { const r = document.querySelector(':target')"
                                           ".closest('figure').getBoundingClientRect(); return "
                                           "r.top >= 0 && r.bottom <= innerHeight; })()"))
                   .toBool(),
               qPrintable(what));
    }
  }
  m_server->setPictureDelay(0);
}

BrowserSampleTest::KeyFate BrowserSampleTest::sendKey(Qt::Key key,
                                                      Qt::KeyboardModifiers modifiers) {
  static const QHash<Qt::Key, QString> kNames = {{Qt::Key_Left, QStringLiteral("ArrowLeft")},
                                                 {Qt::Key_Right, QStringLiteral("ArrowRight")},
                                                 {Qt::Key_Escape, QStringLiteral("Escape")}};
  WebViewDriver page(m_served);
  // The page listens on the document: a listener on the window hears each key after it, and
  // whether the page took it.
  page.js(
      QStringLiteral("window.keysHeard = {}; if (!window.hearingKeys) { "
                     "window.hearingKeys = true; addEventListener('keydown', e => { "
                     "keysHeard[e.key] = e.defaultPrevented ? 'taken' : 'left'; }); }"));
  QSignalSpy started(m_served, &QWebEngineView::loadStarted);
  QTest::keyClick(m_served->focusProxy(), key, modifiers);
  const QString heard =
      QStringLiteral("(window.keysHeard || {})['%1'] || ''").arg(kNames.value(key));
  QString fate;
  const bool answered = WebViewDriver::until(
      [&] { return !started.isEmpty() || !(fate = page.js(heard).toString()).isEmpty(); }, 20000);
  // A key the page took starts its navigation at once.
  if (fate == u"taken") WebViewDriver::arrived(started);
  if (!started.isEmpty()) return KeyFate::Navigated;
  return answered && fate == u"left" ? KeyFate::Ignored : KeyFate::Lost;
}

bool BrowserSampleTest::swipe(QPointingDevice* touch, QPoint from, QPoint to,
                              const QSignalSpy& started) {
  WebViewDriver page(m_served);
  // The page listens on the document: a listener on the window hears each touch after it.
  page.js(QStringLiteral(
      "window.touchHeard = ''; if (!window.hearingTouches) { window.hearingTouches = true; "
      "addEventListener('touchstart', () => { touchHeard = 'start'; }, {passive: true}); "
      "for (const type of ['touchend', 'touchcancel']) "
      "addEventListener(type, () => { touchHeard = 'end'; }, {passive: true}); }"));
  const QString heard = QStringLiteral("window.touchHeard !== ''");
  QWindow* window = m_served->window()->windowHandle();
  for (int attempt = 0; attempt < 3; ++attempt) {
    QTest::touchEvent(window, touch).press(0, from, window);
    for (int step = 1; step <= 4; ++step)
      QTest::touchEvent(window, touch).move(0, from + (to - from) * step / 4, window);
    QTest::touchEvent(window, touch).release(0, to, window);
    if (WebViewDriver::until([&] { return !started.isEmpty() || page.js(heard).toBool(); }, 2000))
      return true;
  }
  return false;
}

void BrowserSampleTest::keysAndSwipeMoveUnlessAModifierOrAFieldHasThem() {
  prepareServedAlbums();
  QVERIFY(m_served);
  m_server->setPictureDelay(0);
  m_served->resize(1280, 800);
  const QUrl lighthouse = served(QStringLiteral("sample"), QStringLiteral("lighthouse.html"));
  auto page = [this] { return QFileInfo(m_served->url().path()).fileName(); };

  // With a modifier held the keys belong to the browser or the system.
  QVERIFY(loadAndSettle(lighthouse));
  m_served->setFocus();
  for (const Qt::KeyboardModifier modifier :
       {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
    QVERIFY2(sendKey(Qt::Key_Right, modifier) == KeyFate::Ignored,
             qPrintable(QString::number(modifier)));
  // A field with the focus keeps its keys.
  js(m_served, QStringLiteral("const f = document.createElement('input'); "
                              "document.body.append(f); f.focus();"));
  for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Escape})
    QCOMPARE(sendKey(key), KeyFate::Ignored);

  // ← and → move, Escape goes to the picture's cell in the list.
  QVERIFY(loadAndSettle(lighthouse));
  m_served->setFocus();
  QCOMPARE(sendKey(Qt::Key_Right), KeyFate::Navigated);
  QTRY_COMPARE(page(), QStringLiteral("forest_path.html"));
  QVERIFY(loadAndSettle(m_served->url()));
  QCOMPARE(sendKey(Qt::Key_Left), KeyFate::Navigated);
  QTRY_COMPARE(page(), QStringLiteral("lighthouse.html"));
  QVERIFY(loadAndSettle(m_served->url()));
  QCOMPARE(sendKey(Qt::Key_Escape), KeyFate::Navigated);
  QTRY_COMPARE(page(), QStringLiteral("sample-list.html"));
  QCOMPARE(m_served->url().fragment(), QStringLiteral("3/12"));

  // A swipe to the left is "next", to the right "previous"; a short or mostly upright one
  // scrolls and moves nothing.
  // The device is the caller's: gone with the test, not left to the end of the process.
  const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
  QPointingDevice* touch = device.get();
  m_served->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_served));
  struct Swipe {
    QPoint from, to;
    QString lands;
  } swipes[] = {
      {{900, 400}, {500, 420}, QStringLiteral("forest_path.html")},
      {{500, 400}, {900, 380}, QStringLiteral("lake_morningH.html")},
      {{600, 400}, {630, 400}, QStringLiteral("lighthouse.html")},
      {{600, 200}, {680, 600}, QStringLiteral("lighthouse.html")},
  };
  for (const Swipe& s : swipes) {
    // The browser learns of the page's touch listeners with a frame drawn after the load
    // (loadAndSettle waits for one).
    QVERIFY(loadAndSettle(lighthouse));
    const QString what = QStringLiteral("swipe %1").arg(&s - swipes + 1);
    QSignalSpy started(m_served, &QWebEngineView::loadStarted);
    QVERIFY2(swipe(touch, s.from, s.to, started), qPrintable(what));
    if (s.lands == QLatin1String("lighthouse.html")) {
      // The page had the whole of the touch, and started nothing.
      QVERIFY2(WebViewDriver(m_served).waitFor(QStringLiteral("window.touchHeard === 'end'")),
               qPrintable(what));
      QVERIFY2(started.isEmpty(), qPrintable(what));
    } else {
      QVERIFY2(WebViewDriver::arrived(started), qPrintable(what));
    }
    QTRY_COMPARE(page(), s.lands);
  }
}

// A camera's pictures, landscape and portrait, with every screen-size copy: the browser takes
// the smallest copy that is sharp in the picture's box, never more than 1.5 times the pixels
// the box shows unless no smaller copy is there, on a laptop, a desktop and a large screen.
void BrowserSampleTest::pictureTakesTheCopyItsBoxNeeds() {
  prepareServedAlbums();
  QVERIFY(m_served);
  const QString album = m_temp.filePath(QStringLiteral("sizes-album"));
  QVERIFY(makeAlbumFolder(album, m_app, {QStringLiteral("images")}));
  SettingsText project;
  project.header = QStringLiteral("sizes");
  project.filePath = QStringLiteral("./html");
  for (const auto& [name, size] : {std::pair{QStringLiteral("wide.jpg"), QSize(6000, 4000)},
                                   std::pair{QStringLiteral("tall.jpg"), QSize(4000, 6000)}}) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(album + QStringLiteral("/images/") + name, "JPEG", 50));
    // The page names the copies there are by the picture's own size; what they hold is not
    // looked at.
    const QImage small = picture.scaled(size / 40);
    for (const int side : kScreenCopySides) {
      QVERIFY(QDir().mkpath(album + u'/' + screenCopiesFolderName(side)));
      QVERIFY(small.save(album + u'/' + screenCopiesFolderName(side) + u'/' + name, "JPEG", 50));
    }
    project.entries << name;
  }
  const std::optional<RunReport> report = generateAlbum(album, project);
  QVERIFY(report);
  QVERIFY2(report->complete(), qPrintable(failureMessage(*report)));

  // The device pixels of the picture in its box (shown whole, at its shape), and the width of
  // the copy the browser took, from its srcset.
  const QString taken = QStringLiteral(
      "(() => { const i = document.getElementById('photo'); const r = i.getBoundingClientRect();"
      "  const shape = i.getAttribute('width') / i.getAttribute('height');"
      "  const needed = Math.min(r.width, r.height * shape) * devicePixelRatio;"
      "  const copies = i.srcset.split(',').map(c => c.trim().split(' '));"
      "  const chosen = copies.find(c => i.currentSrc.endsWith(c[0].replace('..', '')));"
      "  return [needed, chosen ? parseInt(chosen[1]) : -1,"
      "          Math.min(...copies.map(c => parseInt(c[1])))].join(' '); })()");
  for (const QSize window : {QSize(1350, 800), QSize(1920, 1080), QSize(2560, 1440)}) {
    m_served->resize(window);
    for (const QString& page : {QStringLiteral("wide.html"), QStringLiteral("tall.html")}) {
      // A host name of its own each time: no copy comes from the cache, where the page before
      // put the copy it fetched ahead for this one.
      const QString host = QStringLiteral("sizes%1%2").arg(window.width()).arg(page.front());
      m_server->serve(host, album);
      QVERIFY(loadAndSettle(served(host, page)));
      const QStringList f = js(m_served, taken).toString().split(u' ');
      QCOMPARE(f.size(), 3);
      const double needed = f[0].toDouble();
      const int chosen = f[1].toInt(), smallest = f[2].toInt();
      const QString what = QStringLiteral("%1x%2 %3: needs %4, took %5")
                               .arg(window.width()).arg(window.height()).arg(page)
                               .arg(needed).arg(chosen);
      QVERIFY2(chosen > 0, qPrintable(what));
      QVERIFY2(chosen >= needed * 0.98, qPrintable(what));
      QVERIFY2(chosen <= 1.5 * needed || chosen == smallest, qPrintable(what));
    }
  }
}

FERN_OFFSCREEN_TEST_MAIN(BrowserSampleTest)
#include "browser_sample_test.moc"
