// A run killed with SIGKILL, in the middle of writing its pages or of saving its project file,
// leaves every file of the output folder either as it was or as the whole run writes it, never
// cut short. The program is started on a large album over the pages of an earlier run and
// killed after a random delay within the time a whole run takes, a number of times.
//
// Each page is replaced through a temporary file in the same folder; a kill between its
// creation and its rename leaves that temporary file behind ("<name>.fern-XXXXXX"). It is no
// page and the pages beside it are whole, so it is counted, not failed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <random>

#include "robustness/album_process.h"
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

  // Starts the new version's run, waits until it has replaced `trigger` (a file of the output
  // folder; empty: until it has started), then kills it after delayMs, or with delayMs < 0 lets
  // it end. Gives the milliseconds from the trigger to the end (-1 when killed); *killed tells
  // whether the kill came before the run's end.
  int runAfterTrigger(const QString& trigger, int delayMs, bool* killed) const {
    const QByteArray triggerPath = QFile::encodeName(html() + u'/' + trigger);
    struct stat before {};
    if (!trigger.isEmpty()) ::stat(triggerPath.constData(), &before);
    QProcess p;
    p.setWorkingDirectory(m_temp.file(QStringLiteral("app")));
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral(FERN_BINARY),
            {QStringLiteral("--generate"), QStringLiteral("new.frn"), QStringLiteral("--yes")});
    EXPECT_TRUE(p.waitForStarted(30000));
    if (!trigger.isEmpty()) {
      // The replacement gives the file a new inode; watch for it without reading the file.
      QElapsedTimer waited;
      waited.start();
      struct stat now {};
      while (p.state() == QProcess::Running && waited.elapsed() < 120000 &&
             (::stat(triggerPath.constData(), &now) != 0 || now.st_ino == before.st_ino))
        QThread::usleep(200);
    }
    QElapsedTimer sinceTrigger;
    sinceTrigger.start();
    if (delayMs < 0) {
      EXPECT_TRUE(p.waitForFinished(300000));
      if (killed) *killed = false;
      return int(sinceTrigger.elapsed());
    }
    QThread::msleep(ulong(delayMs));
    const bool running = p.state() == QProcess::Running;
    p.kill();  // SIGKILL
    EXPECT_TRUE(p.waitForFinished(60000));
    if (killed) *killed = running && p.exitStatus() == QProcess::CrashExit;
    return -1;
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
  int dummies;          // a long list makes the project file large: its save takes a while
  const char* trigger;  // the kill comes a random delay after this file was replaced, at most
                        // the time from its replacement to the end of a whole run
  int trials;
};

const KillCase kKillCases[] = {
    // From the start: some kills before the first page, most among the pages.
    {"WhileWritingPages", 3000, 0, "", 12},
    // The list page is the last file before the project file: from its replacement on, the run
    // is saving.
    {"WhileSavingTheProjectFile", 20, 600000, "trip-list.html", 16},
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KilledRun : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledRun, LeavesEveryFileOldOrNew) {
  const KillCase& c = GetParam();
  KilledAlbum album(c.images, c.dummies);

  ProcessResult r = album.run("old.frn");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const Tree oldTree = snapshot(album.html());
  // A whole run of the new version, timed from the trigger: the window the kills fall into.
  bool killed = false;
  const int windowMs = album.runAfterTrigger(QLatin1String(c.trigger), -1, &killed);
  const Tree newTree = snapshot(album.html());
  ASSERT_EQ(oldTree.keys(), newTree.keys());
  for (auto it = oldTree.begin(); it != oldTree.end(); ++it)
    ASSERT_NE(it.value(), newTree.value(it.key()))
        << "the versions must differ: " << it.key().toStdString();

  std::mt19937 random(20261213u + unsigned(c.images));
  std::uniform_int_distribution<int> delay(0, windowMs);
  int oldFiles = 0, newFiles = 0, leftovers = 0, cutShort = 0;
  for (int trial = 0; trial < c.trials; ++trial) {
    const int delayMs = delay(random);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", killed after " + std::to_string(delayMs) +
                 " ms of a " + std::to_string(windowMs) + " ms window");
    album.restore(oldTree);
    album.runAfterTrigger(QLatin1String(c.trigger), delayMs, &killed);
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
      "[ killed ] %s: %d of %d runs killed before their end (window %d ms): %d files "
      "old, %d new, %d temporary files left\n",
      c.name, cutShort, c.trials, windowMs, oldFiles, newFiles, leftovers);
  EXPECT_GT(cutShort, 0) << "no kill came before a run ended: the test proved nothing";
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledRun, ::testing::ValuesIn(kKillCases),
                         [](const ::testing::TestParamInfo<KillCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
