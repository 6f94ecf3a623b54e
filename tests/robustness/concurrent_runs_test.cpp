// Two runs on one project at once: `--add` beside `--add`, `--generate` beside `--add`, a run
// that finds the lock held and one whose holder was killed. Every run that exits 0 has its
// names in the list, whatever the other did.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <memory>

#include "platform/text_file.h"
#include "settings/project_lock.h"
#include "settings/settings_file.h"
#include "support/settings_text.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

constexpr int kPictures = 20;
const QString kProject = QStringLiteral("album/html/trip.frn");

// An application folder with the default template, an album "album/html" whose project holds
// one entry, and two camera folders of kPictures small JPEGs each ("a01.jpg" …, "b01.jpg" …).
class SharedProject {
 public:
  explicit SharedProject(int dummies = 0) {
    m_temp.copyFiles(QStringLiteral(FERN_TEST_DATA "/../../data/tt1-デフォルト"),
                     QStringLiteral("tt1-デフォルト"));
    m_temp.makeFolder(QStringLiteral("album/html"));
    for (const char camera : {'a', 'b'})
      for (int i = 1; i <= kPictures; ++i) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(camera == 'a' ? 200 : 20, i * 10, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        m_temp.write(QStringLiteral("%1/%2.jpg").arg(camera).arg(nameOf(camera, i)), bytes);
      }
    m_dummies = dummies;
    reset();
  }

  static QString nameOf(char camera, int i) {
    return QStringLiteral("%1%2").arg(camera).arg(i, 2, 10, QLatin1Char('0'));
  }

  // The project as at the start: one entry, the pictures not yet in the album.
  void reset() const {
    QDir(m_temp.file(QStringLiteral("album/images"))).removeRecursively();
    SettingsText text;
    text.header = QStringLiteral("trip");
    text.filePath = QStringLiteral("album/html");
    text.saveFlag = QStringLiteral("1");  // --generate saves the project at its end
    text.entries << QStringLiteral("old.jpg");
    for (int i = 0; i < m_dummies; ++i) text.entries << QStringLiteral("dummy---dummy");
    m_temp.write(kProject, text.bytes());
  }

  QString project() const { return m_temp.file(kProject); }

  // A run of the program in the application folder, started and left running.
  std::unique_ptr<QProcess> start(const QStringList& arguments) const {
    auto p = std::make_unique<QProcess>();
    p->setWorkingDirectory(m_temp.path());
    p->start(QStringLiteral(FERN_BINARY), arguments);
    EXPECT_TRUE(p->waitForStarted(30000));
    return p;
  }
  std::unique_ptr<QProcess> startAdd(char camera) const {
    QStringList arguments = {QStringLiteral("--add"), kProject};
    for (int i = 1; i <= kPictures; ++i)
      arguments << QStringLiteral("%1/%2.jpg").arg(camera).arg(nameOf(camera, i));
    return start(arguments);
  }

  QStringList entries() const {
    Settings settings;
    FormFields fields;
    ImageList list;
    ReadFile(project(), settings, fields, list);
    return list.entries();
  }

  // Whether every picture of the camera is in the list.
  bool hasAll(char camera) const {
    const QStringList list = entries();
    for (int i = 1; i <= kPictures; ++i)
      if (!list.contains(nameOf(camera, i) + QStringLiteral(".jpg"))) return false;
    return true;
  }

 private:
  TempFolder m_temp;
  int m_dummies = 0;
};

struct Ended {
  int exitCode = -1;  // -2: crashed, -1: did not end in time
  QString err;
};

Ended finish(QProcess& p) {
  Ended e;
  if (!p.waitForFinished(120000)) return e;
  e.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  e.err += QString::fromUtf8(p.readAllStandardError());
  return e;
}

// Reads standard error until it holds text (or the run ended): the moment a run starts to wait.
bool waitForError(QProcess& p, const QString& text, QString* seen) {
  p.setReadChannel(QProcess::StandardError);
  while (!seen->contains(text)) {
    if (!p.waitForReadyRead(60000)) return false;
    *seen += QString::fromUtf8(p.readAllStandardError());
  }
  return true;
}

const QString kWaiting = QStringLiteral("終わるのを待っています");

