// How long the window's own thread is held, measured by a 1 ms timer on that thread: the
// longest gap between two of its ticks is the longest the window could not answer the user.
//   - a list of 100,000 entries with the preview refresh on: the first click, which writes the
//     list page, until its cell is shown and until the whole page is in the preview; then, on
//     that page, for clicks far down, on the first and the last entry, and on the entry shown
//     once more, the longest stall (goal: 50 ms or less), the time until the list page is found
//     unchanged, and the time until the preview shows the entry's cell (goal: 1 s or less); then
//     the renderer's peak memory over 50 more clicks (goal: under 1 GB); at the end these three
//     figures over every click on the whole page;
//   - the web engine's memory (its processes' PSS and RSS summed) over 500 clicks on that list,
//     at the start and after 1, 100 and 500 clicks (goal: under 1 GB);
//   - a double click on an entry whose picture is a 48-megapixel PNG (the comment dialog opens
//     and shows it): the longest stall (goal: 50 ms or less) and the time until the picture is
//     in the dialog;
//   - each list command (the buttons beside the list, A.D.I., the tidy-up) on a list of 100,000
//     entries: the longest stall (goal: 50 ms or less) until its list page is written.
// The baseline is the longest gap of the same timer while the window is idle, in the same run.
//
//   - 実行 of 100,000 pages (execute_stalls.h): the longest stall while the run goes (goal: 50 ms
//     or less), against the same run on the window's own thread.
// Usage: stall_bench [rounds [commands|refresh|memory|dialog|execute [clicks]]]; rounds defaults
// to 5. Without a display it runs offscreen.
#include <memory>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include "dialogs/comment_dialog.h"
#include "execute_stalls.h"
#include "engine_memory.h"
#include "list_command_stalls.h"
#include "preview/browser_pane.h"
#include "stall_measure.h"
#include "support/sample_album.h"
#include "window_bench_support.h"
#include "windows/find_control.h"

using namespace album;

namespace {

// Whether the preview shows the cell the address box names: the element of the anchor lies in
// the pane's view. The page is asked every 20 ms; the answer comes late while the engine is busy
// with the page, and is then taken as of its arrival.
class CellWatch {
 public:
  CellWatch(QWebEngineView* view, QLineEdit* address) : m_view(view), m_address(address) {
    m_poll.setInterval(20);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
      if (m_inView || m_asking) return;
      const QString anchor = m_address->text().section(u'#', -1);
      m_asking = true;
      m_view->page()->runJavaScript(
          QStringLiteral("(function (name) {"
                         "  const e = document.getElementById(name) ||"
                         "      document.getElementsByName(name)[0];"
                         "  if (!e || location.hash != '#' + name) return false;"
                         "  const r = e.getBoundingClientRect();"
                         "  return r.bottom > 0 && r.top < innerHeight;"
                         "})('%1')")
              .arg(anchor),
          [this](const QVariant& answer) {
            m_asking = false;
            m_inView = answer.toBool();
          });
    });
  }
  void arm() {
    m_inView = false;
    m_poll.start();
  }
  bool inView() const { return m_inView; }

 private:
  QWebEngineView* m_view;
  QLineEdit* m_address;
  QTimer m_poll;
  bool m_inView = false;
  bool m_asking = false;
};

// The preview's renderer process: its memory from the system's account, the peak since start
// or since the peak was last set back.
struct RendererMemory {
  explicit RendererMemory(QWebEngineView* view) : m_pid(view->page()->renderProcessPid()) {}
  // Peak and present, in MB; -1 when the system does not tell.
  std::pair<double, double> read() const {
    QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
    if (!status.open(QIODevice::ReadOnly)) return {-1, -1};
    double peak = -1, now = -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
      const auto mb = [&] { return line.mid(6).trimmed().split(' ').first().toDouble() / 1024; };
      if (line.startsWith("VmHWM:")) peak = mb();
      if (line.startsWith("VmRSS:")) now = mb();
    }
    return {peak, now};
  }
  // The peak from now on (Linux's clear_refs: 5 sets the peak back to the present).
  bool resetPeak() const {
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(m_pid));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
  }

 private:
  qint64 m_pid;
};

