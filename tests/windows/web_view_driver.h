// Drives a QWebEngineView as a visitor would, for the tests that walk written albums in a real
// browser: load a page, run a script and wait for its answer, click a link and wait for the page
// it leads to.
#pragma once

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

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

  // Runs script in the page shown and waits for its result.
  QVariant js(const QString& script) {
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

  // Clicks the element the selector finds and waits for the page it leads to.
  bool click(const QString& selector) {
    QSignalSpy finished(m_view, &QWebEngineView::loadFinished);
    js(QStringLiteral("document.querySelector(%1).click()").arg(quoted(selector)));
    return arrived(finished) && finished.last().value(0).toBool();
  }

  // Whether every picture of the page has arrived and decodes.
  bool picturesShown() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
      if (js(QStringLiteral("Array.from(document.images).every(i => i.complete)")).toBool())
        return js(QStringLiteral("Array.from(document.images).every(i => i.naturalWidth > 0)"))
            .toBool();
      QTest::qWait(20);
    }
    return false;
  }

  static QString quoted(const QString& text) {
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + out + u'\'';
  }

 private:
  QWebEngineView* m_view;
};
