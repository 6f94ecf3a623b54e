// How long the list commands take on a large album, and what reading picture sizes from the
// header saves in automatic dummy insertion:
//   - move up of one entry and of a block of 1,000 selected entries in a list of 10,000 image
//     entries, against the step-by-step procedure (texts and marks changed on the model one move
//     at a time, the pages numbered after every move) in the same run, with the model signals
//     each one sends;
//   - automatic dummy insertion by size over pictures of 6000 × 4000 (JPEG), against decoding
//     the same pictures whole, and against ImageMagick's `identify -ping` over the same files.
//
// Usage: list_bench [pictures] [rounds]; pictures defaults to 200, rounds to 5. The pictures are
// written once into a temporary folder (two distinct JPEGs, hard-linked under the other names).
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "imagelist/auto_dummy.h"
#include "imagelist/list_commands.h"
#include "imagelist/list_procedures.h"
#include "imagelist/picture_probe.h"
#include "settings/settings_store.h"
#include "support/exif_jpeg.h"

using namespace album;

namespace {

struct Timing {
  double fastest = 0;
  double median = 0;
};

Timing measure(
    int rounds, const std::function<void()>& run, const std::function<void()>& setup = [] {}) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    setup();
    QElapsedTimer timer;
    timer.start();
    run();
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

void printTiming(const char* what, Timing t) {
  std::printf("  %-58s fastest %10.3f ms   median %10.3f ms\n", what, t.fastest, t.median);
}

class SilentPrompt : public Prompt {
 public:
  void showMessage(const QString&) override {}
  bool askYesNo(const QString&) override { return false; }
};

// Counts what a view attached to the model would have to handle.
struct SignalCounter {
  explicit SignalCounter(ImageList& list) {
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [this] { ++count; });
    QObject::connect(&list, &QAbstractItemModel::modelReset, [this] { ++count; });
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, [this] { ++count; });
    QObject::connect(&list, &QAbstractItemModel::rowsRemoved, [this] { ++count; });
    QObject::connect(&list, &ImageList::marksChanged, [this] { ++count; });
    QObject::connect(&list, &ImageList::currentRowChanged, [this] { ++count; });
  }
  long count = 0;
};

constexpr int kEntries = 10000;
constexpr int kT = 2;

// The list of kEntries image entries in rows of kT, with `block` entries selected near the end
// (so that everything after a changed row is as long as it gets) and the first of them current.
void buildList(ImageList& list, int block) {
  QStringList entries;
  for (int i = 0; i < kEntries; ++i)
    entries << QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QChar(u'0'));
  list.assign({});
  for (const QString& e : entries) appendInRowForm(list, e, kT);
  GetFilelist(list);
  std::vector<char> marks(list.count(), 0);
  int selected = 0;
  int first = -1;
  for (int i = list.count() - 1 - 2 * block; i < list.count() && selected < block; ++i) {
    if (list.entry(i) == ImageList::kSeparator) continue;
    marks[i] = 1;
    if (first < 0) first = i;
    ++selected;
  }
  list.assignMarks(std::move(marks), first);
}

// Move up done one move at a time on the model, the pages numbered after each move: the
// procedure as the button's steps describe it, the baseline for moveUp.
void stepwiseMoveUp(ImageList& list) {
  LineUnselected(list);
  const int c = list.currentIndex();
  if (list.isEmpty()) return;
  list.setEnabled(false);
  int d = 0;
  if (!list.isSelected(0)) {
    for (int i = 0; i < list.count(); ++i) {
      if (!list.isSelected(i)) continue;
      const int s = list.entry(i - 1) == ImageList::kSeparator ? 2 : 1;
      if (i == c) d = i - s;
      const QString upper = list.entry(i - s);
      list.setEntry(i - s, list.entry(i));
      list.setEntry(i, upper);
      list.setSelected(i - s, true);
      list.setSelected(i, false);
      GetFilelist(list);
    }
    list.setCurrentIndex(d);
  }
  list.setEnabled(true);
}

void benchMoves(int rounds) {
  std::printf("Move up in a list of %d image entries (%d per row)\n", kEntries, kT);
  const Settings settings = [] {
    Settings s = Settings::defaults();
    s.ThumbnailCount = kT;
    return s;
  }();
  for (int block : {1, 1000}) {
    ImageList list;
    SignalCounter signalsMoveUp(list);
    long before = 0;
    const Timing fast = measure(
        rounds, [&] { moveUp(list, settings); },
        [&] {
          buildList(list, block);
          before = signalsMoveUp.count;
        });
    const long fastSignals = signalsMoveUp.count - before;

    ImageList reference;
    buildList(reference, block);
    moveUp(reference, settings);

    ImageList stepList;
    SignalCounter signalsStepwise(stepList);
    const Timing slow = measure(
        rounds, [&] { stepwiseMoveUp(stepList); },
        [&] {
          buildList(stepList, block);
          before = signalsStepwise.count;
        });
    const long slowSignals = signalsStepwise.count - before;
    const bool same = stepList.entries() == reference.entries() &&
                      stepList.selectedRows() == reference.selectedRows() &&
                      stepList.currentIndex() == reference.currentIndex() &&
                      stepList.pageIndex() == reference.pageIndex() &&
                      stepList.pageCount() == reference.pageCount();

    std::printf(" block of %d selected:\n", block);
    printTiming("moveUp", fast);
    printTiming("step by step, numbered after every move (baseline)", slow);
    std::printf("  model signals: moveUp %ld, step by step %ld\n", fastSignals, slowSignals);
    std::printf("  baseline / moveUp: %.1f (median %.1f); same list, marks, current, pages: %s\n",
                slow.fastest / fast.fastest, slow.median / fast.median, same ? "yes" : "NO");
  }
}

