// Drives a QWebEngineView as a visitor would, for the tests that walk written albums in a real
// browser: load a page, run a script and wait for its answer, click a link and wait for the page
// it leads to.
#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <functional>
#include <memory>

// A page that starts more than 200 navigations within 10 seconds (links followed, locations set)
// is taken by Chromium for a runaway script: each further one is dropped with no more than a
// console line, so the click leads nowhere and no load finishes. A visitor never comes near
// that; a test walking a long album in a fast browser does. Call this from a static initialiser
// of the test, before the web engine starts.
inline bool allowTestSpeedNavigation() {
  const QByteArray kSwitch = QByteArrayLiteral("--disable-ipc-flooding-protection");
  const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.contains(kSwitch))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? kSwitch : flags + ' ' + kSwitch);
  return true;
}

class WebViewDriver {
 public:
  explicit WebViewDriver(QWebEngineView* view) : m_view(view) {}

  bool load(const QUrl& url) {
    QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
    m_view->load(url);
    return arrived(finished) && finished.last().value(0).toBool();
  }

  // Whether the spied signal came, already (while a script was waited for, say) or within the
  // next 20 seconds: QSignalSpy::wait alone waits for one more.
  static bool arrived(QSignalSpy& spy) { return spy.count() > 0 || spy.wait(20000); }

  // Runs script in the page shown and waits for its result. The wait is an event loop, never
  // a sleep: the browser's own side runs on this thread and must go on meanwhile.
  QVariant js(const QString& script) {
    struct Answer {
      QVariant value;
      bool done = false;
    };
    // Shared with the callback, which may come after a wait that gave up.
    const auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    const QPointer<QEventLoop> waiting(&loop);
    m_view->page()->runJavaScript(script, [answer, waiting](const QVariant& v) {
      answer->value = v;
      answer->done = true;
      if (waiting) waiting->quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!answer->done) loop.exec();
    if (!answer->done) qWarning("script did not answer: %s", qPrintable(script));
    return answer->value;
  }

  // Asks the script again and again, a few milliseconds apart, until it answers true; false
  // after timeoutMs.
  bool waitFor(const QString& condition, int timeoutMs = 10000) {
    return until([&] { return js(condition).toBool(); }, timeoutMs);
  }

  // Asks done again and again, a few milliseconds apart, until it answers true; false after
  // timeoutMs. Between the questions the events go on (QTest::qWaitFor sleeps instead, and the
  // browser with it).
  static bool until(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QEventLoop between;
      QTimer::singleShot(10, &between, &QEventLoop::quit);
      between.exec();
    }
    return true;
  }

  // Waits until the page has drawn a frame with all that scripts and loads did to it so far:
  // the second of two animation frames starts only once the first was drawn. Layout shifts,
  // lazy pictures come into view and touch listeners are known to the browser by then.
  bool frameDrawn() {
    js(
        QStringLiteral("window.fernFrameDrawn = false; requestAnimationFrame(() => "
                       "requestAnimationFrame(() => { window.fernFrameDrawn = true; }))"));
    return waitFor(QStringLiteral("window.fernFrameDrawn === true"));
  }

  // Clicks the element the selector finds and waits for the page it leads to.
  bool click(const QString& selector) {
    QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
    js(QStringLiteral("document.querySelector(%1).click()").arg(quoted(selector)));
    return arrived(finished) && finished.last().value(0).toBool();
  }

  // Whether every picture of the page has arrived and decodes.
  bool picturesShown() {
    return waitFor(QStringLiteral("Array.from(document.images).every(i => i.complete)")) &&
           js(QStringLiteral("Array.from(document.images).every(i => i.naturalWidth > 0)"))
               .toBool();
  }

  static QString quoted(const QString& text) {
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + out + u'\'';
  }

 private:
  QWebEngineView* m_view;
};
