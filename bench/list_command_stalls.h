// The list commands of stall_bench: each button beside the list, A.D.I., the tidy-up and the
// clear on a list of 100,000 entries (a dummy every 50th, two per row, preview refresh on), each
// given the same list and the same few selected entries. The stall is measured from the press
// until the list page the command asks for is written and the preview pointed at it.
#pragma once

#include <QAction>
#include <QPushButton>

#include "imagelist/list_procedures.h"
#include "shown_window.h"
#include "stall_measure.h"
#include "support/sample_album.h"

inline void listCommandsOnAHugeList(int rounds) {
  using namespace album;
  std::printf("\nlist commands on 100,000 entries (a dummy every 50th), 2 per row, refresh on\n");
  QTemporaryDir folder;
  copySampleAlbum(QStringLiteral(FERN_EXAMPLES_DIR "/sample-album"), folder.path());
  QStringList entries;
  {
    ImageList rows;
    for (int i = 0; i < 100000; ++i)
      appendInRowForm(rows,
                      i % 50 == 49 ? ImageList::kDummy
                                   : QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QChar(u'0')),
                      2);
    entries = rows.entries();
  }
  writeFile(folder.filePath(QStringLiteral("frn.ini")),
            settingsFile(folder.filePath(QStringLiteral("html")), QStringLiteral("big"), 2,
                         QStringLiteral("1"), entries));
  QDir::setCurrent(folder.path());
  ShownWindow shown;
  MainWindow& w = *shown.window;
  const FakePrompt& prompt = shown.prompt;

  ImageList& list = w.imageList();
  // The same list before every command, with a few entries spread over it selected (the last
  // of them current), and the preview brought up to date before the meter starts.
  const auto prepare = [&] {
    list.setEnabled(false);
    list.assign(entries);
    for (int row : {3000, 45001, 45003, 90000, 149998})
      if (!isSpecialEntry(list.entry(row))) list.setSelected(row, true);
    list.setEnabled(true);
    GetFilelist(list);
    settleList(w);
    waitFor([&] { return !w.listPageRefreshing(); }, 300000);
  };
  const auto button = [&](const char* name) {
    return [&w, name] { control<QPushButton>(w, name)->click(); };
  };
  struct Command {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Command> commands = {
      {"up", button("cmdUp")},
      {"down", button("cmdDown")},
      {"Dummy Insert", button("cmdDummyInsert")},
      {"Spacer Insert", button("cmdSpacer")},
      {"Delete", button("cmdDelete")},
      {"Dummy Clear", button("cmdDummyC")},
      {"A.D.I.", button("cmdADI")},
      {"tidy-up", [&] { control<QAction>(w, "mnuImageMove")->trigger(); }},
      {"Clear", button("cmdClear")},
  };
  std::vector<std::vector<Stall>> stalls(commands.size());
  for (int r = 0; r < rounds; ++r)
    for (size_t c = 0; c < commands.size(); ++c) {
      prepare();
      stalls[c].push_back(measureStall(
          commands[c].act, [&] { return !w.listPageRefreshing(); }, {}, 300000));
    }
  const double idle = idleStall(1000);
  std::printf("  %-60s %9.2f ms\n", "baseline: longest stall of the idle window (1 s)", idle);
  for (size_t c = 0; c < commands.size(); ++c)
    printStalls(commands[c].name, stalls[c], idle, nullptr, "until the list page is written");
  if (!prompt.messages.isEmpty())
    std::printf("  (messages shown: %s)\n", qPrintable(prompt.messages.join(u" | ")));
  w.close();
  QDir::setCurrent(QDir::tempPath());
}
