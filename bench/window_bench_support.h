// What the window benchmarks share: timings and their summary, the event loop run until a
// condition holds, the files of an album, a click on a row of the list box, and the environment
// a window needs without a display.
#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "mainwindow/image_list_view.h"
#include "mainwindow/main_window.h"
#include "preview/engine_flags.h"
#include "support/settings_text.h"
#include "windows/find_control.h"

// Without a display the window runs offscreen; as root the web engine runs without its sandbox;
// its runtime and cache folders lie in `home`.
inline void prepareWindowEnvironment(QTemporaryDir& home) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("run")).toUtf8());
  qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
  QDir().mkpath(home.filePath(QStringLiteral("run")));
  QFile::setPermissions(home.filePath(QStringLiteral("run")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  addPreviewEngineFlags();  // as the window's program starts the engine
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

struct Timing {
  double fastest = 0;
  double median = 0;
};

inline Timing summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

inline void printTiming(const char* what, Timing t) {
  std::printf("  %-60s fastest %9.2f ms   median %9.2f ms\n", what, t.fastest, t.median);
}

inline void printRatio(const char* what, double value, double baseline) {
  std::printf("  %-60s %9.3f x\n", what, baseline > 0 ? value / baseline : 0.0);
}

// A picture of the given size with a diagonal gradient, which no encoder can pack to nothing.
inline QImage gradientPicture(QSize size, QColor from, QColor to) {
  QImage picture(size, QImage::Format_RGB32);
  QPainter p(&picture);
  QLinearGradient g(0, 0, size.width(), size.height());
  g.setColorAt(0, from);
  g.setColorAt(1, to);
  p.fillRect(picture.rect(), g);
  return picture;
}

// One small picture in album/images under the file name of every entry: each look-up of a
// page's picture finds a real file, at the cost of one.
inline void linkOnePictureUnderEvery(const QString& album, const QStringList& entries) {
  const QString images = album + QStringLiteral("/images");
  QDir().mkpath(images);
  const QString picture = images + QStringLiteral("/picture.jpg");
  gradientPicture(QSize(64, 48), Qt::darkCyan, Qt::white).save(picture, "JPEG");
  for (const QString& entry : entries)
    QFile::link(picture, images + u'/' + entry.section(u'/', 0, 0));
}

inline double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Runs the event loop until done() holds or the time is up; false on time-out.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// A settings file: output folder, header, row width, refresh option and the entries.
inline QByteArray settingsFile(const QString& filePath, const QString& header, int rowWidth,
                               const QString& refresh, const QStringList& entries) {
  SettingsText text;
  text.filePath = filePath;
  text.header = header;
  text.thumbnailCount = QString::number(rowWidth);
  text.refresh = refresh;
  text.entries = entries;
  return text.bytes();
}

// The main window's list box.
inline ImageListView* listView(MainWindow& w) { return control<ImageListView>(w, "lstImages"); }

// A press and release on a row of the list box, as the user's click.
inline void clickRow(MainWindow& w, int row) {
  ImageListView* list = listView(w);
  QWidget* viewport = list->viewport();
  const QPoint at = list->visualRect(w.imageList().index(row)).center();
  const QPoint global = viewport->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &release);
}

// The list box has taken every change and painted it.
inline void settleList(MainWindow& w) {
  QCoreApplication::processEvents();
  listView(w)->viewport()->repaint();
}

// When the view first painted a document opened since arm(): the engine's own record of its
// first contentful paint, as a time since the epoch in milliseconds. The page is asked every
// 20 ms; while the engine is busy with the page (a long one is parsed for seconds) the answer
// comes late but still names the moment of the paint.
class PaintedWatch {
 public:
  explicit PaintedWatch(QWebEngineView* view) : m_view(view) {
    m_poll.setInterval(20);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
      if (painted() || m_asking) return;
      m_asking = true;
      const QString script =
          QStringLiteral(
              "(function () {"
              "  if (performance.timeOrigin < %1 || location.href == 'about:blank') return -1;"
              "  const paint = performance.getEntriesByName('first-contentful-paint')[0];"
              "  return paint ? performance.timeOrigin + paint.startTime : -1;"
              "})()")
              .arg(m_since, 0, 'f', 0);
      m_view->page()->runJavaScript(script, [this](const QVariant& answer) {
        m_asking = false;
        m_paintedAt = answer.toDouble();
      });
    });
  }
  // sinceEpochMs: the moment from which a document counts as new (default: now).
  void arm(double sinceEpochMs = double(QDateTime::currentMSecsSinceEpoch())) {
    m_since = sinceEpochMs - 5;
    m_paintedAt = -1;
    m_poll.start();
  }
  bool painted() const { return m_paintedAt >= 0; }
  // Milliseconds from the epoch to the first paint; -1 while unknown.
  double paintedAt() const { return m_paintedAt; }

 private:
  QWebEngineView* m_view;
  QTimer m_poll;
  double m_since = 0;
  double m_paintedAt = -1;
  bool m_asking = false;
};
