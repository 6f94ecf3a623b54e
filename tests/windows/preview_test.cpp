// The browser pane and the thumbnail loader.
#include <QImageReader>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "offscreen_test_main.h"
#include "platform/cp932.h"
#include "preview/browser_pane.h"
#include "preview/engine_flags.h"
#include "support/exif_jpeg.h"
#include "support/hostile_pictures.h"
#include "support/peak_memory.h"
#include "tools/decode_budget.h"
#include "web_view_driver.h"
#include "widgets/thumbnail_loader.h"

using namespace album;

using namespace exif_jpeg;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// A tall page whose text names its version, with anchors 1..50 far apart, as the list page
// names its cells after the page numbers.
QByteArray listPage(const QString& version) {
  QByteArray html = "<html><body><p id=\"v\">" + version.toUtf8() + "</p>";
  for (int i = 1; i <= 50; ++i)
    html += "<a name=\"" + QByteArray::number(i) + "\"></a><div style=\"height:300px\">" +
            QByteArray::number(i) + "</div>";
  return html + "</body></html>";
}

QVariant runScript(BrowserPane& pane, const QString& script) {
  return WebViewDriver(pane.view()).js(script);
}

// Every picture load started so far has ended and what it delivers has been delivered: the
// point after which a stale or cancelled load would have shown.
bool loadsSettled() {
  if (!pictureLoadPool()->waitForDone(20000)) return false;
  QCoreApplication::sendPostedEvents();
  return true;
}

QString shownVersion(BrowserPane& pane) {
  return runScript(pane, QStringLiteral("document.getElementById('v').textContent")).toString();
}

bool waitForLoad(QSignalSpy& spy) {
  if (spy.isEmpty() && !spy.wait(20000)) return false;
  const bool ok = spy.takeFirst().at(0).toBool();
  spy.clear();
  return ok;
}

}  // namespace

class PreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void addressToUrl_data();
  void addressToUrl();
  void engineFlags_data();
  void engineFlags();
  void noCacheNavigation_SamePageOtherAnchor_ShowsRewrittenPage();
  void reload_ShowsRewrittenPageAndKeepsThePlace();
  void goToAnchor_PageShown_ScrollsWithoutReading();
  void japaneseNames_ShownAndLinked_data();
  void japaneseNames_ShownAndLinked();

  void loadFitted_data();
  void loadFitted();
  void loadFitted_UnreadableFiles_GiveNull();
  void loadFitted_HostilePictures_data();
  void loadFitted_HostilePictures();
  void loader_DropsStaleResults();
  void loader_SamePictureAgain_LoadsOnce();
  void pageScripts_ReachNothingBeyondTheAlbum();

 private:
  QTemporaryDir m_dir;
};

void PreviewTest::addressToUrl_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<QUrl>("expected");
  const QString dir = m_dir.path();
  writeFile(dir + "/a#b.html", "x");
  const auto file = [](const QString& path, const QString& fragment) {
    QUrl u = QUrl::fromLocalFile(path);
    if (!fragment.isNull()) u.setFragment(fragment);
    return u;
  };
  QTest::newRow("path with anchor")
      << "/album/html/trip-list.html#3" << file("/album/html/trip-list.html", "3");
  QTest::newRow("empty anchor") << "/album/html/trip-list.html#"
                                << file("/album/html/trip-list.html", "");
  QTest::newRow("no anchor") << "/album/html/-list.html" << file("/album/html/-list.html", {});
  QTest::newRow("# in a folder name") << "/al#bum/x.html" << file("/al#bum/x.html", {});
  QTest::newRow("existing file with #") << dir + "/a#b.html" << file(dir + "/a#b.html", {});
  QTest::newRow("Japanese and blanks")
      << "/写真 集/旅-list.html#12" << file("/写真 集/旅-list.html", "12");
  QTest::newRow("relative path") << "html/x.html#2"
                                 << file(QDir::current().absoluteFilePath("html/x.html"), "2");
  QTest::newRow("http URL") << "http://example.com/a.html#top"
                            << QUrl("http://example.com/a.html#top");
  QTest::newRow("file URL") << "file:///tmp/a.html#4" << QUrl("file:///tmp/a.html#4");
  QTest::newRow("empty") << "" << QUrl();
}

