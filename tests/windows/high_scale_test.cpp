// The first window on a laptop's screen of 1600 x 1000 pixels at twice the scale (800 x 500
// pixels to the window): the designed window is larger than that, and must still open whole,
// its bottom buttons on the screen.
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "main_window_support.h"
#include "offscreen_test_main.h"

namespace {

const bool kLaptopScreen = [] {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" FERN_TEST_DATA "/laptop-screen.json");
  qputenv("QT_SCALE_FACTOR", "2");
  return true;
}();

}  // namespace

class HighScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStart_WindowFitsTheScreen();
};

void HighScaleTest::firstStart_WindowFitsTheScreen() {
  QVERIFY(kLaptopScreen);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QCOMPARE(area.size(), QSize(800, 500));
  AppFolder app;  // empty: the first start
  WindowHarness h;
  MainWindow& w = h.open();
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // The window as the settings keep it (its designed frame counted) stands on the screen.
  const QRectF outer = w.windowTwips();
  QVERIFY2(area.contains(QRect(int(outer.left() / 15), int(outer.top() / 15),
                               int(outer.width() / 15), int(outer.height() / 15))),
           qPrintable(QStringLiteral("%1 x %2 twips").arg(outer.width()).arg(outer.height())));
  for (const char* name : {"cmdADI", "cmdExecute", "cmdClear"}) {
    auto* button = control<QPushButton>(w, name);
    const QRect shown(button->mapTo(&w, QPoint(0, 0)), button->size());
    QVERIFY2(w.rect().contains(shown) && button->isVisible(), name);
  }
  // Closed and started again, it opens as it was closed.
  h.close();
  WindowHarness again;
  MainWindow& w2 = again.open();
  QCOMPARE(w2.windowTwips().size(), outer.size());
}

FERN_OFFSCREEN_TEST_MAIN(HighScaleTest)
#include "high_scale_test.moc"
