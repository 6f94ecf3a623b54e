// An album whose picture names and header hold blanks, "#", "%", "?", "&", "'", Japanese, the
// wave dash 〜 U+301C, accented letters and an emoji, written with the shipped template and
// walked in a real browser (QtWebEngine, offscreen): from the index to the first picture, then
// "next" through every page back to the first, each picture shown; the list page shows every
// thumbnail and leads to each page.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWebEngineView>
#include <QtTest>

#include "generate/generation_run.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "offscreen_test_main.h"
#include "support/fake_prompt.h"
#include "web_view_driver.h"

using namespace album;

namespace {

const QStringList kNames = {
    u"space name.jpg"_qs, u"a#b.jpg"_qs,    u"50%.png"_qs,    u"what?.jpg"_qs,  u"tom&jerry.jpg"_qs,
    u"it's.jpg"_qs,       u"港の朝.jpg"_qs, u"波〜浜.jpg"_qs, u"Zürich.jpg"_qs, u"a😀.jpg"_qs};
const QString kHeader = u"旅 Müller #1"_qs;

}  // namespace

class BrowserNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void nextVisitsEveryPageWithItsPicture();
  void listPageShowsEveryThumbnailAndLeadsToItsPage();
  void cleanupTestCase();

 private:
  QString pageFile(const QUrl& url) const { return QFileInfo(url.toLocalFile()).fileName(); }

  QTemporaryDir m_temp;
  QString m_app;
  QWebEngineView* m_view = nullptr;
  std::unique_ptr<WebViewDriver> m_browser;
};

void BrowserNamesTest::initTestCase() {
  QVERIFY(m_temp.isValid());
  m_app = m_temp.path() + u'/';
  const QString shipped = QStringLiteral(FERN_SOURCE_DATA_DIR "/tt1-デフォルト");
  QDir().mkpath(m_app + u"tt1-デフォルト"_qs);
  for (const QString& name : QDir(shipped).entryList(QDir::Files))
    QVERIFY(QFile::copy(shipped + u'/' + name, m_app + u"tt1-デフォルト/"_qs + name));
  QDir().mkpath(m_app + u"html"_qs);
  QDir().mkpath(m_app + u"images"_qs);
  QDir().mkpath(m_app + u"thumbnails"_qs);
  QStringList entries;
  for (const QString& name : kNames) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const char* format = name.endsWith(u".png") ? "PNG" : "JPEG";
    QVERIFY(picture.save(m_app + u"images/"_qs + name, format));
    QVERIFY(
        picture.scaled(20, 15).save(m_app + u"thumbnails/"_qs + thumbnailFileName(name), format));
    // The picture pages show the screen-size copies, the picture's own size for one this small.
    for (const int side : kScreenCopySides) {
      QDir().mkpath(m_app + screenCopiesFolderName(side));
      QVERIFY(picture.save(m_app + screenCopiesFolderName(side) + u'/' + name, format));
    }
    entries << name + u"/comment"_qs;
  }
  Settings settings = Settings::defaults();
  settings.ThumbnailCount = 3;
  settings.SaveFlag = u"0"_qs;
  FormFields fields;
  fields.header = kHeader;
  fields.outputFolder = u"html"_qs;
  fields.backgroundColour = u"#ffffff"_qs;
  fields.textColour = u"#000000"_qs;
  ImageList list;
  list.assign(entries);
  ReForm(list, settings.ThumbnailCount);
  FakePrompt prompt{true};
  SystemClock clock;
  const RunReport report =
      runGeneration(m_app, settings, fields, list, prompt, clock, nullptr, u"Fernlightpage"_qs);
  QVERIFY2(report.complete(), qPrintable(failureMessage(report)));

  m_view = new QWebEngineView;
  m_view->resize(1000, 3000);  // tall enough that no thumbnail is left to lazy loading
  m_view->show();
  m_browser = std::make_unique<WebViewDriver>(m_view);
}

void BrowserNamesTest::cleanupTestCase() {
  m_browser.reset();
  delete m_view;
  m_view = nullptr;
}

void BrowserNamesTest::nextVisitsEveryPageWithItsPicture() {
  QVERIFY(m_browser->load(QUrl::fromLocalFile(m_app + u"html/"_qs + kHeader + u"-index.html"_qs)));
  QVERIFY(m_browser->click(u"#start"_qs));
  const QUrl first = m_view->url();
  QCOMPARE(pageFile(first), u"space name.html"_qs);
  QStringList visited;
  for (int step = 0; step <= kNames.size(); ++step) {
    const QString name = pageFile(m_view->url());
    QVERIFY2(QFileInfo::exists(m_view->url().toLocalFile()), qPrintable(name));
    QVERIFY2(!visited.contains(name), qPrintable(u"visited twice: "_qs + name));
    visited << name;
    QVERIFY2(m_browser->picturesShown(), qPrintable(name));
    QVERIFY(m_browser->click(u"a[rel=next]"_qs));
    if (m_view->url() == first) break;
  }
  QCOMPARE(visited.size(), kNames.size());
  QStringList expected;
  for (const QString& name : kNames) expected << name.section(u'.', 0, 0) + u".html"_qs;
  QCOMPARE(visited, expected);
  // The page names its header and picture as they are, however the addresses spell them.
  QVERIFY(m_browser->click(u"a[rel=prev]"_qs));
  QVERIFY(m_browser->js(u"document.body.innerText"_qs).toString().contains(kHeader));
  QVERIFY(m_browser->js(u"document.title"_qs).toString().contains(kHeader));
}

void BrowserNamesTest::listPageShowsEveryThumbnailAndLeadsToItsPage() {
  const QUrl list = QUrl::fromLocalFile(m_app + u"html/"_qs + kHeader + u"-list.html"_qs);
  QVERIFY(m_browser->load(list));
  QVERIFY(m_browser->picturesShown());
  QCOMPARE(m_browser->js(u"document.images.length"_qs).toInt(), kNames.size());
  for (int page = 1; page <= kNames.size(); ++page) {
    QVERIFY(m_browser->load(list));
    QVERIFY(m_browser->click(QStringLiteral("[id='%1'] a").arg(page)));
    QCOMPARE(pageFile(m_view->url()), kNames[page - 1].section(u'.', 0, 0) + u".html"_qs);
  }
}

FERN_OFFSCREEN_TEST_MAIN(BrowserNamesTest)
#include "browser_names_test.moc"
