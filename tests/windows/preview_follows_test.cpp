// The preview follows every change of the list page, as it follows a click: pictures dropped on
// the list, the header typed (once the typing pauses, not at every key, and without leaving a
// page of an earlier header in the output folder), the free texts; with the option off it stays.
#include <QComboBox>
#include <QLineEdit>

#include "main_window_support.h"
#include "mainwindow/image_list_view.h"
#include "mainwindow/typing_refresh.h"
#include "offscreen_test_main.h"

using namespace album;

namespace {

// An album of two pictures with header "trip", its output folder html/ beside images/.
struct Album : WindowAlbum {
  explicit Album(const QString& refresh) : WindowAlbum(settingsOf(refresh)) {}
  static SettingsText settingsOf(const QString& refresh) {
    SettingsText settings = albumSettings({"a.jpg", "b.jpg"});
    settings.header = QStringLiteral("trip");
    settings.refresh = refresh;
    return settings;
  }
  BrowserPane* pane() const { return control<BrowserPane>(*w, "wbThumbWin"); }
  // The list pages in the output folder.
  QStringList listPages() const {
    return QDir(app.file("html")).entryList({QStringLiteral("*-list.html")}, QDir::Files);
  }
  // The file the preview shows, or the start page's name.
  QString shown() const { return QFileInfo(pane()->currentUrl().toLocalFile()).fileName(); }
};

// The text of the page the pane shows.
QString pageText(BrowserPane* pane) {
  QString text;
  bool done = false;
  pane->view()->page()->runJavaScript(QStringLiteral("document.documentElement.outerHTML"),
                                      [&](const QVariant& v) {
                                        text = v.toString();
                                        done = true;
                                      });
  QElapsedTimer waited;
  waited.start();
  while (!done && waited.elapsed() < 10000) QTest::qWait(5);
  return text;
}

}  // namespace

class PreviewFollowsTest : public QObject {
  Q_OBJECT

 private slots:
  void typing_RefreshesOnceItPauses();
  void pictureDrop_ShowsThem_data();
  void pictureDrop_ShowsThem();
  void headerTyped_ShowsItsPageAndLeavesNoOther();
  void freeText_ShowsItInThePage();
};

void PreviewFollowsTest::typing_RefreshesOnceItPauses() {
  QWidget window;
  auto* field = new QLineEdit(&window);
  auto* combo = new QComboBox(&window);
  combo->setEditable(true);
  combo->addItems({QStringLiteral("x"), QStringLiteral("y")});
  auto* other = new QLineEdit(&window);
  int refreshes = 0;
  TypingRefresh typing([&] { ++refreshes; }, &window);
  typing.watch(field);
  typing.watch(combo);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // Keys typed in a row: one refresh once they pause, none while they come.
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("abc"));
  QCOMPARE(refreshes, 0);
  QTRY_COMPARE(refreshes, 1);
  QVERIFY(!typing.pending());
  // The program's own setting of the text refreshes nothing here.
  field->setText(QStringLiteral("set"));
  combo->setEditText(QStringLiteral("set"));
  QVERIFY(!typing.pending());
  // Enter, or leaving the field, refreshes at once what waits.
  QTest::keyClicks(field, QStringLiteral("d"));
  QTest::keyClick(field, Qt::Key_Return);
  QCOMPARE(refreshes, 2);
  QTest::keyClicks(field, QStringLiteral("e"));
  other->setFocus();
  QCOMPARE(refreshes, 3);
  // Leaving with nothing typed refreshes nothing.
  field->setFocus();
  other->setFocus();
  QCOMPARE(refreshes, 3);
  // A pick from the drop-down list refreshes at once.
  combo->setFocus();
  QTest::keyClicks(combo, QStringLiteral("z"));
  QVERIFY(typing.pending());
  emit combo->textActivated(QStringLiteral("y"));
  QCOMPARE(refreshes, 4);
  QVERIFY(!typing.pending());
}

