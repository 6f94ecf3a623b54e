// The list page written for the preview off the window's thread: a refresh that finds nothing
// the page is made of changed reports it unchanged without building it again, and a change to any
// of it (the list, a value of the page, a template piece, the page file itself) writes it anew.
#include "mainwindow/list_page_refresh.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QVERIFY(file.write(bytes) == bytes.size());
}

QByteArray read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Change = std::function<void(const QString& app, ListPageRefresh::Request&)>;

// The template pieces of a list page in app/tt, and a request for the page of header "trip" in
// app/html.
ListPageRefresh::Request tripAlbum(const QString& app) {
  QDir().mkpath(app + QStringLiteral("html"));
  const std::pair<const char*, QByteArray> pieces[] = {
      {"temp-listheader.html", "<html>BGCBGC "}, {"temp-listparts1.html", "<p>"},
      {"temp-listparts2.html", "<i>PGPGPG THTHTH1</i>"}, {"temp-listparts3.html", "</p>"},
      {"temp-listspacer.html", "<s></s>"}, {"temp-listfooter.html", "</html>"}};
  for (const auto& [name, text] : pieces) write(app + QStringLiteral("tt/") + name, text);

  ListPageRefresh::Request request;
  request.appFolder = app;
  request.settings.TemplatePath = QStringLiteral("tt");
  request.settings.ThumbnailCount = 2;
  request.fields.header = QStringLiteral("trip");
  request.fields.outputFolder = app + QStringLiteral("html");
  request.fields.backgroundColour = QStringLiteral("#123456");
  request.entries = QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
  request.pageCount = 2;
  return request;
}

// The list pages in app/html.
QStringList listPages(const QString& app) {
  return QDir(app + QStringLiteral("html"))
      .entryList({QStringLiteral("*-list.html")}, QDir::Files, QDir::Name);
}

}  // namespace

Q_DECLARE_METATYPE(Change)

using Setup = std::function<void(const QString& app)>;
Q_DECLARE_METATYPE(Setup)

class ListPageRefreshTest : public QObject {
  Q_OBJECT

 private slots:
  void unchangedOnlyWhileNothingItIsMadeOfChanged_data();
  void unchangedOnlyWhileNothingItIsMadeOfChanged();
  void pageOfAnEarlierHeader_GoesOnlyWhenTheRefreshAloneMadeIt_data();
  void pageOfAnEarlierHeader_GoesOnlyWhenTheRefreshAloneMadeIt();
};

void ListPageRefreshTest::unchangedOnlyWhileNothingItIsMadeOfChanged_data() {
  QTest::addColumn<Change>("change");
  QTest::addColumn<bool>("unchanged");
  QTest::addColumn<QByteArray>("shows");  // in the page after the second refresh
  QTest::newRow("nothing") << Change([](const QString&, ListPageRefresh::Request&) {}) << true
                           << QByteArray("<i>2 b.jpg");
  QTest::newRow("an entry") << Change([](const QString&, ListPageRefresh::Request& r) {
    r.entries[1] = QStringLiteral("c.jpg");
  }) << false << QByteArray("<i>2 c.jpg");
  QTest::newRow("a colour") << Change([](const QString&, ListPageRefresh::Request& r) {
    r.fields.backgroundColour = QStringLiteral("#654321");
  }) << false << QByteArray("#654321");
  QTest::newRow("a template piece") << Change([](const QString& app, ListPageRefresh::Request&) {
    write(app + QStringLiteral("tt/temp-listparts2.html"), "<b>PGPGPG</b>");
  }) << false << QByteArray("<b>2</b>");
  QTest::newRow("the page, by hand") << Change([](const QString& app, ListPageRefresh::Request&) {
    write(app + QStringLiteral("html/trip-list.html"), "edited");
  }) << false << QByteArray("<i>2 b.jpg");
}

void ListPageRefreshTest::unchangedOnlyWhileNothingItIsMadeOfChanged() {
  QFETCH(Change, change);
  QFETCH(bool, unchanged);
  QFETCH(QByteArray, shows);
  QTemporaryDir folder;
  const QString app = folder.path() + u'/';
  const QString page = app + QStringLiteral("html/trip-list.html");
  ListPageRefresh::Request request = tripAlbum(app);
  ListPageRefresh refresh;
  QSignalSpy ready(&refresh, &ListPageRefresh::ready);
  refresh.request(request);
  QVERIFY(ready.wait(10000));
  QVERIFY(ready.at(0).at(2).value<album::Status>().ok);
  QVERIFY(!ready.at(0).at(3).toBool());

  // A later time stamp for what is written next, on a file system that keeps coarse ones.
  QTest::qWait(20);
  change(app, request);
  refresh.request(request);
  QVERIFY(ready.wait(10000));
  QCOMPARE(ready.at(1).at(3).toBool(), unchanged);
  QVERIFY2(read(page).contains(shows), read(page).constData());
}

void ListPageRefreshTest::pageOfAnEarlierHeader_GoesOnlyWhenTheRefreshAloneMadeIt_data() {
  // What stands or happens beside the page of "trip" before and after the refresh writes it;
  // then the header becomes "trips", and these pages are left.
  QTest::addColumn<Setup>("before");
  QTest::addColumn<Setup>("after");
  QTest::addColumn<QStringList>("left");
  const Setup nothing = [](const QString&) {};
  QTest::newRow("made by the refresh") << nothing << nothing << QStringList{"trips-list.html"};
  QTest::newRow("there before") << Setup([](const QString& app) {
    write(app + QStringLiteral("html/trip-list.html"), "a run's");
  }) << nothing << QStringList{"trip-list.html", "trips-list.html"};
  QTest::newRow("a run made its album since") << nothing << Setup([](const QString& app) {
    write(app + QStringLiteral("html/trip-index.html"), "a run's");
  }) << QStringList{"trip-list.html", "trips-list.html"};
  QTest::newRow("written since by another") << nothing << Setup([](const QString& app) {
    write(app + QStringLiteral("html/trip-list.html"), "edited");
    // Told apart by its time even on a file system whose clock is coarse.
    QFile page(app + QStringLiteral("html/trip-list.html"));
    QVERIFY(page.open(QIODevice::ReadWrite));
    QVERIFY(page.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)),
                             QFileDevice::FileModificationTime));
  }) << QStringList{"trip-list.html", "trips-list.html"};
  QTest::newRow("taken away since") << nothing << Setup([](const QString& app) {
    QFile::remove(app + QStringLiteral("html/trip-list.html"));
  }) << QStringList{"trips-list.html"};
}

void ListPageRefreshTest::pageOfAnEarlierHeader_GoesOnlyWhenTheRefreshAloneMadeIt() {
  QFETCH(Setup, before);
  QFETCH(Setup, after);
  QFETCH(QStringList, left);
  QTemporaryDir folder;
  const QString app = folder.path() + u'/';
  ListPageRefresh::Request request = tripAlbum(app);
  before(app);
  ListPageRefresh refresh;
  QSignalSpy ready(&refresh, &ListPageRefresh::ready);
  refresh.request(request);
  QVERIFY(ready.wait(10000));
  after(app);
  request.fields.header = QStringLiteral("trips");
  refresh.request(request);
  QVERIFY(ready.wait(10000));
  QCOMPARE(listPages(app), left);
  // Rewritten under its own name, the refresh's own page stays.
  request.entries[1] = QStringLiteral("c.jpg");
  refresh.request(request);
  QVERIFY(ready.wait(10000));
  QCOMPARE(listPages(app), left);
}

QTEST_GUILESS_MAIN(ListPageRefreshTest)
#include "list_page_refresh_test.moc"
