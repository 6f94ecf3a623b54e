// The preview's own right-click menu, its drags and its page for a missing file: Japanese, and
// every address that leaves the pane is the file's, never the page server's.
#include "preview/page_context_menu.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include "offscreen_test_main.h"
#include "preview/browser_pane.h"
#include "web_view_driver.h"

namespace {

// QVERIFY and QCOMPARE return from the function they stand in, so a failed write ends this helper
// but not its caller; the failure still counts against the running test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The file address the pane should give for a name in the folder, with an anchor.
QUrl fileAddress(const QTemporaryDir& dir, const QString& name, const QString& anchor = {}) {
  // fromLocalFile() takes the whole name as a path, so the "#" of "旅 #1.html" stays in the file
  // name. An anchor therefore has to be set as the fragment, apart from the name.
  QUrl url = QUrl::fromLocalFile(dir.filePath(name));
  if (!anchor.isEmpty()) url.setFragment(anchor);
  return url;
}

// Separators are dropped and disabled entries marked, so comparing one list checks texts, order
// and enabled state together.
QStringList captions(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text() + (action->isEnabled() ? "" : " (off)");
  return texts;
}

// Gives null when no entry has exactly this text. items() compares the captions before it triggers
// anything, so a missing entry ends the test there.
QAction* actionNamed(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

}  // namespace

class PageContextMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    // Names in several scripts with the characters addresses encode.
    writeFile(m_dir.filePath(QStringLiteral("旅 #1.html")),
              "<html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">"
              "<a id=\"link\" href=\"%E6%AC%A1%20%F0%9F%98%80.html#5\" "
              "style=\"display:block;width:200px;height:40px\">次へ</a>"
              "<img id=\"picture\" src=\"%C3%BC.png\" style=\"display:block;width:80px;"
              "height:60px\"><p id=\"text\">本文</p></body></html>");
    // The first page's link spells this name as percent-encoded UTF-8: %E6%AC%A1 is 次, %20 the
    // blank and %F0%9F%98%80 the 😀. The "#5" after it is the anchor, not part of the name.
    writeFile(m_dir.filePath(QStringLiteral("次 😀.html")),
              "<html><body><p>二ページ目</p></body></html>");
    // The picture is stored as 8 x 6, but the page's style gives it an 80 x 60 box, so the place
    // to click does not depend on the stored size.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(m_dir.filePath(QStringLiteral("ü.png"))));
  }

  void items_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("copyItem");
    QTest::addColumn<QUrl>("copied");
    QTest::newRow("link") << "link" << QStringList{"戻る (off)",
                                                   "進む (off)",
                                                   "再読み込み",
                                                   "リンクを開く",
                                                   "リンクのアドレスをコピー",
                                                   "すべて選択"}
                          << "リンクのアドレスをコピー"
                          << fileAddress(m_dir, QStringLiteral("次 😀.html"), "5");
    QTest::newRow("picture") << "picture" << QStringList{"戻る (off)",
                                                         "進む (off)",
                                                         "再読み込み",
                                                         "画像を開く",
                                                         "画像のアドレスをコピー",
                                                         "すべて選択"}
                             << "画像のアドレスをコピー"
                             << fileAddress(m_dir, QStringLiteral("ü.png"));
    // An empty copyItem says there is nothing to copy: items() stops after the captions, and the
    // empty address is never compared.
    QTest::newRow("text") << "text"
                          << QStringList{"戻る (off)", "進む (off)", "再読み込み", "すべて選択"}
                          << QString() << QUrl();
  }

  // A right click offers only what works here, in Japanese, and the addresses it copies are
  // the files' own.
  void items() {
    QFETCH(QString, element);
    QFETCH(QStringList, items);
    QFETCH(QString, copyItem);
    QFETCH(QUrl, copied);
    BrowserPane pane;
    open(pane);
    QMenu* menu = rightClick(pane, element);
    QVERIFY(menu);
    QCOMPARE(captions(menu), items);
    if (copyItem.isEmpty()) return;
    // Emptied first, so an address left by an earlier row cannot pass for the one copied now.
    QGuiApplication::clipboard()->clear();
    actionNamed(menu, copyItem)->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(QUrl(data->text()), copied);
    // The address is checked both as text and as a URL list, because the program that pastes may
    // take either form.
    QCOMPARE(data->urls(), QList<QUrl>{copied});
    QVERIFY2(!data->text().contains(QStringLiteral("localhost")), qPrintable(data->text()));
  }

  // 「リンクを開く」 follows the link; then 「戻る」 and 「進む」 are offered and go where they
  // say.
  void openBackAndForward() {
    BrowserPane pane;
    open(pane);
    QSignalSpy loads(&pane, &BrowserPane::loadFinished);
    actionNamed(rightClick(pane, "link"), QStringLiteral("リンクを開く"))->trigger();
    QVERIFY(WebViewDriver::arrived(loads));
    QTRY_COMPARE(pane.currentUrl(), fileAddress(m_dir, QStringLiteral("次 😀.html"), "5"));

    QMenu* menu = rightClick(pane, QString());
    QVERIFY(menu);
    QCOMPARE(captions(menu).mid(0, 2), (QStringList{"戻る", "進む (off)"}));
    // The address changes before the page has come in: the next click needs its elements.
    loads.clear();
    actionNamed(menu, QStringLiteral("戻る"))->trigger();
    QVERIFY(WebViewDriver::arrived(loads));
    QCOMPARE(pane.currentUrl().fileName(), QStringLiteral("旅 #1.html"));
    menu = rightClick(pane, "text");
    QVERIFY(menu);
    QCOMPARE(captions(menu).mid(0, 2), (QStringList{"戻る (off)", "進む"}));
    loads.clear();
    actionNamed(menu, QStringLiteral("進む"))->trigger();
    QVERIFY(WebViewDriver::arrived(loads));
    QCOMPARE(pane.currentUrl().fileName(), QStringLiteral("次 😀.html"));
  }

  // Given somewhere to open pages, the menu offers the page shown and, on a link, the page
  // linked, and hands over the file's own address.
  void openInBrowser_GivesTheFileAddress_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QUrl>("opened");
    QTest::newRow("page") << "text" << "ブラウザで開く"
                          << fileAddress(m_dir, QStringLiteral("旅 #1.html"));
    QTest::newRow("page, on a link") << "link" << "ブラウザで開く"
                                     << fileAddress(m_dir, QStringLiteral("旅 #1.html"));
    QTest::newRow("link") << "link" << "リンクをブラウザで開く"
                          << fileAddress(m_dir, QStringLiteral("次 😀.html"), "5");
  }
  void openInBrowser_GivesTheFileAddress() {
    QFETCH(QString, element);
    QFETCH(QString, item);
    QFETCH(QUrl, opened);
    BrowserPane pane;
    QList<QUrl> asked;
    pane.contextMenu()->setOpenInBrowser([&asked](const QUrl& url) { asked << url; });
    open(pane);
    QMenu* menu = rightClick(pane, element);
    QVERIFY(menu);
    QVERIFY2(actionNamed(menu, item), qPrintable(captions(menu).join(u',')));
    actionNamed(menu, item)->trigger();
    QCOMPARE(asked, QList<QUrl>{opened});
    // "text" has no link: the link's item is not offered there.
    if (element == u"text")
      QVERIFY(!actionNamed(menu, QStringLiteral("リンクをブラウザで開く")));
  }

  // A link or a picture dragged out of the pane carries the file's address.
  void drags_CarryFileAddresses_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QUrl>("dragged");
    QTest::newRow("link") << "link" << fileAddress(m_dir, QStringLiteral("次 😀.html"), "5");
    QTest::newRow("picture") << "picture" << fileAddress(m_dir, QStringLiteral("ü.png"));
  }
  void drags_CarryFileAddresses() {
    QFETCH(QString, element);
    QFETCH(QUrl, dragged);
    BrowserPane pane;
    open(pane);
    WebViewDriver page(pane.view());
    // The page is read from the server: its own addresses are not files.
    QVERIFY(page.js(QStringLiteral("location.protocol")).toString() == QStringLiteral("http:"));
    // The script sends the dragstart itself, with an empty DataTransfer. The browser adds nothing
    // to such an event, so whatever is read back was put there by a listener in the page.
    // dispatchEvent() returns after the listeners have run, and bubbling lets one on an ancestor
    // hear it.
    const QStringList data =
        page.js(QStringLiteral("(function () {"
                               "  const transfer = new DataTransfer();"
                               "  document.getElementById('%1').dispatchEvent(new DragEvent("
                               "      'dragstart', {bubbles: true, dataTransfer: transfer}));"
                               "  return [transfer.getData('text/uri-list'),"
                               "          transfer.getData('text/plain')];"
                               "})()")
                    .arg(element))
            .toStringList();
    // A script that fails gives an empty list, so the size is checked before the entries are read.
    QCOMPARE(data.size(), 2);
    QCOMPARE(QUrl(data[0]), dragged);
    QCOMPARE(QUrl(data[1]), dragged);
  }

  // A page that is not there: a Japanese page naming the file, and the address kept.
  void missingPage_SaysWhichFile() {
    BrowserPane pane;
    pane.resize(500, 400);
    pane.show();
    QSignalSpy loads(&pane, &BrowserPane::loadFinished);
    const QString missing = m_dir.filePath(QStringLiteral("ない 😀.html"));
    pane.navigate(missing, false);
    WebViewDriver page(pane.view());
    // Polls the text itself instead of waiting for a load signal; the script answers with an empty
    // string while the document has no body yet.
    QTRY_VERIFY_WITH_TIMEOUT(page.js(QStringLiteral("document.body ? document.body.innerText : ''"))
                                 .toString()
                                 .contains(QStringLiteral("ページが見つかりません")),
                             20000);
    const QString text = page.js(QStringLiteral("document.body.innerText")).toString();
    // The page must show the full path as a reader would write it, blank and emoji included, not
    // percent-encoded.
    QVERIFY2(text.contains(missing), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Not Found")), qPrintable(text));
    QCOMPARE(pane.currentUrl(), QUrl::fromLocalFile(missing));
  }

 private:
  void open(BrowserPane& pane) {
    pane.resize(500, 400);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    // The spy has to exist before navigate(), or a quick load could finish unseen. The check of
    // the last signal's success flag relies on arrived() leaving the signals in the spy.
    QSignalSpy loads(&pane, &BrowserPane::loadFinished);
    pane.navigate(m_dir.filePath(QStringLiteral("旅 #1.html")), false);
    QVERIFY(WebViewDriver::arrived(loads));
    QVERIFY(loads.last().at(0).toBool());
  }

  // Right-clicks the middle of the element with that id (the page's corner when none) and
  // returns the menu that opens.
  QMenu* rightClick(BrowserPane& pane, const QString& element) {
    WebViewDriver page(pane.view());
    QPoint at(250, 350);
    if (!element.isEmpty()) {
      const QVariantList box =
          page.js(QStringLiteral(
                      "(function () {"
                      "  const r = document.getElementById('%1').getBoundingClientRect();"
                      "  return [r.left + r.width / 2, r.top + r.height / 2];"
                      "})()")
                      .arg(element))
              .toList();
      if (box.size() != 2) return nullptr;
      at = QPoint(box[0].toInt(), box[1].toInt());
    }
    // An open menu would take the click: it goes first.
    if (QMenu* old = pane.contextMenu()->openMenu()) old->close();
    QElapsedTimer waited;
    waited.start();
    while (pane.contextMenu()->openMenu() && waited.elapsed() < 10000) QTest::qWait(10);
    // Right after a page of its own came in, the engine may not take input yet (seen with the
    // sanitizers): a click that brought no menu is made again, as a user would.
    for (int click = 0; click < 4 && !pane.contextMenu()->openMenu(); ++click) {
      QWidget* target = pane.view()->focusProxy();
      QTest::mousePress(target, Qt::RightButton, {}, at);
      QTest::mouseRelease(target, Qt::RightButton, {}, at);
      waited.restart();
      while (!pane.contextMenu()->openMenu() && waited.elapsed() < 3000) QTest::qWait(10);
    }
    return pane.contextMenu()->openMenu();
  }

  // Lives as long as the test object and removes the folder with its files at the end.
  QTemporaryDir m_dir;
};

FERN_OFFSCREEN_TEST_MAIN(PageContextMenuTest)
#include "page_context_menu_test.moc"