TEST(ConcurrentRuns, TwoAddsAtOnceKeepBothRunsNames) {
  SharedProject album;
  constexpr int kRounds = 10;
  int waited = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    album.reset();
    const auto a = album.startAdd('a');
    const auto b = album.startAdd('b');
    const Ended ea = finish(*a), eb = finish(*b);
    waited += ea.err.contains(kWaiting) + eb.err.contains(kWaiting);
    EXPECT_EQ(ea.exitCode, 0) << ea.err.toStdString();
    EXPECT_EQ(eb.exitCode, 0) << eb.err.toStdString();
    EXPECT_TRUE(album.hasAll('a')) << album.entries().join(u' ').toStdString();
    EXPECT_TRUE(album.hasAll('b')) << album.entries().join(u' ').toStdString();
    EXPECT_TRUE(album.entries().contains(QStringLiteral("old.jpg")));
  }
  std::printf("[ at once ] %d of %d runs found the lock held and waited\n", waited, 2 * kRounds);
}

// The race made certain: the test holds the lock while a run wants it, and saves the project
// meanwhile as another run would. The run waits, says so, and then adds to what was saved.
TEST(ConcurrentRuns, AddWaitsForTheLockAndAddsToWhatTheHolderSaved) {
  SharedProject album;
  auto lock = std::make_unique<ProjectLock>(album.project());
  ASSERT_TRUE(lock->held());
  const auto run = album.startAdd('a');
  QString err;
  ASSERT_TRUE(waitForError(*run, kWaiting, &err)) << err.toStdString();
  EXPECT_EQ(run->state(), QProcess::Running);

  SettingsText other;
  other.header = QStringLiteral("trip");
  other.filePath = QStringLiteral("album/html");
  other.entries << QStringLiteral("old.jpg") << QStringLiteral("other.jpg");
  // Written as a run saves it: replaced whole, under the lock.
  ASSERT_TRUE(writeFileAtomic(album.project(), other.bytes()).ok);
  lock.reset();
  const Ended e = finish(*run);
  EXPECT_EQ(e.exitCode, 0) << (err + e.err).toStdString();
  EXPECT_TRUE(album.entries().contains(QStringLiteral("other.jpg")))
      << album.entries().join(u' ').toStdString();
  EXPECT_TRUE(album.hasAll('a')) << album.entries().join(u' ').toStdString();
}

// A generation run that saves the project writes back what it read at its start; an --add at
// the same time must not be written over.
TEST(ConcurrentRuns, GenerateBesideAddKeepsTheAddedNames) {
  SharedProject album(2000);  // pages enough that the two runs overlap
  int waited = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    album.reset();
    const auto generate =
        album.start({QStringLiteral("--generate"), kProject, QStringLiteral("--yes")});
    const auto add = album.startAdd('b');
    const Ended eg = finish(*generate), ea = finish(*add);
    waited += eg.err.contains(kWaiting) + ea.err.contains(kWaiting);
    EXPECT_EQ(ea.exitCode, 0) << ea.err.toStdString();
    EXPECT_NE(eg.exitCode, -2) << eg.err.toStdString();
    EXPECT_TRUE(album.hasAll('b')) << album.entries().mid(0, 50).join(u' ').toStdString();
  }
  std::printf("[ at once ] in %d of 3 rounds a run found the lock held and waited\n", waited);
}

// A run killed while it held the lock leaves the lock file; the next run takes it over at once
// instead of waiting for a process that is gone.
TEST(ConcurrentRuns, LockOfAKilledRunIsTakenOver) {
  SharedProject album(2000);
  const QString lockFile = ProjectLock::lockFilePath(album.project());
  const auto generate =
      album.start({QStringLiteral("--generate"), kProject, QStringLiteral("--yes")});
  QElapsedTimer waited;
  waited.start();
  // The lock file is made, then its holder written into it: wait for both.
  while (QFileInfo(lockFile).size() == 0 && generate->state() == QProcess::Running &&
         waited.elapsed() < 60000)
    QThread::usleep(200);
  generate->kill();  // SIGKILL
  generate->waitForFinished(30000);
  ASSERT_EQ(generate->exitStatus(), QProcess::CrashExit) << "the run ended before the kill";
  ASSERT_TRUE(QFile::exists(lockFile)) << "the killed run left no lock: nothing to take over";

  const auto add = album.startAdd('a');
  const Ended e = finish(*add);
  EXPECT_EQ(e.exitCode, 0) << e.err.toStdString();
  EXPECT_FALSE(e.err.contains(kWaiting)) << e.err.toStdString();
  EXPECT_TRUE(album.hasAll('a'));
  EXPECT_FALSE(QFile::exists(lockFile));
}

}  // namespace
