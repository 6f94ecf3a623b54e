// How the main window performs on what a user waits for:
//   - start: from creating the window to the window shown with the list page loaded in the
//     preview, against a bare web view showing the same page in the same run;
//   - a click on an entry whose picture is a 6000 x 4000 camera JPEG (with the small EXIF
//     thumbnail cameras embed, and once without it) until its picture is in the box, against
//     decoding the same file whole and scaling it, in the same run; and how long the window is
//     held by the click (the picture is read off the user-interface thread);
//   - one move up, one delete and one relayout (ReForm) on a list of 10,000 entries, the list
//     box's update and repaint included (goal: 50 ms or less each), against replacing the
//     10,000 rows of a plain list model shown by a plain list view;
//   - the resident memory of the program with the preview loaded: its own process and the web
//     engine's processes it started.
//
// Usage: window_bench [rounds]; rounds defaults to 5. Without a display it runs offscreen.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "imagelist/list_procedures.h"
#include "mainwindow/image_list_view.h"
#include "mainwindow/main_window.h"
#include "preview/browser_pane.h"
#include "support/exif_jpeg.h"
#include "support/sample_album.h"
#include "support/settings_text.h"
#include "window_bench_support.h"

using namespace album;

namespace {

long rssKb(pid_t pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

// The processes started by pid, and theirs.
QList<pid_t> descendants(pid_t pid) {
  QList<pid_t> all;
  QList<pid_t> frontier{pid};
  const QStringList procs = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  while (!frontier.isEmpty()) {
    const pid_t parent = frontier.takeFirst();
    for (const QString& name : procs) {
      bool ok = false;
      const pid_t child = name.toInt(&ok);
      if (!ok) continue;
      QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray text = stat.readAll();
      const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
      if (fields.size() > 1 && fields[1].toInt() == parent) {
        all << child;
        frontier << child;
      }
    }
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  prepareWindowEnvironment(home);
  QApplication app(argc, argv);
  const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
  const QString sample = QStringLiteral(FERN_EXAMPLES_DIR "/sample-album");
  std::printf("window_bench: %d rounds, platform %s\n", rounds,
              qPrintable(QGuiApplication::platformName()));

  // --- Start to the window shown with the preview loaded -----------------------------------
  std::printf("\nstart (sample album, 12 pictures; the first round starts the web engine)\n");
  std::vector<double> starts;
  double firstStart = 0;
  long ownRss = 0, engineRss = 0;
  int engineProcesses = 0;
  for (int r = 0; r <= rounds; ++r) {
    QTemporaryDir folder;
    copySampleAlbum(sample, folder.path());
    QFile::copy(folder.filePath(QStringLiteral("html/sample.frn")),
                folder.filePath(QStringLiteral("frn.ini")));
    QDir::setCurrent(folder.path());
    QElapsedTimer t;
    t.start();
    bool loaded = false;
    MainWindow w;
    QObject::connect(control<BrowserPane>(w, "wbThumbWin"), &BrowserPane::loadFinished,
                     [&] { loaded = true; });
    w.show();
    if (!waitFor([&] { return loaded && w.isVisible(); })) {
      std::fprintf(stderr, "the preview did not load\n");
      return 1;
    }
    const double ms = msSince(t);
    if (r == 0)
      firstStart = ms;
    else
      starts.push_back(ms);
    if (r == rounds) {
      waitFor([] { return false; }, 500);  // let the page settle before measuring memory
      ownRss = rssKb(getpid());
      const QList<pid_t> children = descendants(getpid());
      engineProcesses = int(children.size());
      for (pid_t c : children) engineRss += rssKb(c);
    }
    w.close();
    QDir::setCurrent(QDir::tempPath());
  }
  std::vector<double> bare;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    bool loaded = false;
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&] { loaded = true; });
    view.resize(361, 443);
    view.show();
    view.setUrl(QUrl::fromLocalFile(sample + QStringLiteral("/html/sample-list.html")));
    waitFor([&] { return loaded; });
    bare.push_back(msSince(t));
  }
  const Timing startTiming = summarise(starts);
  const Timing bareTiming = summarise(bare);
  std::printf("  %-60s %9.2f ms\n", "first start (web engine started)", firstStart);
  printTiming("start, window shown and list page loaded", startTiming);
  printTiming("baseline: bare web view showing the same page", bareTiming);
  printRatio("start / bare web view (median)", startTiming.median, bareTiming.median);