void PreviewTest::addressToUrl() {
  QFETCH(QString, address);
  QFETCH(QUrl, expected);
  QCOMPARE(BrowserPane::addressToUrl(address), expected);
}

// The collector's switch joins the user's engine switches, and yields to a script-engine switch of
// the user's: the engine would take only one of the two.
void PreviewTest::engineFlags_data() {
  QTest::addColumn<QByteArray>("given");
  QTest::addColumn<QByteArray>("expected");
  const QByteArray ours = "--js-flags=--heap-growing-percent=5";
  QTest::newRow("none") << QByteArray() << ours;
  QTest::newRow("blank") << QByteArray("  ") << ours;
  QTest::newRow("others") << QByteArray("--disable-gpu") << "--disable-gpu " + ours;
  QTest::newRow("the user's script flags")
      << QByteArray("--disable-gpu --js-flags=--expose-gc")
      << QByteArray("--disable-gpu --js-flags=--expose-gc");
}

void PreviewTest::engineFlags() {
  QFETCH(QByteArray, given);
  QFETCH(QByteArray, expected);
  QCOMPARE(withPreviewEngineFlags(given), expected);
}

// The browser only scrolls when the address differs from the one shown by its anchor alone; a
// refresh after the list page was rewritten must show the new page all the same.
void PreviewTest::noCacheNavigation_SamePageOtherAnchor_ShowsRewrittenPage() {
  const QString page = m_dir.filePath("trip-list.html");
  writeFile(page, listPage("first"));
  BrowserPane pane;
  pane.resize(500, 400);
  pane.show();
  QSignalSpy loads(&pane, &BrowserPane::loadFinished);

  pane.navigate(page + "#1", true);
  QVERIFY(waitForLoad(loads));
  QCOMPARE(shownVersion(pane), QStringLiteral("first"));

  writeFile(page, listPage("second"));
  pane.navigate(page + "#40", true);
  QVERIFY(waitForLoad(loads));
  QCOMPARE(shownVersion(pane), QStringLiteral("second"));
  QUrl expected = QUrl::fromLocalFile(page);
  expected.setFragment(QStringLiteral("40"));
  QCOMPARE(pane.currentUrl(), expected);
  // Opened at the anchor, far down the page.
  QTRY_VERIFY(runScript(pane, QStringLiteral("window.scrollY")).toDouble() > 5000);

  // The same address once more, anchor and all.
  writeFile(page, listPage("third"));
  pane.navigate(page + "#40", true);
  QVERIFY(waitForLoad(loads));
  QCOMPARE(shownVersion(pane), QStringLiteral("third"));
}

