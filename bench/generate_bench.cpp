// Generation of an album of 10,000 images with the default template, timed against a baseline
// measured in the same run: the same bytes written to the same number of files with the same
// atomic replacement (writeFileAtomic), but with nothing to read, replace or encode. Prints:
//   fresh run / baseline                          (goal: 1.1 or less)
//   second run over the unchanged album / fresh run (goal: 0.2 or less)
//   run after one comment changed / fresh run, with the pages it replaced against the pages
//   whose bytes changed                            (goal: the same number)
//   MakeList alone on the entries
//   the same album with today's names (an emoji, "#", "%", "?", 〜, ü: each needs a form of its
//   own in addresses), its fresh run and its second run against those of the album above
//                                                  (goal: 1.2 and 1.3 or less)
// Each figure is given twice: by the wall clock, and by the processor time of the process (user
// and system), which a machine busy with other work disturbs far less.
// The pictures are there, each with its screen-size copies, so that the pages' picture tokens
// read headers and look up copies as in an album. The unchanged rerun is also set against the
// floor of any rerun that finds the pages unchanged: reading every page back and comparing it
// with its bytes, on six threads (goal: 2 or less), and, when strace is installed, its system
// calls are counted per picture, less those of a process that only builds the list (goal: 8
// or less).
// Usage: generate_bench [FOLDER [IMAGES]]   (temporary folders are made in FOLDER, default the
// system's; IMAGES pictures, default 10,000)
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <thread>
#include <vector>

#include "generate/generation_run.h"
#include "generate/list_page.h"
#include "generate/page_context.h"
#include "settings/template_folder.h"
#include "imagelist/list_procedures.h"
#include "platform/disk_comparison.h"
#include "imagelist/album_paths.h"
#include "platform/text_file.h"

using namespace album;

namespace {

int kImages = 10000;
constexpr int kRounds = 3;
const QString kTemplate = QStringLiteral("tt1-デフォルト");

class YesPrompt : public Prompt {
 public:
  void showMessage(const QString& text) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  bool askYesNo(const QString&) override { return true; }
};

class FixedClock : public Clock {
 public:
  QString timeOfDay() override { return QStringLiteral("12:00:00"); }
};

struct Album {
  QString app;  // ends in "/"
  Settings settings = Settings::defaults();
  FormFields fields;
  ImageList list;
};

void copyTemplates(const QString& app) {
  const QDir source(QStringLiteral(FERN_SOURCE_DATA_DIR "/") + kTemplate);
  QDir().mkpath(app + kTemplate);
  for (const QString& name : source.entryList(QDir::Files))
    QFile::copy(source.filePath(name), app + kTemplate + u'/' + name);
}

// What a name ends in before its suffix: plain letters, or today's names, which need a form of
// their own in addresses. Each pair is of one length, so that both albums write as many bytes.
enum class Names { Ascii, Today };
QString nameEnding(Names names, int i) {
  static const char* const kAscii[] = {"_sa", "_1", "p", "q", "w", "u"};
  static const char* const kToday[] = {" 🌊", "#1", "%", "?", "〜", "ü"};
  constexpr int kEndings = int(std::size(kAscii));
  return QString::fromUtf8((names == Names::Ascii ? kAscii : kToday)[i % kEndings]);
}

// 10,000 images in rows of three, a spacer now and then, a comment on most.
void fill(Album& album, const QString& output, Names names = Names::Ascii) {
  album.settings.ThumbnailCount = 3;
  album.settings.SaveFlag = QStringLiteral("0");
  album.fields.header = QStringLiteral("trip");
  album.fields.outputFolder = output;
  album.fields.backgroundColour = QStringLiteral("#f6f5f2");
  album.fields.textColour = QStringLiteral("#222222");
  QStringList entries;
  entries.reserve(kImages + kImages / 3 + 8);
  for (int i = 0; i < kImages; ++i) {
    if ((entries.size() + 1) % 4 == 0) entries << ImageList::kSeparator;
    if (i % 97 == 5) {
      entries << ImageList::kSpacer;
      if ((entries.size() + 1) % 4 == 0) entries << ImageList::kSeparator;
    }
    QString entry = QStringLiteral("IMG_%1%2%3.jpg")
                        .arg(i, 5, 10, QChar(u'0'))
                        .arg(i % 3 ? "" : "H", nameEnding(names, i));
    if (i % 4) entry += QStringLiteral("/旅の写真 %1 枚目。海辺の町を歩く。").arg(i + 1);
    entries << entry;
  }
  album.list.assign(entries);
  GetFilelist(album.list);
}

// A small JPEG under every picture's name in images, and its screen-size copies.
void writePictures(const QString& app, const ImageList& list) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(app + QStringLiteral("run0"));
  QStringList folders{paths.images()};
  for (const int side : kScreenCopySides) folders << paths.screenCopies(side);
  for (const QString& folder : folders) QDir().mkpath(folder);
  for (const QString& entry : list.entries()) {
    const QString name = GetFN(entry);
    if (isSpecialEntry(name)) continue;
    for (const QString& folder : folders) writeFileAtomic(folder + u'/' + name, jpeg);
  }
}

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Wall-clock and processor time of one step, in ms.
struct Cost {
  double wall = 0;
  double cpu = 0;
};