// A photograph-like picture: smooth gradients with fine noise, so that decoding it costs what
// decoding a camera's JPEG costs.
QByteArray makeJpeg(int width, int height, quint32 seed) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator rng(seed);
  for (int y = 0; y < height; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int n = int(rng.bounded(24));
      line[x] =
          qRgb((x * 255 / width + n) & 255, (y * 255 / height + n) & 255, ((x + y) / 32 + n) & 255);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 88);
  return bytes;
}

void benchAutoDummy(int pictures, int rounds) {
  QTemporaryDir tmp;
  const QString base = tmp.path();
  const QString images = base + QStringLiteral("/images");
  QDir().mkpath(images);
  QDir().mkpath(base + QStringLiteral("/html"));

  std::printf("\nAutomatic dummy insertion by size over %d pictures of 6000 x 4000 (JPEG)\n",
              pictures);
  QElapsedTimer made;
  made.start();
  const QByteArray landscape = makeJpeg(6000, 4000, 1);
  const QByteArray turned = exif_jpeg::withExifOrientation(makeJpeg(6000, 4000, 2), 6);
  const QString masters[2] = {base + QStringLiteral("/landscape.jpg"),
                              base + QStringLiteral("/turned.jpg")};
  for (int i = 0; i < 2; ++i) {
    QFile f(masters[i]);
    f.open(QIODevice::WriteOnly);
    f.write(i == 0 ? landscape : turned);
  }
  QStringList names;
  QStringList paths;
  for (int i = 0; i < pictures; ++i) {
    // Every third one a landscape photo, the others turned upright by their EXIF orientation.
    const QString name = QStringLiteral("P%1.jpg").arg(i, 4, 10, QChar(u'0'));
    const QString path = images + u'/' + name;
    if (::link(QFile::encodeName(masters[i % 3 == 0 ? 0 : 1]).constData(),
               QFile::encodeName(path).constData()) != 0)
      QFile::copy(masters[i % 3 == 0 ? 0 : 1], path);
    names << name;
    paths << path;
  }
  std::printf("  (pictures of %.1f and %.1f MB written in %.1f s)\n", landscape.size() / 1e6,
              turned.size() / 1e6, made.elapsed() / 1000.0);

  Settings settings = Settings::defaults();
  settings.ThumbnailCount = 2;
  settings.HVCheck = LandscapeTest::BySize;
  const QString output = base + QStringLiteral("/html");
  HeaderPictureProbe probe;
  SilentPrompt prompt;
  ImageList list;
  long dummies = 0;
  const Timing adi = measure(
      rounds, [&] { autoDummyInsert(list, settings, output, probe, prompt); },
      [&] {
        list.assign({});
        for (const QString& n : names) appendInRowForm(list, n, 2);
      });
  for (const QString& e : list.entries()) dummies += e == ImageList::kDummy;

  // Decoding each picture whole, once: what loading the picture merely to compare its sides
  // costs. One round; it is the slow side of the ratio.
  QImageReader::setAllocationLimit(1024);
  QElapsedTimer decodeTimer;
  decodeTimer.start();
  long decoded = 0;
  for (const QString& path : paths) {
    QImageReader reader(path);
    const QImage image = reader.read();
    decoded += !image.isNull();
  }
  const double decodeMs = double(decodeTimer.nsecsElapsed()) / 1e6;

  printTiming("A.D.I. by size (header only, EXIF orientation)", adi);
  std::printf("  %-58s once    %10.3f ms   (%ld of %d decoded)\n",
              "full decode of the same pictures", decodeMs, decoded, pictures);
  std::printf("  full decode / A.D.I.: %.0f (median %.0f); goal 1000 or more\n",
              decodeMs / adi.fastest, decodeMs / adi.median);
  std::printf("  dummy entries inserted: %ld (expected %d: one per landscape picture)\n", dummies,
              (pictures + 2) / 3);

  const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
  if (identify.isEmpty()) {
    std::printf("  identify -ping: not installed (apt-get install imagemagick)\n");
    return;
  }
  std::vector<double> times;
  bool ok = true;
  for (int r = 0; r < rounds; ++r) {
    QProcess process;
    QElapsedTimer t;
    t.start();
    process.start(identify, QStringList{QStringLiteral("-ping"), QStringLiteral("-format"),
                                        QStringLiteral("%w %h\\n")} +
                                paths);
    process.waitForFinished(-1);
    times.push_back(double(t.nsecsElapsed()) / 1e6);
    ok = ok && process.exitCode() == 0 && process.readAllStandardOutput().count('\n') == pictures;
  }
  std::sort(times.begin(), times.end());
  const Timing ping{times.front(), times[times.size() / 2]};
  printTiming("identify -ping, one process over all files", ping);
  std::printf("  identify -ping / A.D.I.: %.1f (median %.1f)%s\n", ping.fastest / adi.fastest,
              ping.median / adi.median, ok ? "" : "  (identify reported a failure)");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int pictures = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  benchMoves(rounds);
  benchAutoDummy(pictures, rounds);
  return 0;
}