// Where the page stood when a click's cell was not shown: the scroll, the address's anchor, and
// where its cell lies, so that a miss tells a jump not made from one made to the wrong place.
QString pageState(QWebEngineView* view) {
  QString state;
  bool answered = false;
  view->page()->runJavaScript(
      QStringLiteral("(function () {"
                     "  const name = decodeURIComponent(location.hash.slice(1));"
                     "  const e = document.getElementById(name);"
                     "  const r = e && e.getBoundingClientRect();"
                     "  return document.readyState + ', anchor #' + name + ', scrolled to ' +"
                     "      Math.round(scrollY) + ' of ' + document.documentElement.scrollHeight +"
                     "      ', its cell ' + (r ? 'at ' + Math.round(r.top + scrollY) : 'missing');"
                     "})()"),
      [&](const QVariant& answer) {
        state = answer.toString();
        answered = true;
      });
  waitFor([&] { return answered; }, 10000);
  return answered ? state : QStringLiteral("the page did not answer");
}

// The sample album with a list of 100,000 entries, 3 per row, the preview refresh on. Every entry
// has a picture (one small picture under all the names): a click on it shows its page number,
// which is the anchor the preview goes to.
void writeHugeAlbum(const QTemporaryDir& folder) {
  copySampleAlbum(QStringLiteral(FERN_EXAMPLES_DIR "/sample-album"), folder.path());
  QStringList entries;
  for (int i = 0; i < 100000; ++i)
    entries << QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QChar(u'0'));
  linkOnePictureUnderEvery(folder.path(), entries);
  writeFile(folder.filePath(QStringLiteral("frn.ini")),
            settingsFile(folder.filePath(QStringLiteral("html")), QStringLiteral("big"), 3,
                         QStringLiteral("1"), entries));
}

// A window started in a folder of the huge album, shown once its first page has loaded; loaded
// is set again by every later load of the preview.
struct HugeAlbumWindow {
  QTemporaryDir folder;
  std::unique_ptr<MainWindow> window;
  bool loaded = false;
  QWebEngineView* view = nullptr;
  HugeAlbumWindow() {
    writeHugeAlbum(folder);
    QDir::setCurrent(folder.path());
    window = std::make_unique<MainWindow>();
    view = control<BrowserPane>(*window, "wbThumbWin")->view();
    QObject::connect(control<BrowserPane>(*window, "wbThumbWin"), &BrowserPane::loadFinished,
                     [this] { loaded = true; });
    window->show();
    waitFor([this] { return window->isVisible() && loaded; });
  }
};

// The row of a page number's entry, scrolled into the list's view (the list also holds the
// rows' separators, and the dummies that complete the last row).
int showRowOfPage(MainWindow& w, int page) {
  const int row = w.imageList().pageIndex()[size_t(page - 1)];
  listView(w)->scrollTo(w.imageList().index(row));
  settleList(w);
  return row;
}