class Stopwatch {
 public:
  Stopwatch() : m_cpu(std::clock()) { m_wall.start(); }
  Cost cost() const {
    return {msSince(m_wall), double(std::clock() - m_cpu) * 1000.0 / CLOCKS_PER_SEC};
  }

 private:
  QElapsedTimer m_wall;
  std::clock_t m_cpu;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Cost timedRun(Album& album) {
  YesPrompt prompt;
  FixedClock clock;
  const Stopwatch t;
  const RunReport report =
      runGeneration(album.app, album.settings, album.fields, album.list, prompt, clock, nullptr,
                    QStringLiteral("Fernlightpage0.4.1"));
  const Cost ms = t.cost();
  if (!report.complete()) {
    std::fprintf(stderr, "run failed:\n%s\n", qPrintable(failureMessage(report)));
    std::exit(1);
  }
  return ms;
}

struct Output {
  std::vector<QString> names;
  std::vector<QByteArray> bytes;
  qint64 total = 0;
};

Output readOutput(const QString& folder) {
  Output out;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
    out.names.push_back(name);
    out.bytes.push_back(*readFileBytes(folder + u'/' + name));
    out.total += out.bytes.back().size();
  }
  return out;
}

Cost timedBaseline(const Output& output, const QString& folder) {
  QDir().mkpath(folder);
  const Stopwatch t;
  for (size_t i = 0; i < output.names.size(); ++i)
    writeFileAtomic(folder + u'/' + output.names[i], output.bytes[i], WriteMode::Always);
  return t.cost();
}

// What any rerun that finds every page unchanged must do at least: read each page back and
// compare it with the bytes it should hold, here on six threads.
Cost timedReadBack(const Output& output, const QString& folder) {
  const Stopwatch t;
  std::atomic<size_t> next{0};
  std::atomic<int> differ{0};
  std::vector<std::thread> threads;
  for (int k = 0; k < 6; ++k)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < output.names.size();) {
        QFile file(folder + u'/' + output.names[i]);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != output.bytes[i]) ++differ;
      }
    });
  for (std::thread& thread : threads) thread.join();
  if (differ) std::fprintf(stderr, "read back: %d pages differ\n", int(differ));
  return t.cost();
}

// The system calls of one process of this program run with `mode`, counted by strace; -1
// without strace.
qint64 systemCalls(const QString& mode, const QString& app) {
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  if (strace.isEmpty()) return -1;
  const QString log = app + QStringLiteral("strace-") + mode.mid(2) + QStringLiteral(".txt");
  QProcess process;
  process.start(strace, {QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("-o"), log,
                         QCoreApplication::applicationFilePath(), mode, app,
                         QString::number(kImages)});
  if (!process.waitForFinished(-1) || process.exitCode() != 0) return -1;
  if (qEnvironmentVariableIsSet("FERN_BENCH_STRACE"))
    std::fprintf(stderr, "%s\n", readFileBytes(log)->constData());
  const QStringList lines = QString::fromUtf8(*readFileBytes(log)).split(u'\n');
  for (const QString& line : lines) {
    const QStringList words = line.simplified().split(u' ');
    if (words.size() >= 5 && words.last() == QStringLiteral("total")) return words[3].toLongLong();
  }
  return -1;
}