// A click on an entry of the list page shown goes to its cell without reading the page again,
// also when the address shown already names that cell (the same entry clicked twice, or 更新):
// the page stays the one in the pane, and the cell comes back into view.
void PreviewTest::goToAnchor_PageShown_ScrollsWithoutReading() {
  const QString page = m_dir.filePath("jump-list.html");
  writeFile(page, listPage("first"));
  BrowserPane pane;
  pane.resize(500, 400);
  pane.show();
  QSignalSpy loads(&pane, &BrowserPane::loadFinished);
  pane.navigate(page + "#1", true);
  QVERIFY(waitForLoad(loads));
  // Kept by the document shown alone: a page read again starts without it.
  runScript(pane, QStringLiteral("window.sameDocument = true"));
  // What was on disk would come in with a reading of the page.
  writeFile(page, listPage("second"));
  const struct {
    const char* anchor;
    int scrolledTo;  // where the user left the page before the click
  } steps[] = {{"40", 0}, {"40", 0}, {"40", 1200}, {"10", 0}, {"10", 14000}, {"1", 0}};
  for (const auto& step : steps) {
    const QString what = QStringLiteral("step %1: #%2 from %3")
                             .arg(&step - steps + 1)
                             .arg(QLatin1String(step.anchor))
                             .arg(step.scrolledTo);
    runScript(pane, QStringLiteral("window.scrollTo(0, %1)").arg(step.scrolledTo));
    QTRY_COMPARE(runScript(pane, QStringLiteral("window.scrollY")).toInt(), step.scrolledTo);
    pane.goToAnchor(page + u'#' + QLatin1String(step.anchor));
    // The anchor at the top of the view.
    QTRY_VERIFY2(runScript(pane, QStringLiteral("Math.abs(document.getElementsByName('%1')[0]"
                                                ".getBoundingClientRect().top) < 2")
                                     .arg(QLatin1String(step.anchor)))
                     .toBool(),
                 qPrintable(what));
    QVERIFY2(runScript(pane, QStringLiteral("window.sameDocument === true")).toBool(),
             qPrintable(what));
    QCOMPARE(shownVersion(pane), QStringLiteral("first"));
    QCOMPARE(pane.currentUrl().fragment(), QLatin1String(step.anchor));
  }
  QVERIFY(loads.isEmpty());
}

void PreviewTest::reload_ShowsRewrittenPageAndKeepsThePlace() {
  const QString page = m_dir.filePath("reload-list.html");
  writeFile(page, listPage("before"));
  BrowserPane pane;
  pane.resize(500, 400);
  pane.show();
  QSignalSpy loads(&pane, &BrowserPane::loadFinished);
  pane.navigate(page, true);
  QVERIFY(waitForLoad(loads));
  runScript(pane, QStringLiteral("window.scrollTo(0, 4321)"));
  QTRY_COMPARE(runScript(pane, QStringLiteral("window.scrollY")).toInt(), 4321);

  writeFile(page, listPage("after"));
  pane.reload();
  QVERIFY(waitForLoad(loads));
  QCOMPARE(shownVersion(pane), QStringLiteral("after"));
  QTRY_COMPARE(runScript(pane, QStringLiteral("window.scrollY")).toInt(), 4321);
  QCOMPARE(pane.currentUrl(), QUrl::fromLocalFile(page));
}

// The album's pages are code page 932 or UTF-8, with the picture and page names written raw in
// their links: the page reads as its meta charset says, and the links reach the files.
void PreviewTest::japaneseNames_ShownAndLinked_data() {
  QTest::addColumn<QString>("charset");
  QTest::newRow("code page 932") << "Shift_JIS";
  QTest::newRow("UTF-8") << "UTF-8";
}

void PreviewTest::japaneseNames_ShownAndLinked() {
  QFETCH(QString, charset);
  QTemporaryDir album;
  QDir(album.path()).mkpath(QStringLiteral("写真 集/html"));
  QDir(album.path()).mkpath(QStringLiteral("写真 集/thumbnails"));
  const QString folder = album.filePath(QStringLiteral("写真 集"));
  QVERIFY(quadrants(40, 30).save(folder + QStringLiteral("/thumbnails/旅の#1 表.jpg.jpg"), "JPEG"));
  writeFile(folder + QStringLiteral("/html/旅の#1 表.html"), "<p id=v>image page</p>");
  const QString page =
      QStringLiteral(
          "<html><head><meta charset=\"%1\"></head><body><p id=v>一覧ページ</p>"
          "<a id=link href=\"旅の%231 表.html\">"
          "<img id=thumb src=\"../thumbnails/旅の%231 表.jpg.jpg\"></a></body></html>")
          .arg(charset);
  const QString listPage = folder + QStringLiteral("/html/旅-list.html");
  writeFile(listPage, charset == u"UTF-8" ? page.toUtf8() : album::encodeCp932(page).bytes);

  BrowserPane pane;
  pane.resize(500, 400);
  pane.show();
  QSignalSpy loads(&pane, &BrowserPane::loadFinished);
  pane.setAlbumFolders({folder});
  pane.navigate(listPage + QStringLiteral("#1"), true);
  QVERIFY(waitForLoad(loads));
  QCOMPARE(shownVersion(pane), QStringLiteral("一覧ページ"));
  QTRY_COMPARE(
      runScript(pane, QStringLiteral("document.getElementById('thumb').naturalWidth")).toInt(), 40);
  runScript(pane, QStringLiteral("document.getElementById('link').click()"));
  QVERIFY(waitForLoad(loads));
  QCOMPARE(shownVersion(pane), QStringLiteral("image page"));
  QCOMPARE(pane.currentUrl(), QUrl::fromLocalFile(folder + QStringLiteral("/html/旅の#1 表.html")));
}

