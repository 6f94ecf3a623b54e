// Failing file systems: every file operation of the platform layer (create, write, rename,
// move, delete, create folder) is made to fail once, one at a time, during each of the
// program's writing commands: saving the settings file, saving a project file, a generation
// run, the tidy-up of the picture folders, and making the thumbnails. After each, no file is
// lost or cut short, a file whose replacement failed keeps its old content whole, and the
// command's result says that something failed.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMutex>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generate/generation_run.h"
#include "imagelist/image_list.h"
#include "imagelist/list_procedures.h"
#include "platform/fault_hook.h"
#include "platform/path_names.h"
#include "robustness/tree_snapshot.h"
#include "settings/app_folder_seed.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "tools/image_tidy.h"
#include "tools/thumbnail_maker.h"

using namespace album;

namespace {

const char* opName(FileOp op) {
  switch (op) {
    case FileOp::Create:
      return "Create";
    case FileOp::Write:
      return "Write";
    case FileOp::Rename:
      return "Rename";
    case FileOp::Move:
      return "Move";
    case FileOp::Delete:
      return "Delete";
    case FileOp::CreateFolder:
      return "CreateFolder";
    case FileOp::BatchedRead:
      return "BatchedRead";
  }
  return "?";
}

// Records every operation asked of the platform layer and fails the one numbered failAt
// (from 0); -1 fails none. Worker threads may ask too.
class FaultPlan {
 public:
  struct Call {
    FileOp op;
    QString path;
  };
  explicit FaultPlan(int failAt) : m_failAt(failAt) {}

  bool decide(FileOp op, const QString& path) {
    QMutexLocker lock(&m_mutex);
    const bool fail = int(m_calls.size()) == m_failAt;
    m_calls.push_back({op, path});
    if (fail) m_failed = m_calls.back();
    return fail;
  }
  std::vector<Call> calls() const {
    QMutexLocker lock(&m_mutex);
    return m_calls;
  }
  std::optional<Call> failed() const {
    QMutexLocker lock(&m_mutex);
    return m_failed;
  }

 private:
  mutable QMutex m_mutex;
  int m_failAt;
  std::vector<Call> m_calls;
  std::optional<Call> m_failed;
};

QByteArray png(QColor colour, QSize size = {40, 30}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(image);
  return bytes;
}

void setModified(const QString& path, const QDateTime& when) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(when, QFileDevice::FileModificationTime);
}

// One writing command on a small album. setup lays out the files as they stand before the
// command; run gives the command and answers whether its result reports a failure.
struct Scenario {
  const char* name;
  std::function<void(TempFolder&)> setup;
  std::function<bool(TempFolder&)> run;
};

// The store every scenario saves or generates from: three pictures, a comment in Japanese.
struct Album {
  Settings settings = Settings::defaults();
  FormFields fields;
  ImageList list;

  Album(const TempFolder& t, const QString& comment) {
    settings.TemplatePath = QStringLiteral("tt");
    settings.ThumbnailCount = 2;
    settings.SaveFlag = QStringLiteral("1");
    fields.header = QStringLiteral("trip");
    fields.outputFolder = t.file(QStringLiteral("album/html"));
    fields.freeSearch = QStringLiteral("FREE");
    fields.freeReplacement = comment;
    list.assign({QStringLiteral("a.png/") + comment, QStringLiteral("b.png"),
                 QStringLiteral("spacer.gif"), QStringLiteral("c.png/海")});
    ReForm(list, settings.rowWidth());
    GetFilelist(list);
  }
};

void writeTemplates(TempFolder& t) {
  const char* const names[][2] = {
      {"temp-image.html", "<p>PPPPPP|NNNNNN|IIIIII|PGPGPG|COMMENTCOMMENT|FREE</p>\r\n"},
      {"temp-index.html", "<h1>TTTTTT IIIIII FREE</h1>\r\n"},
      {"temp-listheader.html", "<body>FREE\r\n"},
      {"temp-listparts1.html", "<tr>"},
      {"temp-listparts2.html", "<td>THTHTH1 IMIMIM1 PGPGPG/TOTALPAGES</td>"},
      {"temp-listparts3.html", "</tr>\r\n"},
      {"temp-listspacer.html", "<td></td>"},
      {"temp-listfooter.html", "</body>\r\n"},
  };
  for (const auto& n : names) t.write(QStringLiteral("app/tt/") + QLatin1String(n[0]), n[1]);
}