// Clicks on entries of a list of 100,000: the window's stall, and the time until the preview
// shows the entry's cell; then the renderer's memory over many clicks.
void refreshOnAHugeList(int rounds, int memoryClicks) {
  std::printf("\nlist of 100,000 entries, 3 per row, preview refresh on\n");
  HugeAlbumWindow huge;
  MainWindow& w = *huge.window;
  bool& loaded = huge.loaded;
  QWebEngineView* view = huge.view;
  // The window's part: the page written (or found unchanged) and the preview pointed at it.
  // The engine's: the entry's cell in view.
  CellWatch cell(view, control<QLineEdit>(w, "txtURL"));
  const auto written = [&] { return !w.listPageRefreshing(); };
  const auto shown = [&] { return cell.inView() && !w.listPageRefreshing(); };
  constexpr int kAnswerTimeoutMs = 30000;
  // A click on the entry of a page number (the list also holds the rows' separators, and the
  // dummies that complete the last row).
  const auto click = [&](int page) {
    const int row = showRowOfPage(w, page);
    const Stall stall = measureStall(
        [&] {
          cell.arm();
          clickRow(w, row);
        },
        shown, written, kAnswerTimeoutMs);
    if (stall.doneMs < 0)
      std::printf("  (page %d: its cell not shown within %d s; %s)\n", page,
                  kAnswerTimeoutMs / 1000, qPrintable(pageState(view)));
    return stall;
  };
  // The first click writes the page and opens it; the ones after find it unchanged. Its cell is
  // shown while the rest of the page still comes in, for a long while: the clicks after it are
  // measured on the whole page, as a cell that has not come in yet cannot be shown.
  QElapsedTimer sinceFirst;
  sinceFirst.start();
  loaded = false;
  const Stall first = click(2);
  std::printf("  %-60s %9.2f ms\n", "first click: until its cell is shown (page written, opened)",
              first.doneMs);
  const bool whole = waitFor([&] { return loaded; }, 15 * 60 * 1000);
  std::printf("  %-60s %9.2f ms\n", "first click: until the whole page is in the preview",
              whole ? double(sinceFirst.elapsed()) : -1.0);
  const RendererMemory renderer(view);
  const auto [loadPeak, loadNow] = renderer.read();
  std::printf("  %-60s %9.1f MB   now %9.1f MB\n", "renderer with the whole page: peak", loadPeak,
              loadNow);
  // Far down, far up and the very end, each from where the one before left the page; and the
  // cell shown once more, after the user scrolled away from it.
  std::vector<Stall> far, top, last, again;
  for (int r = 0; r < rounds; ++r) {
    far.push_back(click((r + 1) * 29917 % 99000 + 1000));
    top.push_back(click(1));
    last.push_back(click(100000));
    view->page()->runJavaScript(QStringLiteral("window.scrollTo(0, 0)"));
    waitFor([] { return false; }, 200);
    again.push_back(click(100000));
  }
  const double idle = idleStall(1000);
  std::printf("  %-60s %9.2f ms\n", "baseline: longest stall of the idle window (1 s)", idle);
  printStalls("click far down", far, idle, "until the page is written (or found unchanged)",
              "until the entry's cell is shown (goal: 1 s or less)");
  printStalls("click on the first entry", top, idle, nullptr, "until its cell is shown");
  printStalls("click on the last entry", last, idle, nullptr, "until its cell is shown");
  printStalls("the same click again, scrolled away", again, idle, nullptr,
              "until its cell is shown again");

  // The memory over many clicks, each far from the one before: the peak of the clicks alone,
  // the page's own load set aside.
  const bool peakReset = renderer.resetPeak();
  std::vector<Stall> clicks;
  double highest = 0;
  for (int c = 0; c < memoryClicks; ++c) {
    clicks.push_back(click(c * 7919 % 100000 + 1));
    highest = std::max(highest, renderer.read().second);
  }
  const auto [peak, now] = renderer.read();
  printStalls(qPrintable(QStringLiteral("%1 clicks").arg(memoryClicks)), clicks, idle, nullptr,
              "until the entry's cell is shown");

  // The three figures the preview is held to, over every click on the whole page.
  std::vector<Stall> all = far;
  for (const auto* more : {&top, &last, &again, &clicks})
    all.insert(all.end(), more->begin(), more->end());
  double worstStall = 0, worstCell = 0;
  int late = 0, missed = 0;
  std::vector<double> cells;
  for (const Stall& s : all) {
    worstStall = std::max(worstStall, s.longestMs);
    if (s.doneMs < 0) {
      ++missed;
      continue;
    }
    cells.push_back(s.doneMs);
    worstCell = std::max(worstCell, s.doneMs);
    if (s.doneMs > 1000) ++late;
  }
  std::printf("\n  the preview at 100,000 entries, %d clicks on the whole page:\n",
              int(all.size()));
  std::printf("  %-60s %9.2f ms   (goal: 50 ms or less)\n", "longest stall of a click", worstStall);
  if (cells.empty())
    std::printf("  %-60s none shown\n", "click to its cell shown");
  else
    std::printf(
        "  %-60s median %9.2f ms   worst %9.2f ms   over 1 s: %d   not shown: %d"
        "   (goal: 1 s or less)\n",
        "click to its cell shown", summarise(cells).median, worstCell, late, missed);
  std::printf("  %-60s %9.1f MB   highest sampled %9.1f MB   now %9.1f MB   (goal: under 1024)\n",
              qPrintable(QStringLiteral("renderer over %1 clicks: peak%2")
                             .arg(memoryClicks)
                             .arg(peakReset ? QString() : QStringLiteral(" since start"))),
              peak, highest, now);
  w.close();
  QDir::setCurrent(QDir::tempPath());
}