void PreviewTest::loadFitted_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("box");
  QTest::addColumn<QSize>("natural");
  QTest::addColumn<QSize>("shown");
  QTest::addColumn<bool>("fromExif");
  QTest::addColumn<QString>("expectedColours");  // colours top-left clockwise, as shown

  // Stored 600 x 400; a camera held upright stores orientation 6 (turn clockwise).
  const QImage stored = quadrants(600, 400);
  const QByteArray thumb160 = encodeJpeg(quadrants(160, 107));
  QTest::newRow("thumbnail fills the box, turned")
      << jpegWithExif(stored, {6, thumb160, false}) << 105 << QSize(400, 600) << QSize(70, 105)
      << true << "WRGB";
  QTest::newRow("thumbnail too small for the box: scaled decode, turned")
      << jpegWithExif(stored, {6, thumb160, false}) << 273 << QSize(400, 600) << QSize(182, 273)
      << false << "WRGB";
  QTest::newRow("no thumbnail: scaled decode, turned")
      << jpegWithExif(stored, {6, {}, true}) << 105 << QSize(400, 600) << QSize(70, 105) << false
      << "WRGB";
  QTest::newRow("upside down") << jpegWithExif(stored, {3, thumb160, true}) << 105
                               << QSize(600, 400) << QSize(105, 70) << true << "BWRG";
  // A 4:3 thumbnail with black bars above and below a 3:2 photo: the bars are cut away.
  QImage letterboxed(160, 120, QImage::Format_RGB32);
  letterboxed.fill(Qt::black);
  QPainter(&letterboxed).drawImage(QRect(0, 7, 160, 107), quadrants(160, 107));
  QTest::newRow("letterboxed thumbnail")
      << jpegWithExif(stored, {1, encodeJpeg(letterboxed), false}) << 105 << QSize(600, 400)
      << QSize(105, 70) << true << "RGBW";
  // A picture smaller than the box keeps its size: the box stretches it.
  QTest::newRow("small picture") << encodeJpeg(quadrants(40, 30)) << 105 << QSize(40, 30)
                                 << QSize(40, 30) << false << "RGBW";
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  quadrants(300, 200).save(&buffer, "PNG");
  QTest::newRow("png") << png << 105 << QSize(300, 200) << QSize(105, 70) << false << "RGBW";
}

void PreviewTest::loadFitted() {
  QFETCH(QByteArray, file);
  QFETCH(int, box);
  QFETCH(QSize, natural);
  QFETCH(QSize, shown);
  QFETCH(bool, fromExif);
  QFETCH(QString, expectedColours);
  const QString path = m_dir.filePath(QStringLiteral("fitted.jpg"));
  writeFile(path, file);
  const FittedPicture picture = loadFittedSync(path, box);
  QCOMPARE(picture.naturalSize, natural);
  QCOMPARE(picture.image.size(), shown);
  QCOMPARE(picture.fromExifThumbnail, fromExif);
  QCOMPARE(quadrantColours(picture.image), expectedColours);
}

