// The lock under which a run reads, changes and writes a project file, and the save that asks
// before it replaces what another run wrote since the file was read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "settings/project_lock.h"
#include "settings_fixture.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;
using namespace std::chrono_literals;

namespace {

using namespace settings_fixture;

TEST(ProjectLock, HeldLockMakesTheNextWaitThenRefuseNamingHolderAndLockFile) {
  TempFolder t;
  const QString project = t.write("html/trip.frn", "x");
  // Held in an optional so that reset() can let the lock go in the middle of the test, while the
  // other objects stay in scope.
  std::optional<ProjectLock> first(std::in_place, project);
  ASSERT_TRUE(first->held());
  EXPECT_TRUE(QFile::exists(t.file("html/trip.frn.lock")));

  // Another name of the same file finds the same lock.
  QStringList waiting;
  // The lock is taken, so this waits up to 50 ms and then gives up; the callback is told of the
  // wait once, not once per try.
  const ProjectLock second(t.file("html/../html/./trip.frn"), 50ms,
                           [&](const QString& message) { waiting << message; });
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(second.refused());
  ASSERT_EQ(waiting.size(), 1);
  // Both locks live in this one process, so the holder named in the messages is the test's own
  // process id.
  const QString pid = QString::number(QCoreApplication::applicationPid());
  EXPECT_TRUE(waiting[0].contains(pid)) << waiting[0].toStdString();
  // The error carries the path as the caller spelled it, while its reason names the lock file by
  // the plain path that both spellings lead to.
  EXPECT_EQ(second.error().path, t.file("html/../html/./trip.frn"));
  EXPECT_TRUE(second.error().reason.contains(pid)) << second.error().reason.toStdString();
  EXPECT_TRUE(second.error().reason.contains(t.file("html/trip.frn.lock")))
      << second.error().reason.toStdString();

  // Let go, the lock is free at once and its file is gone.
  first.reset();
  EXPECT_FALSE(QFile::exists(t.file("html/trip.frn.lock")));
  waiting.clear();
  // A limit of 0 ms is enough here: a free lock is taken at once, with no waiting message.
  const ProjectLock third(project, 0ms, [&](const QString& message) { waiting << message; });
  EXPECT_TRUE(third.held());
  EXPECT_TRUE(waiting.isEmpty());
}

TEST(ProjectLock, LockFileThatCannotBeMadeIsNoRefusal) {
  TempFolder t;
  // A lock file whose name the file system cannot hold: the save that follows says why it
  // fails, as it would without a lock.
  const QString project = t.file(QString(250, u'a') + QStringLiteral(".frn"));
  // The project name has 254 characters, and ".lock" makes it 259, past the 255 that common file
  // systems allow for one name.
  const ProjectLock lock(project, 0ms);
  // A lock that is not held need not be refused: refused() stands for another holder, and here
  // only error() tells that something failed.
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.refused());
  EXPECT_FALSE(lock.error().ok);
}

