// Generation of an album of 10,000 images with the default template, timed against a baseline
// measured in the same run: the same bytes written to the same number of files with the same
// atomic replacement (writeFileAtomic), but with nothing to read, replace or encode. Prints:
//   fresh run / baseline            (goal: 1.5 or less)
//   second run over the unchanged album / fresh run
//   MakeList alone on the 10,000 entries
// Usage: generate_bench [FOLDER]   (temporary folders are made in FOLDER, default the system's)
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "generate/generation_run.h"
#include "generate/list_page.h"
#include "generate/page_context.h"
#include "generate/template_folder.h"
#include "imagelist/list_procedures.h"
#include "platform/text_file.h"

namespace {

constexpr int kImages = 10000;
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

// 10,000 images in rows of three, a spacer now and then, a comment on most.
void fill(Album& album, const QString& output) {
  album.settings.ThumbnailCount = 3;
  album.settings.SaveFlag = QStringLiteral("0");
  album.fields.Text2 = QStringLiteral("trip");
  album.fields.txtFilePath = output;
  album.fields.cmbBGC = QStringLiteral("#f6f5f2");
  album.fields.cmbTC = QStringLiteral("#222222");
  QStringList entries;
  entries.reserve(kImages + kImages / 3 + 8);
  for (int i = 0; i < kImages; ++i) {
    if ((entries.size() + 1) % 4 == 0) entries << ImageList::kSeparator;
    if (i % 97 == 5) {
      entries << ImageList::kSpacer;
      if ((entries.size() + 1) % 4 == 0) entries << ImageList::kSeparator;
    }
    QString entry = QStringLiteral("IMG_%1%2.jpg").arg(i, 5, 10, QChar(u'0')).arg(i % 3 ? "" : "H");
    if (i % 4) entry += QStringLiteral("/旅の写真 %1 枚目。海辺の町を歩く。").arg(i + 1);
    entries << entry;
  }
  album.list.assign(entries);
  GetFilelist(album.list);
}

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double timedRun(Album& album) {
  YesPrompt prompt;
  FixedClock clock;
  QElapsedTimer t;
  t.start();
  const RunReport report = runGeneration(album.app, album.settings, album.fields, album.list, prompt,
                                         clock, nullptr, QStringLiteral("Fernlightpage0.4.1"));
  const double ms = msSince(t);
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

double timedBaseline(const Output& output, const QString& folder) {
  QDir().mkpath(folder);
  QElapsedTimer t;
  t.start();
  for (size_t i = 0; i < output.names.size(); ++i)
    writeFileAtomic(folder + u'/' + output.names[i], output.bytes[i], WriteMode::Always);
  return msSince(t);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
  QTemporaryDir temp(base + QStringLiteral("/generate-bench-XXXXXX"));
  if (!temp.isValid()) {
    std::fprintf(stderr, "cannot make a temporary folder in %s\n", qPrintable(base));
    return 1;
  }
  Album album;
  album.app = temp.path() + u'/';
  copyTemplates(album.app);

  std::vector<double> fresh, baseline, second;
  Output output;
  for (int round = 0; round < kRounds; ++round) {
    const QString runFolder = album.app + QStringLiteral("run%1").arg(round);
    QDir().mkpath(runFolder);
    fill(album, runFolder);
    fresh.push_back(timedRun(album));
    if (round == 0) output = readOutput(runFolder);
    baseline.push_back(timedBaseline(output, album.app + QStringLiteral("base%1").arg(round)));
    second.push_back(timedRun(album));
  }

  // MakeList alone, as the preview refresh calls it: templates read, page built and written.
  std::vector<double> listFresh, listUnchanged, listBuild;
  for (int round = 0; round < kRounds; ++round) {
    const QString folder = album.app + QStringLiteral("list%1").arg(round);
    QDir().mkpath(folder);
    album.fields.txtFilePath = folder;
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

  const double f = median(fresh), b = median(baseline), s = median(second);
  std::printf("album: %d images, %zu files, %.1f MB written per run (median of %d rounds)\n",
              kImages, output.names.size(), double(output.total) / 1e6, kRounds);
  std::printf("fresh generation run:        %8.1f ms\n", f);
  std::printf("baseline (same bytes, files): %8.1f ms\n", b);
  std::printf("fresh run / baseline:         %8.2f   (goal <= 1.5)\n", f / b);
  std::printf("second run, unchanged album:  %8.1f ms\n", s);
  std::printf("second run / fresh run:       %8.2f\n", s / f);
  std::printf("MakeList alone, 10,000 entries: %.1f ms fresh page, %.1f ms unchanged page, "
              "%.1f ms building the text\n",
              median(listFresh), median(listUnchanged), median(listBuild));
  return 0;
}