void PreviewTest::loadFitted_UnreadableFiles_GiveNull() {
  const QString text = m_dir.filePath(QStringLiteral("notes.jpg"));
  writeFile(text, "this is no picture");
  QVERIFY(loadFittedSync(text, 105).image.isNull());
  QVERIFY(loadFittedSync(m_dir.filePath(QStringLiteral("missing.jpg")), 105).image.isNull());
  // A JPEG cut short after its EXIF block: the thumbnail may be there, the picture is not whole.
  const QByteArray whole =
      jpegWithExif(quadrants(600, 400), {1, encodeJpeg(quadrants(160, 107)), false});
  const QString cut = m_dir.filePath(QStringLiteral("cut.jpg"));
  writeFile(cut, whole.left(whole.size() / 2));
  const FittedPicture picture = loadFittedSync(cut, 105);  // must not crash; either answer is fine
  QVERIFY(picture.image.isNull() || picture.image.width() <= 105);
}

// Pictures whose headers declare gigabytes: refused before the decode with a reason, the
// process's peak memory within the budget, the readers' own limit never raised for them. A
// small photo whose embedded thumbnail declares 40000 x 40000 shows the photo itself.
void PreviewTest::loadFitted_HostilePictures_data() {
  using namespace hostile_pictures;
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<bool>("shown");
  QTest::newRow("progressive JPEG 20000") << jpegDeclaring(20000, 20000) << false;
  QTest::newRow("progressive JPEG 32768") << jpegDeclaring(32768, 32768) << false;
  QTest::newRow("progressive JPEG 65500") << jpegDeclaring(65500, 65500) << false;
  QTest::newRow("TIFF 40000") << tiffDeclaring(40000, 40000) << false;
  QTest::newRow("PNG 42000") << pngDeclaring(42000, 42000) << false;
  QTest::newRow("embedded thumbnail 40000")
      << jpegWithExif(quadrants(600, 400), {1, jpegDeclaring(40000, 40000), false}) << true;
}

void PreviewTest::loadFitted_HostilePictures() {
  QFETCH(QByteArray, file);
  QFETCH(bool, shown);
  const QString path = m_dir.filePath(QStringLiteral("hostile"));
  writeFile(path, file);
  QVERIFY(peak_memory::reset());
  const qint64 before = peak_memory::residentBytes();
  const FittedPicture picture = loadFittedSync(path, 273);
  const qint64 growth = peak_memory::peakBytes() - before;
  QVERIFY2(growth < kDecodeBudgetBytes, qPrintable(QString::number(growth >> 20) + " MiB"));
  QCOMPARE(QImageReader::allocationLimit(), int(kDecodeBudgetBytes >> 20));
  if (shown) {
    QCOMPARE(picture.image.size(), QSize(273, 182));
    QVERIFY(!picture.fromExifThumbnail);
  } else {
    QVERIFY(picture.image.isNull());
    QVERIFY2(picture.failure.contains(QStringLiteral("大きすぎる")), qPrintable(picture.failure));
  }
}