void PreviewFollowsTest::pictureDrop_ShowsThem_data() {
  QTest::addColumn<QString>("refresh");
  QTest::addColumn<QString>("entries");
  QTest::newRow("option on") << "1" << "a.jpg b.jpg | x.jpg";
  QTest::newRow("option off") << "0" << "a.jpg b.jpg | x.jpg";
}

void PreviewFollowsTest::pictureDrop_ShowsThem() {
  QFETCH(QString, refresh);
  QFETCH(QString, entries);
  Album a(refresh);
  a.app.picture("x.jpg", 30, 40);
  QSignalSpy loads(a.pane(), &BrowserPane::loadFinished);
  QVERIFY(loads.wait(20000));  // the start page
  loads.clear();
  QVERIFY(dropOn(control<ImageListView>(*a.w, "lstImages")->viewport(),
                 fileDrop({a.app.file("x.jpg")})));
  QVERIFY(QFile::exists(a.app.file("images/x.jpg")));
  QCOMPARE(entriesOf(*a.w), entries);
  QVERIFY(listPageSettled(*a.w));
  if (refresh == u"0") {
    QVERIFY(a.listPages().isEmpty());
    QCOMPARE(a.shown(), QStringLiteral("title.html"));
    return;
  }
  if (loads.isEmpty()) QVERIFY(loads.wait(20000));
  QCOMPARE(a.shown(), QStringLiteral("trip-list.html"));
  QVERIFY(pageText(a.pane()).contains(QStringLiteral("x.jpg")));
}

void PreviewFollowsTest::headerTyped_ShowsItsPageAndLeavesNoOther() {
  Album a(QStringLiteral("1"));
  // A page of another album in the same folder, made by a run: it stays whatever is typed.
  a.app.write("html/old-list.html", "<html>old</html>");
  a.app.write("html/old-index.html", "<html>old</html>");
  auto* header = control<QLineEdit>(*a.w, "Text2");
  QSignalSpy loads(a.pane(), &BrowserPane::loadFinished);
  QVERIFY(loads.wait(20000));  // the start page
  header->setFocus();
  // Typed letter by letter, a pause after the first letter and after the last.
  for (const QString& typed : {QStringLiteral("x"), QStringLiteral("yz")}) {
    loads.clear();
    QTest::keyClicks(header, typed);
    QVERIFY(loads.wait(20000));
    QVERIFY(listPageSettled(*a.w));
  }
  QCOMPARE(a.shown(), QStringLiteral("tripxyz-list.html"));
  QCOMPARE(a.listPages(), (QStringList{"old-list.html", "tripxyz-list.html"}));
  QVERIFY(pageText(a.pane()).contains(QStringLiteral("a.jpg")));
  // Back to a header whose page a run made: the page typed last goes, the run's stays.
  loads.clear();
  header->selectAll();
  QTest::keyClicks(header, QStringLiteral("old"));
  QTest::keyClick(header, Qt::Key_Return);
  QVERIFY(loads.wait(20000));
  QVERIFY(listPageSettled(*a.w));
  QCOMPARE(a.shown(), QStringLiteral("old-list.html"));
  QCOMPARE(a.listPages(), QStringList{"old-list.html"});
}

void PreviewFollowsTest::freeText_ShowsItInThePage() {
  Album a(QStringLiteral("1"));
  // The free text stands for its search text in the template: here for the header's token.
  QSignalSpy loads(a.pane(), &BrowserPane::loadFinished);
  QVERIFY(loads.wait(20000));
  loads.clear();
  auto* search = control<QComboBox>(*a.w, "cmbFree1");
  auto* replacement = control<QComboBox>(*a.w, "cmbFree2");
  search->setFocus();
  QTest::keyClicks(search, QStringLiteral("HDHDHD"));
  replacement->setFocus();
  QTest::keyClicks(replacement, QStringLiteral("Typed-Free-Text"));
  QVERIFY(loads.wait(20000));
  QVERIFY(listPageSettled(*a.w));
  QTRY_VERIFY_WITH_TIMEOUT(pageText(a.pane()).contains(QStringLiteral("Typed-Free-Text")), 20000);
}

FERN_OFFSCREEN_TEST_MAIN(PreviewFollowsTest)
#include "preview_follows_test.moc"