  // --- Memory ---------------------------------------------------------------------------------
  std::printf("\nresident memory with the preview loaded\n");
  std::printf("  %-60s %9.1f MB\n", "the program's own process", ownRss / 1024.0);
  std::printf("  %-60s %9.1f MB\n",
              qPrintable(QStringLiteral("web engine processes (%1)").arg(engineProcesses)),
              engineRss / 1024.0);
  std::printf("  %-60s %9.1f MB\n", "together", (ownRss + engineRss) / 1024.0);

  // --- A click on a camera picture ------------------------------------------------------------
  std::printf("\nclick on an entry whose picture is a 6000 x 4000 JPEG\n");
  QTemporaryDir album;
  {
    QImage picture =
        gradientPicture(QSize(6000, 4000), QColor(0xff, 0xb3, 0x47), QColor(0x2c, 0x3e, 0x50));
    QPainter p(&picture);
    for (int i = 0; i < 400; ++i)
      p.fillRect((i * 977) % 6000, (i * 613) % 4000, 120, 80, QColor::fromHsv(i % 360, 160, 200));
    p.end();
    const QByteArray plain = exif_jpeg::encodeJpeg(picture, 92);
    exif_jpeg::Options o;
    o.thumbnail = exif_jpeg::encodeJpeg(
        picture.scaled(160, 107, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85);
    writeFile(album.filePath(QStringLiteral("images/camera.jpg")),
              exif_jpeg::withSegments(plain, exif_jpeg::app1Exif(o)));
    writeFile(album.filePath(QStringLiteral("images/plain.jpg")), plain);
    std::printf(
        "  (the camera file %.1f MB with a 160 x 107 EXIF thumbnail; the plain one without)\n",
        QFileInfo(album.filePath(QStringLiteral("images/camera.jpg"))).size() / 1e6);
    QDir().mkpath(album.filePath(QStringLiteral("html")));
    writeFile(album.filePath(QStringLiteral("frn.ini")),
              settingsFile(album.filePath(QStringLiteral("html")), QStringLiteral("b"), 2,
                           QStringLiteral("0"), {"camera.jpg", "plain.jpg", "none.jpg"}));
  }
  {
    QDir::setCurrent(album.path());
    MainWindow w;
    w.show();
    waitFor([&] { return w.isVisible(); });
    auto clickUntilShown = [&](int row, std::vector<double>& shown, std::vector<double>& held) {
      clickRow(w, 3);  // an entry without a picture empties the box first
      QElapsedTimer t;
      t.start();
      clickRow(w, row);
      held.push_back(msSince(t));
      waitFor([&] { return !control<QLabel>(w, "imgThumb")->pixmap().isNull(); });
      shown.push_back(msSince(t));
    };
    std::vector<double> cameraShown, cameraHeld, plainShown, plainHeld, fullDecode;
    for (int r = 0; r < rounds; ++r) {
      clickUntilShown(0, cameraShown, cameraHeld);
      clickUntilShown(1, plainShown, plainHeld);
      QElapsedTimer t;
      t.start();
      QImageReader reader(album.filePath(QStringLiteral("images/camera.jpg")));
      reader.setAutoTransform(true);
      const QImage whole = reader.read();
      const QImage boxed = whole.scaled(105, 105, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      fullDecode.push_back(msSince(t));
      if (boxed.isNull()) std::fprintf(stderr, "full decode failed\n");
    }
    const Timing camera = summarise(cameraShown), plain = summarise(plainShown);
    const Timing full = summarise(fullDecode);
    printTiming("click to picture shown, camera JPEG (EXIF thumbnail)", camera);
    printTiming("click to picture shown, JPEG without EXIF thumbnail", plain);
    printTiming("baseline: decode the whole file and scale it", full);
    printRatio("camera JPEG / whole decode (median)", camera.median, full.median);
    printRatio("JPEG without thumbnail / whole decode (median)", plain.median, full.median);
    printTiming("window held by the click (camera JPEG)", summarise(cameraHeld));
    printTiming("window held by the click (without thumbnail)", summarise(plainHeld));
    w.close();
  }

  // --- 10,000 entries ---------------------------------------------------------------------------
  std::printf("\nlist of 10,000 entries, 3 per row, list box update and repaint included\n");
  QTemporaryDir big;
  QStringList entries;
  for (int i = 0; i < 10000; ++i)
    entries << QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QChar(u'0'));
  QDir().mkpath(big.filePath(QStringLiteral("html")));
  writeFile(big.filePath(QStringLiteral("frn.ini")),
            settingsFile(big.filePath(QStringLiteral("html")), QStringLiteral("big"), 3,
                         QStringLiteral("0"), entries));
  {
    QDir::setCurrent(big.path());
    MainWindow w;
    w.show();
    waitFor([&] { return w.isVisible(); });
    ImageList& list = w.imageList();
    auto selectOnly = [&](int row) {
      list.setEnabled(false);
      UnSelect(list);
      list.setSelected(row, true);
      list.setEnabled(true);
      listView(w)->scrollTo(list.index(row));
      settleList(w);
    };
    std::vector<double> up, del, relayout, upRefreshed;
    for (int r = 0; r < rounds; ++r) {
      selectOnly(12001);
      QElapsedTimer t;
      t.start();
      control<QPushButton>(w, "cmdUp")->click();
      settleList(w);
      up.push_back(msSince(t));

      selectOnly(12001);
      t.start();
      control<QPushButton>(w, "cmdDelete")->click();
      settleList(w);
      del.push_back(msSince(t));
      appendInRowForm(list, QStringLiteral("IMG_new.jpg"), 3);  // back to 10,000 entries

      t.start();
      ReForm(list, r % 2 ? 3 : 4);
      settleList(w);
      relayout.push_back(msSince(t));

      // With the preview refresh on, move up also rewrites the list page and reloads it.
      w.settings().RefreshFlag = QStringLiteral("1");
      selectOnly(6001);
      t.start();
      control<QPushButton>(w, "cmdUp")->click();
      settleList(w);
      upRefreshed.push_back(msSince(t));
      w.settings().RefreshFlag = QStringLiteral("0");
      ReForm(list, 3);
    }
    std::vector<double> plainView;
    {
      QStringListModel model;
      QListView view;
      view.setUniformItemSizes(true);
      view.setModel(&model);
      view.resize(247, 354);
      view.show();
      waitFor([&] { return view.isVisible(); });
      for (int r = 0; r < rounds; ++r) {
        QStringList rows = entries;
        rows.move(r, r + 1);
        QElapsedTimer t;
        t.start();
        model.setStringList(rows);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        plainView.push_back(msSince(t));
      }
    }
    const Timing base = summarise(plainView);
    const Timing upT = summarise(up), delT = summarise(del), reT = summarise(relayout);
    printTiming("move up (one entry)", upT);
    printTiming("delete (one entry)", delT);
    printTiming("ReForm (whole list laid out again)", reT);
    printTiming("baseline: plain model's 10,000 rows replaced in a plain view", base);
    printRatio("move up / baseline (median)", upT.median, base.median);
    printRatio("delete / baseline (median)", delT.median, base.median);
    printRatio("ReForm / baseline (median)", reT.median, base.median);
    printTiming("move up with the preview refresh on (page of 10,000 rewritten)",
                summarise(upRefreshed));
    w.close();
  }
  QDir::setCurrent(QDir::tempPath());
  return 0;
}