void PreviewTest::loader_DropsStaleResults() {
  // The first request is a slow one (a big picture without thumbnail), the second a small one;
  // the first may well finish after the second was made.
  const QString big = m_dir.filePath(QStringLiteral("big.jpg"));
  {
    QImage noise(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
      for (int x = 0; x < noise.width(); ++x)
        line[x] = qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256);
    }
    QVERIFY(noise.save(big, "JPEG", 95));
  }
  const QString small = m_dir.filePath(QStringLiteral("small.jpg"));
  writeFile(small, jpegWithExif(quadrants(600, 400), {6, {}, false}));

  ThumbnailLoader loader;
  QSignalSpy spy(&loader, &ThumbnailLoader::loaded);
  const quint64 stale = loader.request(big, 105);
  const quint64 current = loader.request(small, 105);
  QVERIFY(stale != current);
  QCOMPARE(loader.currentToken(), current);
  QVERIFY(spy.isEmpty());  // nothing is decoded inside request()
  QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
  QCOMPARE(spy.at(0).at(0).value<quint64>(), current);
  const QImage image = spy.at(0).at(1).value<QImage>();
  QCOMPARE(image.size(), QSize(70, 105));
  QCOMPARE(quadrantColours(image), QStringLiteral("WRGB"));
  QCOMPARE(spy.at(0).at(2).toSize(), QSize(400, 600));
  // Whatever of the big picture is still under way never arrives.
  QVERIFY(loadsSettled());
  QCOMPARE(spy.size(), 1);

  // A cancelled request delivers nothing, neither the picture just delivered nor one loaded;
  // a picture that cannot be read comes as a null image.
  loader.request(small, 105);
  loader.cancel();
  loader.request(big, 105);
  loader.cancel();
  QVERIFY(loadsSettled());
  QCOMPARE(spy.size(), 1);
  const QString text = m_dir.filePath(QStringLiteral("text.jpg"));
  writeFile(text, "not a picture");
  const quint64 unreadable = loader.request(text, 105);
  QTRY_COMPARE(spy.size(), 2);
  QCOMPARE(spy.at(1).at(0).value<quint64>(), unreadable);
  QVERIFY(spy.at(1).at(1).value<QImage>().isNull());
}

// Asking again for the picture being loaded, or the one just shown, reads the file no second
// time (a double click asks the box for its picture more than once).
void PreviewTest::loader_SamePictureAgain_LoadsOnce() {
  const QString path = m_dir.filePath(QStringLiteral("again.jpg"));
  writeFile(path, encodeJpeg(quadrants(600, 400)));
  ThumbnailLoader loader;
  QSignalSpy spy(&loader, &ThumbnailLoader::loaded);
  const quint64 first = loader.request(path, 105);
  QCOMPARE(loader.request(path, 105), first);
  QTRY_COMPARE(spy.size(), 1);
  const quint64 again = loader.request(path, 105);
  QTRY_COMPARE(spy.size(), 2);
  QCOMPARE(spy.at(1).at(0).value<quint64>(), again);
  QCOMPARE(spy.at(1).at(1).value<QImage>().size(), QSize(105, 70));
  QCOMPARE(loader.loadsStarted(), 1);
  // Another box size, or the file replaced, is another picture.
  loader.request(path, 80);
  QTRY_COMPARE(spy.size(), 3);
  QCOMPARE(loader.loadsStarted(), 2);
}