// The web engine's memory over many clicks at 100,000 entries, each click far from the one
// before and waited for until the preview shows its cell: with the start page, once the first
// click's list page is whole in the preview, and after 100 and 500 clicks (goal: under 1 GB).
void engineMemoryOverClicks(int clicks) {
  std::printf("\nthe web engine's memory, list of 100,000 entries, %d clicks\n", clicks);
  HugeAlbumWindow huge;
  MainWindow& w = *huge.window;
  bool& loaded = huge.loaded;
  QWebEngineView* view = huge.view;
  const auto print = [&](const QString& when) {
    const EngineMemory all = engineMemory();
    const EngineMemory renderer = processMemory(view->page()->renderProcessPid());
    std::printf("  %-44s PSS %7.1f MB  RSS %7.1f MB (%d processes)  renderer PSS %7.1f MB\n",
                qPrintable(when), all.pssMb, all.rssMb, all.processes, renderer.pssMb);
  };
  print(QStringLiteral("start page"));
  CellWatch cell(view, control<QLineEdit>(w, "txtURL"));
  int missed = 0;
  const auto click = [&](int page) {
    const int row = showRowOfPage(w, page);
    cell.arm();
    clickRow(w, row);
    if (!waitFor([&] { return cell.inView() && !w.listPageRefreshing(); }, 30000)) ++missed;
  };
  loaded = false;
  click(2);
  waitFor([&] { return loaded; }, 15 * 60 * 1000);
  print(QStringLiteral("after 1 click, the whole list page shown"));
  for (int c = 2; c <= clicks; ++c) {
    click(c * 7919 % 100000 + 1);
    if (c == 100 || c == clicks)
      print(QStringLiteral("after %1 clicks%2").arg(c).arg(c == clicks ? " (goal: under 1024)" : ""));
  }
  if (missed) std::printf("  (%d clicks' cells not shown within 30 s)\n", missed);
  w.close();
  QDir::setCurrent(QDir::tempPath());
}

void doubleClickOnABigPng(int rounds) {
  std::printf("\ndouble click on an entry whose picture is an 8000 x 6000 PNG\n");
  QTemporaryDir album;
  {
    const QImage picture =
        gradientPicture(QSize(8000, 6000), QColor(0x47, 0xb3, 0xff), QColor(0x50, 0x3e, 0x2c));
    QDir().mkpath(album.filePath(QStringLiteral("images")));
    picture.save(album.filePath(QStringLiteral("images/big.png")), "PNG", 90);
    QDir().mkpath(album.filePath(QStringLiteral("html")));
    writeFile(album.filePath(QStringLiteral("frn.ini")),
              settingsFile(album.filePath(QStringLiteral("html")), QStringLiteral("b"), 2,
                           QStringLiteral("0"), {"big.png", "none.jpg"}));
  }
  QDir::setCurrent(album.path());
  MainWindow w;
  w.show();
  waitFor([&] { return w.isVisible(); });
  std::vector<Stall> stalls;
  for (int r = 0; r < rounds; ++r) {
    clickRow(w, 1);  // an entry without a picture empties the box
    settleList(w);
    bool shownInDialog = false;
    // The dialog runs its own event loop: it is watched from there and closed once its picture
    // is shown.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<CommentDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->isLoadingPicture()) return;
      shownInDialog = !control<QLabel>(*dialog, "imgThumb")->pixmap().isNull();
      dialog->reject();
    });
    watch.start();
    stalls.push_back(measureStall(
        [&] {
          const QPoint at = listView(w)->visualRect(w.imageList().index(0)).center();
          QWidget* viewport = listView(w)->viewport();
          const QPoint global = viewport->mapToGlobal(at);
          for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent* e = new QMouseEvent(type, at, global, Qt::LeftButton,
                                             down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::postEvent(viewport, e);
          }
        },
        [&] { return shownInDialog && !QApplication::activeModalWidget(); }));
    if (!shownInDialog) std::fprintf(stderr, "  (the dialog showed no picture)\n");
  }
  const double idle = idleStall(1000);
  std::printf("  %-60s %9.2f ms\n", "baseline: longest stall of the idle window (1 s)", idle);
  printStalls("double click", stalls, idle, nullptr, "until the picture is in the dialog");
  w.close();
  QDir::setCurrent(QDir::tempPath());
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  prepareWindowEnvironment(home);
  QApplication app(argc, argv);
  const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
  std::printf("stall_bench: %d rounds, platform %s\n", rounds,
              qPrintable(QGuiApplication::platformName()));
  // A second argument runs one part alone: "commands", "refresh", "memory", "dialog" or
  // "execute"; a third gives the clicks of "memory" (500 unless told).
  const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (only.isEmpty() || only == u"commands") listCommandsOnAHugeList(rounds);
  if (only.isEmpty() || only == u"refresh") refreshOnAHugeList(rounds, 50);
  if (only.isEmpty() || only == u"memory")
    engineMemoryOverClicks(std::max(2, argc > 3 ? std::atoi(argv[3]) : 500));
  if (only.isEmpty() || only == u"dialog") doubleClickOnABigPng(rounds);
  if (only.isEmpty() || only == u"execute") executeOnAHugeList(rounds);
  return 0;
}
