// A run killed with SIGKILL, in the middle of writing its pages or of saving its project file,
// leaves every file of the output folder either as it was or as the whole run writes it, never
// cut short. The program is started on a large album over the pages of an earlier run and
// killed, a number of times, at a moment of its work that the output folder shows (a page's
// temporary file made, a page replaced, the project file written), never after a time: on a busy
// machine the kills land where they do on an idle one.
//
// Each page is replaced through a temporary file in the same folder; a kill between its
// creation and its rename leaves that temporary file behind ("<name>.fern-XXXXXX"). It is no
// page and the pages beside it are whole, so it is counted, not failed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <random>

#include "robustness/album_process.h"
#include "robustness/folder_events.h"
#include "robustness/tree_snapshot.h"
#include "support/settings_text.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

const QString kTemplates = QStringLiteral("tt1-デフォルト");
const QRegularExpression kTemporaryName(QStringLiteral("\\.fern-[A-Za-z0-9]{6}$"));

// A project of `images` pictures and `dummies` dummy entries; `colour` makes every page of one
// version differ from the other's.
QByteArray project(int images, int dummies, const QString& colour) {
  SettingsText text;
  text.header = QStringLiteral("trip");
  text.filePath = QStringLiteral("../album/html");
  text.bgc = colour;
  text.thumbnailCount = QStringLiteral("3");
  text.saveFlag = QStringLiteral("1");
  text.entries.reserve(images + dummies);
  for (int i = 0; i < images; ++i) text.entries << QStringLiteral("p%1.jpg/写真 %1").arg(i);
  for (int i = 0; i < dummies; ++i) text.entries << QStringLiteral("dummy---dummy");
  return text.bytes();
}

// A moment of the run, as the output folder shows it: an event of that kind on a file whose name
// matches the pattern.
struct Moment {
  uint32_t event;  // IN_CREATE, IN_MODIFY, IN_CLOSE_WRITE or IN_MOVED_TO
  const char* name;
};

std::string describe(const Moment& m) {
  const char* what = m.event == IN_CREATE   ? "created"
                     : m.event == IN_MODIFY ? "written"
                     : m.event == IN_CLOSE_WRITE ? "closed"
                                                 : "renamed into place";
  return std::string(m.name) + " " + what;
}

class KilledAlbum {
 public:
  KilledAlbum(int images, int dummies) {
    m_temp.copyFiles(QStringLiteral(FERN_TEST_DATA "/../../data/") + kTemplates,
                     QStringLiteral("app/") + kTemplates);
    m_temp.makeFolder(QStringLiteral("album/html"));
    m_temp.write(QStringLiteral("app/old.frn"),
                 project(images, dummies, QStringLiteral("#111111")));
    m_temp.write(QStringLiteral("app/new.frn"),
                 project(images, dummies, QStringLiteral("#222222")));
  }

  QString html() const { return m_temp.file(QStringLiteral("album/html")); }

  ProcessResult run(const char* projectName) const {
    return runAlbumProgram(
        m_temp.file(QStringLiteral("app")),
        {QStringLiteral("--generate"), QLatin1String(projectName), QStringLiteral("--yes")});
  }

  // Runs the new version. With kill >= 0, kills it (SIGKILL) as soon as the output folder shows
  // moments[kill] for the occurrence-th time; *killed tells whether that came before the run's
  // end. Gives how often each moment came, until the kill or the end.
  std::vector<int> runNew(const std::vector<Moment>& moments, int kill, int occurrence,
                          bool* killed) const {
    uint32_t watched = 0;
    std::vector<QRegularExpression> names;
    for (const Moment& m : moments) {
      watched |= m.event;
      names.emplace_back(QString::fromUtf8(m.name));
    }
    FolderEvents events(html(), watched);
    EXPECT_TRUE(events.valid());
    std::vector<int> seen(moments.size(), 0);
    QProcess p;
    p.setWorkingDirectory(m_temp.file(QStringLiteral("app")));
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral(FERN_BINARY),
            {QStringLiteral("--generate"), QStringLiteral("new.frn"), QStringLiteral("--yes")});
    EXPECT_TRUE(p.waitForStarted(30000));
    const bool reached = events.until(pid_t(p.processId()), [&](const FolderEvent& e) {
      for (size_t i = 0; i < moments.size(); ++i)
        if (e.what == moments[i].event && names[i].match(e.name).hasMatch()) ++seen[i];
      return kill >= 0 && seen[size_t(kill)] == occurrence;
    });
    if (reached) p.kill();  // SIGKILL
    EXPECT_TRUE(p.waitForFinished(300000));
    if (killed) *killed = reached && p.exitStatus() == QProcess::CrashExit;
    return seen;
  }

  // Puts the output folder back to tree.
  void restore(const Tree& tree) const {
    QDir(html()).removeRecursively();
    m_temp.makeFolder(QStringLiteral("album/html"));
    for (auto it = tree.begin(); it != tree.end(); ++it)
      m_temp.write(QStringLiteral("album/html/") + it.key(), it.value());
  }

 private:
  TempFolder m_temp;
};