TEST(FileVersion, TellsContentApart) {
  TempFolder t;
  const QString path = t.write("a.frn", "FilePath=html\r\n");
  // Taken once, before the loop, so each case is compared with the first content and not with the
  // case before it.
  const FileVersion read = FileVersion::of(path);
  EXPECT_TRUE(read.exists);
  const struct {
    const char* title;
    QByteArray bytes;  // empty: the file removed
    bool same;
  } cases[] = {
      {"the same bytes written again", "FilePath=html\r\n", true},
      {"one byte other, the size kept", "FilePath=htmm\r\n", false},
      {"a line more", "FilePath=html\r\nx\r\n", false},
      {"removed", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Removing the file first leaves the "removed" case without one, and makes the "same bytes"
    // case a new file that must still count as the same version.
    QFile::remove(path);
    if (!c.bytes.isEmpty()) t.write("a.frn", c.bytes);
    EXPECT_EQ(FileVersion::of(path) == read, c.same);
  }
  // The last case left no file, so both sides describe a missing one; a case added after it would
  // change what this line checks.
  EXPECT_EQ(readVersioned(path, [] {}), FileVersion::of(path));
}

// Saves the store with one entry over a file another run may have replaced since it was read.
TEST(SaveChecked, AsksBeforeReplacingAnotherRunsChanges) {
  const struct {
    const char* title;
    bool changedSince;
    Overwrite overwrite;
    std::initializer_list<bool> answers;
    QStringList questions;  // "changed", "overwrite"
    SaveResult::Outcome outcome;
    const char* entriesAfter;
  } cases[] = {
      {"unchanged, own settings file: no question", false, Overwrite::Silently, {}, {},
       SaveResult::Written, "mine.jpg"},
      {"unchanged, project: the overwrite question", false, Overwrite::Ask, {true},
       {"overwrite"}, SaveResult::Written, "mine.jpg"},
      {"changed, No: the other run's file stays", true, Overwrite::Silently, {false},
       {"changed"}, SaveResult::Declined, "theirs.jpg"},
      {"changed, Yes: replaced, one question only", true, Overwrite::Ask, {true},
       {"changed"}, SaveResult::Written, "mine.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder t;
    const QString path = t.file("trip.frn");
    Store mine;
    mine.settings = Settings::defaults();
    mine.list.assign({QStringLiteral("base.jpg")});
    // The saves that set the scene have a prompt of their own, so that the questions counted below
    // come from the checked save alone.
    FakePrompt yes{true};
    ASSERT_EQ(SaveFile(path, mine.settings, mine.fields, mine.list, yes).outcome,
              SaveResult::Written);
    // Must stand between the two saves: taken after the other run's save, it would match the disk
    // and the "changed" cases would ask nothing about a change.
    const FileVersion seen = FileVersion::of(path);
    if (c.changedSince) {
      Store theirs;
      theirs.settings = Settings::defaults();
      theirs.list.assign({QStringLiteral("theirs.jpg")});
      ASSERT_EQ(SaveFile(path, theirs.settings, theirs.fields, theirs.list, yes).outcome,
                SaveResult::Written);
    }

    // Differs from the base.jpg already on disk, so the entry read back at the end tells whose
    // save was the last to reach the file.
    mine.list.assign({QStringLiteral("mine.jpg")});
    FakePrompt prompt(c.answers);
    const CheckedSave saved =
        saveChecked(path, mine.settings, mine.fields, mine.list, prompt, &seen, c.overwrite);
    EXPECT_EQ(saved.saved.outcome, c.outcome);
    QStringList asked;
    // Known questions become short words to compare with the table; an unexpected one is kept in
    // full, so a failure shows its text.
    for (const QString& q : prompt.questions)
      asked << (q == changedOnDiskQuestion(path) ? "changed"
                : q == kOverwriteQuestion        ? "overwrite"
                                                 : q);
    EXPECT_EQ(asked, c.questions);
    Store after;
    after.read(path);
    EXPECT_EQ(after.list.entries().join(u' '), QLatin1String(c.entriesAfter));
    // Holds after a No as well: the version handed back is then that of the file with theirs.jpg,
    // not the one in seen.
    EXPECT_EQ(saved.version, FileVersion::of(path)) << "the version the window remembers";
  }
}

TEST(SaveChecked, RefusedLockWritesNothing) {
  TempFolder t;
  const QString path = t.write("trip.frn", "old");
  // Keeps the lock until the test ends, so the save below meets a holder and, with 0 ms to wait,
  // is refused at once.
  const ProjectLock other(path);
  Store mine;
  // Answers are at hand, so the empty list of questions below shows that the refusal came before
  // any question, even with Overwrite::Ask and an existing file.
  FakePrompt prompt{true, true};
  const CheckedSave saved =
      saveChecked(path, mine.settings, mine.fields, mine.list, prompt, nullptr, Overwrite::Ask, 0ms);
  EXPECT_EQ(saved.saved.outcome, SaveResult::Failed);
  EXPECT_EQ(saved.saved.error.path, path);
  EXPECT_EQ(t.read("trip.frn"), "old");
  EXPECT_TRUE(prompt.questions.isEmpty());
}

}  // namespace
