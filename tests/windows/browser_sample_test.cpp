// The sample album in a real browser: generated into a copy, opened in Chromium (QtWebEngine,
// offscreen), and walked as a visitor would: from the index to the first picture, then "next"
// until the walk comes back to the first. The list page has an anchor for every page, and the
// Japanese text of the code-page-932 pages reads as Japanese.
#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "generate/generation_run.h"
#include "generate/captions.h"
#include "offscreen_test_main.h"
#include "platform/cp932.h"
#include "settings/settings_file.h"
#include "support/sample_album.h"

namespace {

const QString kSample = QStringLiteral(FERN_TEST_DATA "/../../examples/sample-album");

class YesPrompt : public Prompt {
 public:
  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString&) override { return true; }
  QStringList messages;
};

}  // namespace

class BrowserSampleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void nextVisitsEveryPageAndComesBackToTheFirst();
  void listPageHasAnAnchorForEveryPage();
  void japaneseTextDecodes();
  void cleanupTestCase();

 private:
  bool load(const QUrl& url);
  // Runs script in the page shown and waits for its result.
  QVariant js(const QString& script);
  // Clicks the element of that id and waits for the page it leads to.
  bool follow(const QString& id);
  QString html(const QString& name) const { return m_app + QStringLiteral("/html/") + name; }

  QTemporaryDir m_temp;
  QString m_app;
  QWebEngineView* m_view = nullptr;
  QStringList m_comments;  // the comment of each page, in page order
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
}

bool BrowserSampleTest::load(const QUrl& url) {
  QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
  m_view->load(url);
  if (!finished.wait(20000)) return false;
  return finished.last().value(0).toBool();
}

QVariant BrowserSampleTest::js(const QString& script) {
  QVariant result;
  bool done = false;
  m_view->page()->runJavaScript(script, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < 10000) QTest::qWait(5);
  if (!done) qWarning("script did not answer: %s", qPrintable(script));
  return result;
}

bool BrowserSampleTest::follow(const QString& id) {
  QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
  js(QStringLiteral("document.getElementById('%1').click()").arg(id));
  return finished.wait(20000) && finished.last().value(0).toBool();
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
    QVERIFY(finished.wait(20000));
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

FERN_OFFSCREEN_TEST_MAIN(BrowserSampleTest)
#include "browser_sample_test.moc"