struct KillCase {
  const char* name;
  int images;
  int dummies;  // a long list makes the project file large: its save takes a while
  // Trial t kills at moments[t % size]: in the first round at its first occurrence, later at one
  // drawn from those a whole run has.
  std::vector<Moment> moments;
  int trials;
};

const KillCase kKillCases[] = {
    // A page's temporary file made (the first one: before any page is replaced), a page replaced.
    {"WhileWritingPages",
     3000,
     0,
     {{IN_CREATE, "\\.fern-[A-Za-z0-9]{6}$"}, {IN_MOVED_TO, "\\.html$"}},
     12},
    // The list page is the last file before the project file: from its replacement on, the run
    // is saving; then the project file's temporary file made, written, closed.
    {"WhileSavingTheProjectFile",
     20,
     600000,
     {{IN_MOVED_TO, "^trip-list\\.html$"},
      {IN_CREATE, "^trip\\.frn\\.fern-"},
      {IN_MODIFY, "^trip\\.frn\\.fern-"},
      {IN_CLOSE_WRITE, "^trip\\.frn\\.fern-"}},
     16},
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KilledRun : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledRun, LeavesEveryFileOldOrNew) {
  const KillCase& c = GetParam();
  KilledAlbum album(c.images, c.dummies);

  ProcessResult r = album.run("old.frn");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const Tree oldTree = snapshot(album.html());
  // A whole run of the new version: the tree it leaves, and how often each moment comes in it.
  const std::vector<int> inWholeRun = album.runNew(c.moments, -1, 0, nullptr);
  for (size_t i = 0; i < c.moments.size(); ++i)
    ASSERT_GT(inWholeRun[i], 0) << "a whole run shows no " << describe(c.moments[i]);
  const Tree newTree = snapshot(album.html());
  ASSERT_EQ(oldTree.keys(), newTree.keys());
  for (auto it = oldTree.begin(); it != oldTree.end(); ++it)
    ASSERT_NE(it.value(), newTree.value(it.key()))
        << "the versions must differ: " << it.key().toStdString();

  std::mt19937 random(20261213u + unsigned(c.images));
  int oldFiles = 0, newFiles = 0, leftovers = 0, cutShort = 0;
  for (int trial = 0; trial < c.trials; ++trial) {
    const int moment = trial % int(c.moments.size());
    const int occurrence =
        trial < int(c.moments.size())
            ? 1
            : std::uniform_int_distribution<int>(1, inWholeRun[size_t(moment)])(random);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", killed at " +
                 describe(c.moments[size_t(moment)]) + " #" + std::to_string(occurrence) +
                 " of " + std::to_string(inWholeRun[size_t(moment)]));
    album.restore(oldTree);
    bool killed = false;
    album.runNew(c.moments, moment, occurrence, &killed);
    cutShort += killed;
    const Tree after = snapshot(album.html());
    for (auto it = after.begin(); it != after.end(); ++it) {
      const QString& name = it.key();
      if (kTemporaryName.match(name).hasMatch()) {
        ++leftovers;
        EXPECT_TRUE(oldTree.contains(name.left(name.lastIndexOf(QStringLiteral(".fern-")))))
            << "a temporary file of no page: " << name.toStdString();
        continue;
      }
      const bool isOld = oldTree.value(name) == it.value();
      const bool isNew = newTree.value(name) == it.value();
      EXPECT_TRUE(oldTree.contains(name) && (isOld || isNew))
          << describe(name, it.value()) << " is neither the old nor the new version";
      oldFiles += isOld;
      newFiles += isNew;
    }
    for (const QString& name : oldTree.keys())
      EXPECT_TRUE(after.contains(name)) << "lost " << name.toStdString();
  }
  // Where the kills landed, for the record.
  std::printf(
      "[ killed ] %s: %d of %d runs killed before their end: %d files old, %d new, %d "
      "temporary files left\n",
      c.name, cutShort, c.trials, oldFiles, newFiles, leftovers);
  EXPECT_GT(cutShort, 0) << "no kill came before a run ended: the test proved nothing";
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledRun, ::testing::ValuesIn(kKillCases),
                         [](const ::testing::TestParamInfo<KillCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
