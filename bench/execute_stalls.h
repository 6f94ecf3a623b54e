// 実行 in stall_bench: a list of 100,000 pictures, 3 per row, with the sample album's
// templates. The stall is measured from the press until the run has ended, once into an empty
// output folder (every page written) and once more over the pages it left (every page found
// unchanged). The baseline beside the idle window's: the same runs made on the window's own
// thread, as 実行 made them before it moved off it.
#pragma once

#include <QProgressDialog>
#include <QPushButton>

#include "generate/generation_run.h"
#include "shown_window.h"
#include "stall_measure.h"
#include "support/sample_album.h"

inline void executeOnAHugeList(int rounds) {
  using namespace album;
  std::printf("\nexecute (実行) on 100,000 pictures, 3 per row, the sample album's templates\n");
  QTemporaryDir folder;
  copySampleAlbum(QStringLiteral(FERN_EXAMPLES_DIR "/sample-album"), folder.path());
  QStringList entries;
  for (int i = 0; i < 100000; ++i)
    entries << QStringLiteral("IMG_%1.jpg/写真 %1").arg(i, 6, 10, QChar(u'0'));
  // One small picture under every name, so that the pages' picture tokens read a real file.
  linkOnePictureUnderEvery(folder.path(), entries);
  const QString html = folder.filePath(QStringLiteral("html"));
  writeFile(folder.filePath(QStringLiteral("frn.ini")),
            settingsFile(html, QStringLiteral("big"), 3, QStringLiteral("0"), entries));
  QDir::setCurrent(folder.path());
  ShownWindow shown;
  MainWindow& w = *shown.window;
  const FakePrompt& prompt = shown.prompt;
  settleList(w);

  const auto emptyOutput = [&] {
    QDir(html).removeRecursively();
    QDir().mkpath(html);
  };
  // The press, handed to the event loop so that the meter sees the run from its first moment;
  // the click returns once the run has ended.
  const auto executeOffThread = [&](bool fresh) {
    if (fresh) emptyOutput();
    bool ended = false;
    int pagesShownMax = 0;
    QTimer watch;  // what the dialog showed, as the user saw it
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* dialog = w.findChild<QProgressDialog*>())
        pagesShownMax = std::max(pagesShownMax, dialog->value());
    });
    watch.start();
    const Stall stall = measureStall(
        [&] {
          QTimer::singleShot(0, &w, [&] {
            control<QPushButton>(w, "cmdExecute")->click();
            ended = true;
          });
        },
        [&] { return ended; }, {}, 600000);
    if (pagesShownMax < 1000)
      std::printf("  (the dialog showed %d pages at most)\n", pagesShownMax);
    return stall;
  };
  const auto executeOnWindowsThread = [&](bool fresh) {
    if (fresh) emptyOutput();
    return measureStall(
        [&] {
          FakePrompt quiet;
          SystemClock clock;
          ImageList list;
          list.assign(w.imageList().entries());
          runGeneration(w.appFolder(), w.settings(), w.collectFields(), list, quiet, clock, nullptr,
                        w.windowTitle());
        },
        [] { return true; }, {}, 600000);
  };
  std::vector<Stall> fresh, again, freshHeld, againHeld;
  for (int r = 0; r < rounds; ++r) {
    fresh.push_back(executeOffThread(true));
    again.push_back(executeOffThread(false));
  }
  // Fewer rounds of the old way: each holds the window for the whole run.
  for (int r = 0; r < std::min(rounds, 2); ++r) {
    freshHeld.push_back(executeOnWindowsThread(true));
    againHeld.push_back(executeOnWindowsThread(false));
  }
  const double idle = idleStall(1000);
  std::printf("  %-60s %9.2f ms\n", "baseline: longest stall of the idle window (1 s)", idle);
  printStalls("on the window's thread, into an empty folder", freshHeld, idle, nullptr, nullptr);
  printStalls("on the window's thread, pages unchanged", againHeld, idle, nullptr, nullptr);
  printStalls("execute, into an empty folder", fresh, idle, nullptr, "until the run has ended");
  printStalls("execute, pages unchanged", again, idle, nullptr, "until the run has ended");
  double worst = 0;
  for (const auto* runs : {&fresh, &again})
    for (const Stall& s : *runs) worst = std::max(worst, s.longestMs);
  std::printf("  %-60s %9.2f ms   (goal: 50 ms or less)\n",
              "execute of 100,000 pages: longest stall of the window", worst);
  if (!prompt.messages.isEmpty())
    std::printf("  (messages shown: %s)\n", qPrintable(prompt.messages.join(u" | ").left(300)));
  w.close();
  QDir::setCurrent(QDir::tempPath());
}
