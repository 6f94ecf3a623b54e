// Start-up against the length of the list: from creating the main window to the window shown
// with its list page in the preview (the engine's first paint of the page), for a settings file
// of 100 entries and one of 100,000, against writing that long list page once (MakeList on an
// output folder without it), all in the same run. Prints
//   shown with page(100,000) / (1.5 x shown with page(100) + list page written once)
//                                                                         (goal: 1 or less)
// with the steps of a start timed apart (settings read, list laid out, window shown, page
// painted, page loaded) and the program's resident memory after each start. The page counts as
// loaded once the engine has parsed and laid out all of it, which for 100,000 cells goes on for
// long after the window is shown with the top of the page and in use; that figure is printed
// for what it is, beside the goal's.
//
// Usage: startup_bench [rounds] [entries]; rounds defaults to 3, entries to 100000. Without a
// display it runs offscreen.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "generate/list_page.h"
#include "mainwindow/main_window.h"
#include "preview/browser_pane.h"
#include "settings/app_folder_seed.h"
#include "settings/settings_file.h"
#include "support/settings_text.h"
#include "window_bench_support.h"

using namespace album;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A list page of 20 MB takes the web engine far longer than the other benchmarks wait.
constexpr int kPageLoadTimeoutMs = 120000;

long rssKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

// An application folder with the shipped templates, a settings file of `count` entries (three
// a row, a comment on most) and its output folder.
struct Album {
  QTemporaryDir folder;
  QString app;
  QString settingsFile;

  explicit Album(int count) {
    app = folder.path() + u'/';
    seedApplicationFolder(app);
    QDir().mkpath(app + QStringLiteral("album/html"));
    SettingsText text;
    text.filePath = app + QStringLiteral("album/html");
    text.header = QStringLiteral("big");
    text.thumbnailCount = QStringLiteral("3");
    text.refresh = QStringLiteral("0");
    for (int i = 0; i < count; ++i) {
      if ((text.entries.size() + 1) % 4 == 0) text.entries << QString(50, u'-');
      QString entry =
          QStringLiteral("IMG_%1%2.jpg").arg(i, 6, 10, QChar(u'0')).arg(i % 3 ? "" : "H");
      if (i % 4) entry += QStringLiteral("/旅の写真 %1 枚目").arg(i + 1);
      text.entries << entry;
    }
    settingsFile = app + QStringLiteral("frn.ini");
    QFile f(settingsFile);
    if (f.open(QIODevice::WriteOnly)) f.write(text.bytes());
  }

  QString listPage() const { return app + QStringLiteral("album/html/big-list.html"); }

  // The list page written once where there was none, as the first 「更新」 or 「実行」 writes it.
  double writeListPage() const {
    QFile::remove(listPage());
    Settings settings = Settings::defaults();
    FormFields fields;
    ImageList list;
    ReadFile(settingsFile, settings, fields, list);
    QElapsedTimer t;
    t.start();
    const Status s = MakeList(app, settings, fields, list);
    const double ms = msSince(t);
    if (!s.ok) std::fprintf(stderr, "list page not written: %s\n", qPrintable(s.message()));
    return ms;
  }
};

struct Start {
  double constructed = 0;  // settings read, list laid out, controls filled
  double shown = 0;        // and the window shown
  double painted = 0;      // and the list page first painted in the preview
  double loaded = 0;       // and the engine's load finished (the thumbnails in view with it)
  long rss = 0;
};

Start startWindow(const Album& album) {
  QDir::setCurrent(album.app);
  Start s;
  QElapsedTimer t;
  t.start();
  bool loaded = false;
  const double since = double(QDateTime::currentMSecsSinceEpoch());
  {
    MainWindow w;
    s.constructed = msSince(t);
    PaintedWatch painted(control<BrowserPane>(w, "wbThumbWin")->view());
    painted.arm(since);
    QObject::connect(control<BrowserPane>(w, "wbThumbWin"), &BrowserPane::loadFinished,
                     [&] { loaded = true; });
    w.show();
    waitFor([&] { return w.isVisible(); });
    s.shown = msSince(t);
    // The engine names the moment of its first paint once it answers, which may be later.
    if (waitFor([&] { return painted.painted(); }, kPageLoadTimeoutMs)) {
      s.painted = painted.paintedAt() - since;
    } else {
      std::fprintf(stderr, "the preview did not paint the page within 120 s (counted as 120 s)\n");
      s.painted = kPageLoadTimeoutMs;
    }
    if (!waitFor([&] { return loaded; }, kPageLoadTimeoutMs))
      std::fprintf(stderr, "the preview did not load within 120 s (counted as 120 s)\n");
    s.loaded = msSince(t);
    s.rss = rssKb();
    w.close();
  }
  QDir::setCurrent(QDir::tempPath());
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  prepareWindowEnvironment(home);
  QApplication app(argc, argv);
  const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
  const int large = std::max(100, argc > 2 ? std::atoi(argv[2]) : 100000);

  const Album small(100), big(large);
  std::vector<double> writes;
  for (int r = 0; r < rounds; ++r) writes.push_back(big.writeListPage());
  small.writeListPage();

  startWindow(small);  // starts the web engine, which only the first window pays for
  std::vector<Start> smallStarts, bigStarts;
  for (int r = 0; r < rounds; ++r) {
    smallStarts.push_back(startWindow(small));
    bigStarts.push_back(startWindow(big));
  }
  auto med = [](const std::vector<Start>& starts, double Start::*field) {
    std::vector<double> v;
    for (const Start& s : starts) v.push_back(s.*field);
    return median(v);
  };
  std::printf("startup_bench: %d rounds (median), platform %s\n", rounds,
              qPrintable(QGuiApplication::platformName()));
  std::printf("  %-12s %14s %14s %14s %14s %10s\n", "entries", "constructed", "shown",
              "page painted", "page loaded", "RSS");
  for (const auto& [count, starts] : {std::pair{100, &smallStarts}, std::pair{large, &bigStarts}})
    std::printf("  %-12d %11.1f ms %11.1f ms %11.1f ms %11.1f ms %7.1f MB\n", count,
                med(*starts, &Start::constructed), med(*starts, &Start::shown),
                med(*starts, &Start::painted), med(*starts, &Start::loaded),
                starts->back().rss / 1024.0);
  const double write = median(writes);
  const double smallLoaded = med(smallStarts, &Start::loaded);
  const double bigLoaded = med(bigStarts, &Start::loaded);
  std::printf("  list page of %d entries written once:          %9.1f ms (%.1f MB)\n", large, write,
              QFileInfo(big.listPage()).size() / 1e6);
  // The window in use with the top of its list page in the preview, its thumbnails perhaps
  // still loading and the engine perhaps still laying out the rest.
  std::printf("  shown with page(%d) / (1.5 x shown with page(100) + list page written once): "
              "%6.2f   (goal <= 1)\n",
              large,
              med(bigStarts, &Start::painted) / (1.5 * med(smallStarts, &Start::painted) + write));
  std::printf("  page loaded(%d) / (1.5 x page loaded(100) + list page written once): %6.2f\n",
              large, bigLoaded / (1.5 * smallLoaded + write));
  std::printf("  page loaded(%d) / page loaded(100):            %9.2f\n", large,
              bigLoaded / smallLoaded);
  // The window's own share: settings read, list laid out and shown, the page not yet loaded.
  const double bigShown = med(bigStarts, &Start::shown);
  std::printf("  shown(%d) / (1.5 x shown(100) + list page written once): %6.2f\n", large,
              bigShown / (1.5 * med(smallStarts, &Start::shown) + write));
  return 0;
}