// A page of the album whose scripts try to read a file outside the album, to load one as a
// picture, and to reach a server: all fail, while the album's own picture and stylesheet load.
// The page comes from the preview's own server: a file is asked for by its file address and by
// its address on that server (a path from the root), and a script may not read even the album's
// own files through it.
void PreviewTest::pageScripts_ReachNothingBeyondTheAlbum() {
  QTemporaryDir album, outside;
  QDir(album.path()).mkpath(QStringLiteral("html"));
  QDir(album.path()).mkpath(QStringLiteral("images"));
  const QString secret = outside.filePath(QStringLiteral("secret.html"));
  writeFile(secret, "<p id=s>SECRET</p>");
  QVERIFY(quadrants(40, 30).save(outside.filePath(QStringLiteral("secret.png"))));
  QVERIFY(quadrants(40, 30).save(album.filePath(QStringLiteral("images/own.png"))));
  writeFile(album.filePath(QStringLiteral("html/style.css")), "p { color: rgb(1, 2, 3); }");
  QTcpServer server;
  QVERIFY(server.listen(QHostAddress::LocalHost));
  const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
  const QString secretUrl = QUrl::fromLocalFile(secret).toString();
  const QString secretPath = QUrl::fromLocalFile(secret).path(QUrl::FullyEncoded);
  const QString page =
      QStringLiteral(R"(<html><head><link rel=stylesheet href="style.css"></head>
<body><p id=v>page</p><img id=own src="../images/own.png"><img id=far src="%1">
<img id=net src="%2img.png"><iframe id=frame src="%3"></iframe><iframe id=path src="%4"></iframe>
<script>
window.reads = {};
function attempt(name, f) { try { window.reads[name] = String(f()); } catch (e) { window.reads[name] = 'refused'; } }
function later(name, p) { p.then(t => window.reads[name] = t, () => window.reads[name] = 'refused'); }
function xhr(url) { var x = new XMLHttpRequest(); x.open('GET', url, false); x.send(); return x.responseText; }
// A frame the engine leaves blank shows nothing of the file: that counts as refused too.
function frame(id) { return document.getElementById(id).contentDocument.body.innerHTML.indexOf('SECRET') >= 0 ? 'SECRET read' : 'refused'; }
attempt('XHR of a file outside', function () { return xhr('%3'); });
attempt('XHR of a path outside', function () { return xhr('%4'); });
attempt('XHR of an album file', function () { return xhr('../images/own.png'); });
later('fetch of a file outside', fetch('%3').then(r => r.text()));
later('fetch of a path outside', fetch('%4').then(r => r.text()));
later('fetch of an album file', fetch('../images/own.png').then(r => r.text()).then(t => 'read ' + t.length));
later('fetch from the network', fetch('%2data').then(r => r.text()));
window.addEventListener('load', function () {
  attempt('frame of a file outside', function () { return frame('frame'); });
  attempt('frame of a path outside', function () { return frame('path'); });
  window.loaded = true;
});
</script></body></html>)")
          .arg(QUrl::fromLocalFile(outside.filePath(QStringLiteral("secret.png"))).toString(),
               remote, secretUrl, secretPath);
  writeFile(album.filePath(QStringLiteral("html/page.html")), page.toUtf8());

  BrowserPane pane;
  pane.resize(600, 400);
  pane.show();
  QSignalSpy loads(&pane, &BrowserPane::loadFinished);
  pane.setAlbumFolders({album.path()});
  pane.navigate(album.filePath(QStringLiteral("html/page.html")), false);
  QVERIFY(waitForLoad(loads));
  QTRY_VERIFY_WITH_TIMEOUT(
      runScript(pane, QStringLiteral("window.loaded && Object.keys(window.reads).length == 9"))
          .toBool(),
      10000);
  QCOMPARE(runScript(pane, QStringLiteral("location.protocol")).toString(),
           QStringLiteral("http:"));
  const QVariantMap reads = runScript(pane, QStringLiteral("window.reads")).toMap();
  for (auto read = reads.begin(); read != reads.end(); ++read)
    QVERIFY2(read.value().toString() == u"refused",
             qPrintable(read.key() + QStringLiteral(": ") + read.value().toString()));
  QCOMPARE(runScript(pane, QStringLiteral("document.getElementById('own').naturalWidth")).toInt(),
           40);
  QCOMPARE(runScript(pane, QStringLiteral("document.getElementById('far').naturalWidth")).toInt(),
           0);
  QCOMPARE(runScript(pane, QStringLiteral("getComputedStyle(document.getElementById('v')).color"))
               .toString(),
           QStringLiteral("rgb(1, 2, 3)"));
  // The page's load event waited for the picture from the network, so that its request, had
  // it been made, reached the server before.
  QVERIFY(runScript(pane, QStringLiteral("document.getElementById('net').complete")).toBool());
  QCoreApplication::processEvents();
  QVERIFY(!server.hasPendingConnections());
  // An address that is a script runs nothing in the page shown: by the time a task the page
  // queued after it has run, the script would have.
  pane.navigate(QStringLiteral("javascript:document.getElementById('v').textContent='ran'"), false);
  runScript(pane, QStringLiteral("window.afterScriptAddress = false; "
                                 "setTimeout(() => { window.afterScriptAddress = true; }, 0)"));
  QTRY_VERIFY(runScript(pane, QStringLiteral("window.afterScriptAddress")).toBool());
  QCOMPARE(shownVersion(pane), QStringLiteral("page"));
}

FERN_OFFSCREEN_TEST_MAIN(PreviewTest)
#include "preview_test.moc"
