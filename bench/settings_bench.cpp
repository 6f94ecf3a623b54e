// How long the settings and project file take for a large album: ReadFile and SaveFile for a
// project of 10,000 entries, each against reading and writing the same bytes raw (the same
// atomic, synced write path) in the same run, and the layout (ReForm + GetFilelist) alone.
//
// Usage: settings_bench [entries] [rounds]. Prints the fastest and the median run of each; the
// ratios are what to compare between machines and changes.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "imagelist/image_list.h"
#include "imagelist/list_procedures.h"
#include "platform/prompt.h"
#include "platform/text_file.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

using namespace album;

namespace {

class AlwaysYes : public Prompt {
 public:
  void showMessage(const QString&) override {}
  bool askYesNo(const QString&) override { return true; }
};

// Wall times of `rounds` runs of `run`, each after an untimed `setup`, in milliseconds. The
// machine may be shared: the fastest run is the least disturbed one, the median the typical.
struct Timing {
  double fastest = 0;
  double median = 0;
};

Timing summary(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

double elapsedMs(const std::function<void()>& run) {
  QElapsedTimer timer;
  timer.start();
  run();
  return double(timer.nsecsElapsed()) / 1e6;
}

Timing measure(
    int rounds, const std::function<void()>& run, const std::function<void()>& setup = [] {}) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    setup();
    times.push_back(elapsedMs(run));
  }
  return summary(times);
}

// A baseline and the operation measured in turns, so that a change in the machine's load
// between them weighs on both alike.
std::pair<Timing, Timing> measurePair(int rounds, const std::function<void()>& baseline,
                                      const std::function<void()>& run) {
  std::vector<double> base, times;
  for (int i = 0; i < rounds; ++i) {
    base.push_back(elapsedMs(baseline));
    times.push_back(elapsedMs(run));
  }
  return {summary(base), summary(times)};
}

void printTiming(const char* what, Timing t, const Timing* baseline = nullptr) {
  std::printf("  %-26s fastest %9.3f ms  median %9.3f ms", what, t.fastest, t.median);
  if (baseline)
    std::printf("   ratio fastest %7.2f  median %7.2f", t.fastest / baseline->fastest,
                t.median / baseline->median);
  std::printf("\n");
}

// An album as users make them: mostly pictures, a third with Japanese comments, some of
// several lines, a dummy or spacer entry now and then.
QStringList albumEntries(int n) {
  QStringList entries;
  entries.reserve(n);
  for (int i = 0; i < n; ++i) {
    const QString name = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QChar(u'0'));
    if (i % 17 == 16)
      entries << ImageList::kDummy;
    else if (i % 29 == 28)
      entries << ImageList::kSpacer;
    else if (i % 3 == 0)
      entries << name + QStringLiteral("/夕焼けの海と港の朝 %1").arg(i);
    else if (i % 50 == 1)
      entries << name + QStringLiteral("/一行目\n二行目");
    else
      entries << name;
  }
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 31;

  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 1;
  }
  const QString project = dir.filePath(QStringLiteral("album.frn"));
  const QString raw = dir.filePath(QStringLiteral("raw.frn"));

  Settings settings = Settings::defaults();
  settings.ThumbnailCount = 3;
  FormFields fields;
  fields.freeSearch = QStringLiteral("<!--FREE-->");
  fields.freeReplacement = QStringLiteral("夕焼けの海");
  fields.header = QStringLiteral("trip");
  fields.outputFolder = dir.filePath(QStringLiteral("html"));
  ImageList list;
  list.assign(albumEntries(entries));
  ReForm(list, settings.rowWidth());
  GetFilelist(list);

  AlwaysYes yes;
  const SaveResult first = SaveFile(project, settings, fields, list, yes);
  if (first.outcome != SaveResult::Written) {
    std::fprintf(stderr, "SaveFile failed: %s\n", qPrintable(first.error.message()));
    return 1;
  }
  const QByteArray bytes = readFileBytes(project).value_or(QByteArray());

  // Writing: the whole of SaveFile (question, encoding, atomic synced write) against the atomic
  // synced write of the same bytes.
  const auto [rawWrite, save] = measurePair(
      rounds, [&] { writeFileAtomic(raw, bytes, WriteMode::Always, Durability::Synced); },
      [&] { SaveFile(project, settings, fields, list, yes); });

  // Reading: the whole of ReadFile (decoding, the list, ReForm, GetFilelist) against reading the
  // bytes.
  qsizetype sink = 0;
  Settings readSettings;
  FormFields readFields;
  ImageList readList;
  const auto [rawRead, read] = measurePair(
      rounds, [&] { sink += readFileBytes(raw).value_or(QByteArray()).size(); },
      [&] { ReadFile(project, readSettings, readFields, readList); });
  if (readList.entries() != list.entries()) {
    std::fprintf(stderr, "read back a different list\n");
    return 1;
  }

  // The layout alone: a list laid out in rows of one, relaid in rows of three and renumbered.
  ImageList layout;
  const Timing relayout = measure(
      rounds,
      [&] {
        ReForm(layout, 3);
        GetFilelist(layout);
      },
      [&] {
        layout.assign(list.entries());
        ReForm(layout, 1);
      });
  if (layout.entries() != list.entries()) {
    std::fprintf(stderr, "relaid a different list\n");
    return 1;
  }

  std::printf("settings_bench: %d entries (%d list positions), %lld bytes, %d rounds\n", entries,
              int(list.count()), static_cast<long long>(bytes.size()), rounds);
  printTiming("raw atomic synced write", rawWrite);
  printTiming("SaveFile", save, &rawWrite);
  printTiming("raw read", rawRead);
  printTiming("ReadFile", read, &rawRead);
  printTiming("ReForm + GetFilelist", relayout);
  return sink > 0 ? 0 : 1;
}