// The medians of the wall-clock and of the processor times.
Cost median(const std::vector<Cost>& costs) {
  std::vector<double> wall, cpu;
  for (const Cost& c : costs) {
    wall.push_back(c.wall);
    cpu.push_back(c.cpu);
  }
  return {median(wall), median(cpu)};
}

void printCost(const char* what, Cost c) {
  std::printf("%-32s %9.1f ms wall %9.1f ms processor\n", what, c.wall, c.cpu);
}

void printRatio(const char* what, Cost a, Cost b, const char* goal) {
  std::printf("%-32s %9.2f    wall %9.2f    processor   %s\n", what, a.wall / b.wall, a.cpu / b.cpu,
              goal);
}

// Each file's inode and bytes: a page replaced gets a new inode, a page left keeps its own.
struct Snapshot {
  std::vector<ino_t> inodes;
  Output output;
};

Snapshot snapshot(const QString& folder) {
  Snapshot s;
  s.output = readOutput(folder);
  for (const QString& name : s.output.names) {
    struct stat st {};
    ::stat(QFile::encodeName(folder + u'/' + name).constData(), &st);
    s.inodes.push_back(st.st_ino);
  }
  return s;
}

struct Change {
  int replaced = 0;  // files given a new inode
  int differ = 0;    // files whose bytes are not what they were
};

Change compare(const Snapshot& before, const Snapshot& after) {
  Change c;
  if (before.output.names != after.output.names) {
    std::fprintf(stderr, "the run changed which files there are\n");
    std::exit(1);
  }
  for (size_t i = 0; i < before.inodes.size(); ++i) {
    c.replaced += before.inodes[i] != after.inodes[i];
    c.differ += before.output.bytes[i] != after.output.bytes[i];
  }
  return c;
}