bool save(TempFolder& t, const QString& file, const QString& comment) {
  Album album(t, comment);
  FakePrompt yes{true};
  const SaveResult saved = SaveFile(t.file(file), album.settings, album.fields, album.list, yes);
  return saved.outcome == SaveResult::Failed && !saved.error.ok && !saved.error.reason.isEmpty();
}

class FixedClock : public Clock {
 public:
  QString timeOfDay() override { return QStringLiteral("10:00:00"); }
};

bool generate(TempFolder& t, const QString& comment) {
  Album album(t, comment);
  FakePrompt yes{true};
  FixedClock clock;
  const RunReport report = runGeneration(t.file(QStringLiteral("app")) + u'/', album.settings,
                                         album.fields, album.list, yes, clock, {}, QString());
  EXPECT_TRUE(report.reachedEnd());
  for (const Status& s : report.allFailures()) EXPECT_FALSE(s.path.isEmpty() || s.reason.isEmpty());
  return !report.complete();
}

void pictureFolders(TempFolder& t) {
  t.makeFolder(QStringLiteral("album/html"));
  t.write(QStringLiteral("album/images/a.png"), png(Qt::red));
  t.write(QStringLiteral("album/images/b.png"), png(Qt::green));
  t.write(QStringLiteral("album/images/unused.png"), png(Qt::blue));
  t.write(QStringLiteral("album/images-no_use/c.png"), png(Qt::yellow));
  t.write(QStringLiteral("album/thumbnails/a.png.png"), "old thumbnail a");
  t.write(QStringLiteral("album/thumbnails/unused.png.png"), "old thumbnail unused");
}

bool tidy(TempFolder& t) {
  Album album(t, QStringLiteral("x"));
  FakePrompt prompt;
  const ImageTidyReport report = tidyImages(album.list, album.fields.outputFolder, prompt);
  EXPECT_TRUE(report.ran);
  // What the report lists is what the user is shown.
  EXPECT_EQ(report.notMoved.isEmpty(), prompt.messages.isEmpty());
  return !report.notMoved.isEmpty();
}

bool thumbnails(TempFolder& t) {
  Album album(t, QStringLiteral("x"));
  const ThumbnailJob job = ThumbnailJob::forAlbum(t.file(QStringLiteral("app")) + u'/',
                                                  album.settings, album.fields, album.list);
  const std::atomic<bool> cancel{false};
  const ThumbnailReport report = job.run({}, cancel, 1);
  return !report.complete();
}

// The shipped files a first start copies into an empty application folder.
void shippedData(TempFolder& t) {
  t.copyFiles(QStringLiteral(FERN_TEST_DATA "/../../data"), QStringLiteral("shipped"));
  t.makeFolder(QStringLiteral("app"));
}

bool seed(TempFolder& t) {
  const SeedResult result =
      seedApplicationFolderFrom(t.file(QStringLiteral("app")), t.file(QStringLiteral("shipped")));
  for (const Status& s : result.failures) EXPECT_FALSE(s.path.isEmpty() || s.reason.isEmpty());
  return !result.failures.isEmpty();
}

