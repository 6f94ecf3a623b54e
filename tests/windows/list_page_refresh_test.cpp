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

}  // namespace

Q_DECLARE_METATYPE(Change)

class ListPageRefreshTest : public QObject {
  Q_OBJECT

 private slots:
  void unchangedOnlyWhileNothingItIsMadeOfChanged_data();
  void unchangedOnlyWhileNothingItIsMadeOfChanged();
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

QTEST_GUILESS_MAIN(ListPageRefreshTest)
#include "list_page_refresh_test.moc"