// The entry of image k of fill(), found by its name.
int entryOf(const ImageList& list, int k) {
  const QString name = QStringLiteral("IMG_%1").arg(k, 5, 10, QChar(u'0'));
  for (int i = 0; i < list.count(); ++i)
    if (list.entry(i).startsWith(name)) return i;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Run by systemCalls under strace: the list alone, or the list and a rerun of run0.
  if (argc > 3 && (argv[1] == std::string_view("--list-only") ||
                   argv[1] == std::string_view("--rerun"))) {
    kImages = std::atoi(argv[3]);
    Album album;
    album.app = QString::fromLocal8Bit(argv[2]);
    fill(album, album.app + QStringLiteral("run0"));
    if (argv[1] == std::string_view("--rerun")) timedRun(album);
    return 0;
  }
  if (argc > 2) kImages = std::max(3, std::atoi(argv[2]));
  const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
  QTemporaryDir temp(base + QStringLiteral("/generate-bench-XXXXXX"));
  if (!temp.isValid()) {
    std::fprintf(stderr, "cannot make a temporary folder in %s\n", qPrintable(base));
    return 1;
  }
  Album album;
  album.app = temp.path() + u'/';
  copyTemplates(album.app);
  Album today;
  today.app = album.app;

  std::vector<Cost> fresh, baseline, second, readBack, oneComment, todayFresh, todaySecond;
  Output output;
  Change change;
  for (int round = 0; round < kRounds; ++round) {
    const QString runFolder = album.app + QStringLiteral("run%1").arg(round);
    QDir().mkpath(runFolder);
    fill(album, runFolder);
    if (round == 0) writePictures(album.app, album.list);
    fresh.push_back(timedRun(album));
    if (round == 0) output = readOutput(runFolder);
    baseline.push_back(timedBaseline(output, album.app + QStringLiteral("base%1").arg(round)));
    second.push_back(timedRun(album));
    readBack.push_back(timedReadBack(output, runFolder));

    // One comment typed anew: its image page and the pages that show it change, nothing else.
    const Snapshot before = snapshot(runFolder);
    const int i = entryOf(album.list, kImages / 2 + 1);
    album.list.setEntry(i, GetFN(album.list.entry(i)) + QStringLiteral("/新しいコメント"));
    oneComment.push_back(timedRun(album));
    change = compare(before, snapshot(runFolder));
    // Back as it was, so that the next round's run0 and the counted rerun find it unchanged.
    if (round == 0) {
      fill(album, runFolder);
      timedRun(album);
    }

    // The same album with today's names, in the same round, so that both see the same machine.
    const QString todayFolder = album.app + QStringLiteral("today%1").arg(round);
    QDir().mkpath(todayFolder);
    fill(today, todayFolder, Names::Today);
    if (round == 0) writePictures(today.app, today.list);
    todayFresh.push_back(timedRun(today));
    todaySecond.push_back(timedRun(today));
  }

  // MakeList alone, as the preview refresh calls it: templates read, page built and written.
  std::vector<double> listFresh, listUnchanged, listBuild;
  for (int round = 0; round < kRounds; ++round) {
    const QString folder = album.app + QStringLiteral("list%1").arg(round);
    QDir().mkpath(folder);
    album.fields.outputFolder = folder;
    QElapsedTimer t;
    t.start();
    MakeList(album.app, album.settings, album.fields, album.list);
    listFresh.push_back(msSince(t));
    t.restart();
    MakeList(album.app, album.settings, album.fields, album.list);
    listUnchanged.push_back(msSince(t));
    PageContext context{TemplateSet(templateFolderPath(album.app, album.settings.TemplatePath)),
                        PageValues::from(album.settings, album.fields)};
    t.restart();
    const ListPageText page = buildListPage(context, album.settings.rowWidth(), album.list);
    listBuild.push_back(msSince(t));
    if (page.text.isEmpty()) return 1;
  }

  const Cost f = median(fresh), b = median(baseline), s = median(second), c = median(oneComment);
  const Cost r = median(readBack);
  const qint64 listCalls = systemCalls(QStringLiteral("--list-only"), album.app);
  const qint64 rerunCalls = systemCalls(QStringLiteral("--rerun"), album.app);
  const Cost tf = median(todayFresh), ts = median(todaySecond);
  std::printf("album: %d images, %zu files, %.1f MB written per run (median of %d rounds)\n",
              kImages, output.names.size(), double(output.total) / 1e6, kRounds);
  printCost("fresh generation run:", f);
  printCost("baseline (same bytes, files):", b);
  printCost("second run, unchanged album:", s);
  printCost("run after one comment changed:", c);
  printRatio("fresh run / baseline:", f, b, "(goal <= 1.1)");
  printRatio("second run / fresh run:", s, f, "(goal <= 0.2)");
  printRatio("one comment changed / fresh run:", c, f, "");
  printCost("read back and compare (floor):", r);
  printRatio("second run / read-back floor:", s, r, "(goal <= 2)");
  printRatio("one comment / second run:", c, s, "(goal <= 1.1)");
  if (listCalls >= 0 && rerunCalls >= 0)
    std::printf("system calls a picture, rerun:   %9.1f    (strace -c -f, %lld less %lld)   (goal <= 8)\n",
                double(rerunCalls - listCalls) / kImages, rerunCalls, listCalls);
  else
    std::printf("system calls a picture, rerun:   (strace not found)\n");
  std::printf("files replaced by that run:      %9d    (files whose bytes changed: %d)\n",
              change.replaced, change.differ);
  std::printf("pages compared with the disk:    %s\n",
              comparesInBatches() ? "many per call (io_uring)" : "one by one (no io_uring here)");
  std::printf(
      "MakeList alone, %d entries: %.1f ms fresh page, %.1f ms unchanged page, "
      "%.1f ms building the text\n",
      kImages, median(listFresh), median(listUnchanged), median(listBuild));
  std::printf("the same album with today's names (\"%s\", \"%s\", ...):\n",
              qPrintable(nameEnding(Names::Today, 0)), qPrintable(nameEnding(Names::Today, 1)));
  printCost("fresh generation run:", tf);
  printCost("second run, unchanged album:", ts);
  printRatio("fresh run / ASCII names' fresh:", tf, f, "(goal <= 1.2)");
  printRatio("second run / ASCII names' second:", ts, s, "(goal <= 1.3)");
  return 0;
}