const Scenario kScenarios[] = {
    {"SettingsFileReplaced",
     [](TempFolder& t) {
       t.makeFolder(QStringLiteral("app"));
       save(t, QStringLiteral("app/frn.ini"), QStringLiteral("old"));
     },
     [](TempFolder& t) {
       return save(t, QStringLiteral("app/frn.ini"), QStringLiteral("新しい"));
     }},
    {"SettingsFileFirstWritten", [](TempFolder& t) { t.makeFolder(QStringLiteral("app")); },
     [](TempFolder& t) { return save(t, QStringLiteral("app/frn.ini"), QStringLiteral("new")); }},
    {"ProjectFileReplaced",
     [](TempFolder& t) {
       t.makeFolder(QStringLiteral("album"));
       save(t, QStringLiteral("album/trip.frn"), QStringLiteral("old"));
     },
     [](TempFolder& t) {
       return save(t, QStringLiteral("album/trip.frn"), QStringLiteral("new"));
     }},
    {"GenerationRunOverEarlierPages",
     [](TempFolder& t) {
       writeTemplates(t);
       t.makeFolder(QStringLiteral("album/html"));
       generate(t, QStringLiteral("old"));
     },
     [](TempFolder& t) { return generate(t, QStringLiteral("新しい")); }},
    {"GenerationRunIntoEmptyFolder",
     [](TempFolder& t) {
       writeTemplates(t);
       t.makeFolder(QStringLiteral("album/html"));
     },
     [](TempFolder& t) { return generate(t, QStringLiteral("new")); }},
    {"TidyUp", pictureFolders, tidy},
    {"TidyUpAgain",  // set-aside folders already there; one used file comes back
     [](TempFolder& t) {
       pictureFolders(t);
       t.write(QStringLiteral("album/thumbnails-no_use/b.png.png"), "old thumbnail b");
     },
     tidy},
    {"Thumbnails",
     [](TempFolder& t) {
       writeTemplates(t);
       pictureFolders(t);
       t.write(QStringLiteral("album/images/c.png"), png(Qt::yellow));
       // An outdated thumbnail to replace, and a missing one to make.
       setModified(t.file(QStringLiteral("album/thumbnails/a.png.png")),
                   QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
     },
     thumbnails},
    {"FirstStartCopiesTheShippedFiles", shippedData, seed},
    {"ThumbnailsFolderMissing",
     [](TempFolder& t) {
       writeTemplates(t);
       t.makeFolder(QStringLiteral("album/html"));
       t.write(QStringLiteral("album/images/a.png"), png(Qt::red));
       t.write(QStringLiteral("album/images/b.png"), png(Qt::green));
       t.write(QStringLiteral("album/images/c.png"), png(Qt::yellow));
     },
     thumbnails},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class FailingFileSystem : public ::testing::TestWithParam<Scenario> {};

TEST_P(FailingFileSystem, EachSingleFailureLeavesOldOrNewAndIsReported) {
  const Scenario& scenario = GetParam();
  // One folder for every attempt: the files name their own paths (the project file holds the
  // output folder), so trees compare only when the paths are the same.
  TempFolder t;
  auto attempt = [&](FaultPlan& plan, Tree* before) {
    emptyFolder(t.path());
    scenario.setup(t);
    if (before) *before = snapshot(t.path());
    ScopedFaultHook hook([&](FileOp op, const QString& p) { return plan.decide(op, p); });
    return scenario.run(t);
  };

  // The command without a failure: the operations it asks for and the tree it leaves.
  FaultPlan record(-1);
  ASSERT_FALSE(attempt(record, nullptr)) << "the command fails even when nothing fails";
  const Tree complete = snapshot(t.path());
  const std::vector<FaultPlan::Call> calls = record.calls();
  ASSERT_FALSE(calls.empty()) << "the command asked for no file operation";

  std::map<std::string, int> perOperation;
  for (const FaultPlan::Call& call : calls) ++perOperation[opName(call.op)];
  std::string counts;
  for (const auto& [op, n] : perOperation) counts += " " + op + " " + std::to_string(n);
  std::printf("[ faults ] %s: each of %zu operations failed in turn:%s\n", scenario.name,
              calls.size(), counts.c_str());

  for (int k = 0; k < int(calls.size()); ++k) {
    SCOPED_TRACE(std::string("failing operation ") + std::to_string(k) + " " +
                 opName(calls[size_t(k)].op) + " " + calls[size_t(k)].path.toStdString());
    FaultPlan plan(k);
    Tree before;
    const bool reported = attempt(plan, &before);
    ASSERT_TRUE(plan.failed().has_value()) << "the failing operation was not reached";
    const Tree after = snapshot(t.path());
    EXPECT_TRUE(oldOrNew(before, complete, after));
    // A command cut short says so; one that carried on to the same end need not.
    if (after != complete) {
      EXPECT_TRUE(reported) << "a command that did not finish said nothing";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, FailingFileSystem, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
