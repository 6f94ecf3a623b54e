// File and folder services on a real temporary folder.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

TEST(FileSystem, ExistenceTellsFilesFromFolders) {
  TempFolder t;
  const QString file = t.write("a.jpg", "x");
  const QString folder = t.makeFolder("images");
  struct {
    QString path;
    bool file;
    bool folder;
  } const cases[] = {
      {file, true, false},         {folder, false, true},
      {folder + "/", false, true}, {t.file("none"), false, false},
      {QString(), false, false},
  };
  for (const auto& c : cases) {
    // A trailing slash does not stop a folder from being found, and an empty path is neither file
    // nor folder.
    EXPECT_EQ(FileExists(c.path), c.file) << c.path.toStdString();
    EXPECT_EQ(FolderExists(c.path), c.folder) << c.path.toStdString();
  }
  EXPECT_EQ(FileSize(file), 1);
  // -1 stands for "no file here", folders included, and cannot be mistaken for a length in bytes.
  EXPECT_EQ(FileSize(folder), -1);
  EXPECT_EQ(FileSize(t.file("none")), -1);
}

TEST(FileSystem, CreateFolderNeedsItsParentAndNoNamesake) {
  TempFolder t;
  EXPECT_TRUE(CreateFolder(t.file("images-no_use")).ok);
  EXPECT_TRUE(FolderExists(t.file("images-no_use")));

  // Only the last part of a path is created. The status names the path that was asked for, not the
  // missing parent, and the parent is not left behind.
  const Status deep = CreateFolder(t.file("missing/child"));
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ(deep.path, t.file("missing/child"));
  EXPECT_FALSE(FolderExists(t.file("missing")));

  // A folder that is already there counts as a failure, so a caller that only wants it to exist
  // has to check first.
  EXPECT_FALSE(CreateFolder(t.file("images-no_use")).ok);
}

TEST(FileSystem, MoveFileIntoAFolderOrToANewName) {
  TempFolder t;
  t.makeFolder("dest");
  const QString a = t.write("a.jpg", "A");
  // The trailing slash selects the form that keeps the file's name; without one, the destination
  // is the full new name, as in the second move. That move starts from the result of this one.
  ASSERT_TRUE(MoveFile(a, t.file("dest") + "/").ok);
  EXPECT_FALSE(FileExists(a));
  EXPECT_EQ(t.read("dest/a.jpg"), "A");

  ASSERT_TRUE(MoveFile(t.file("dest/a.jpg"), t.file("renamed.jpg")).ok);
  EXPECT_EQ(t.read("renamed.jpg"), "A");
  EXPECT_FALSE(FileExists(t.file("dest/a.jpg")));
}

// An existing destination is never replaced, whichever form the destination takes.
TEST(FileSystem, MoveFileNeverReplaces) {
  // Both forms lead to the same file, dest/a.jpg, so the name clash must be noticed after the
  // source's name has been added to the folder.
  for (const char* destination : {"dest/", "dest/a.jpg"}) {
    SCOPED_TRACE(destination);
    TempFolder t;
    const QString source = t.write("a.jpg", "new");
    t.write("dest/a.jpg", "old");
    const Status s = MoveFile(source, t.file(destination));
    EXPECT_FALSE(s.ok);
    // The status names the source, the file that stayed where it was.
    EXPECT_EQ(s.path, source);
    EXPECT_EQ(t.read("a.jpg"), "new");
    EXPECT_EQ(t.read("dest/a.jpg"), "old");
  }
}

TEST(FileSystem, MoveFileFailuresLeaveTheSource) {
  TempFolder t;
  const QString source = t.write("a.jpg", "A");
  EXPECT_FALSE(MoveFile(t.file("none.jpg"), t.file("b.jpg")).ok);
  EXPECT_FALSE(MoveFile(source, t.file("missing-folder/")).ok);
  {
    // A hook that returns true makes the operation fail. This move would otherwise succeed, and
    // the block limits the hook to it.
    ScopedFaultHook hook([](FileOp op, const QString&) { return op == FileOp::Move; });
    EXPECT_FALSE(MoveFile(source, t.file("b.jpg")).ok);
  }
  EXPECT_EQ(t.read("a.jpg"), "A");
  EXPECT_FALSE(FileExists(t.file("b.jpg")));
}

TEST(FileSystem, MoveAllFilesMovesFilesOnlyAndReportsNamesTaken) {
  TempFolder t;
  t.write("images/a.jpg", "a");
  t.write("images/b.jpg", "b-new");
  t.write("images/.hidden", "h");
  t.write("images/sub/inner.jpg", "i");
  t.write("images-no_use/b.jpg", "b-old");

  // One name clash does not stop the rest: b.jpg stays and is reported by its source path, while
  // a.jpg and .hidden still move. The subfolder stays without being reported.
  const QList<Status> failures = MoveAllFiles(t.file("images"), t.file("images-no_use"));

  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0].path, t.file("images/b.jpg"));
  EXPECT_EQ(t.names("images"), (QStringList{"b.jpg", "sub"}));
  EXPECT_EQ(t.read("images/b.jpg"), "b-new");
  EXPECT_EQ(t.read("images/sub/inner.jpg"), "i");
  // The list shows .hidden, so names() includes hidden files and its absence from the images list
  // above means that it really moved.
  EXPECT_EQ(t.names("images-no_use"), (QStringList{".hidden", "a.jpg", "b.jpg"}));
  EXPECT_EQ(t.read("images-no_use/b.jpg"), "b-old");
  EXPECT_EQ(t.read("images-no_use/a.jpg"), "a");
}

TEST(FileSystem, MoveAllFilesFromAnEmptyOrMissingFolder) {
  TempFolder t;
  t.makeFolder("empty/sub");
  t.makeFolder("dest");
  EXPECT_TRUE(MoveAllFiles(t.file("empty"), t.file("dest") + "/").isEmpty());
  EXPECT_EQ(t.names("empty"), QStringList{"sub"});

  // A missing source folder gives one failure naming the folder itself, which tells it apart from
  // a folder with no files, where the list is empty.
  const QList<Status> missing = MoveAllFiles(t.file("none"), t.file("dest"));
  ASSERT_EQ(missing.size(), 1);
  EXPECT_EQ(missing[0].path, t.file("none"));
}

TEST(FileSystem, DeleteFileHonoursReadOnlyUnlessForced) {
  struct {
    const char* name;
    bool readOnly;
    bool force;
    bool deleted;
  } const cases[] = {
      {"plain", false, false, true},
      {"plain_forced", false, true, true},
      {"read_only", true, false, false},
      {"read_only_forced", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    const QString path = t.write("a.jpg", "A");
    TempFolder::setReadOnly(path, c.readOnly);
    // On Linux, removing a file depends on the permissions of its folder, not on its own, so the
    // refusal of a read-only file has to come from DeleteFile itself.
    const Status s = DeleteFile(path, c.force);
    EXPECT_EQ(s.ok, c.deleted);
    EXPECT_EQ(FileExists(path), !c.deleted);
    if (!s.ok) {
      EXPECT_EQ(s.path, path);
    }
  }
}

TEST(FileSystem, DeleteFileFailsWithoutAFile) {
  TempFolder t;
  const QString folder = t.makeFolder("images");
  EXPECT_FALSE(DeleteFile(t.file("none.jpg"), true).ok);
  // Force overrides the read-only mark and nothing else: a folder is still refused.
  EXPECT_FALSE(DeleteFile(folder, true).ok);
  EXPECT_TRUE(FolderExists(folder));

  const QString path = t.write("a.jpg", "A");
  // Set only now, because it lasts to the end of the test and would otherwise make the two
  // deletions above fail for the wrong reason.
  ScopedFaultHook hook([](FileOp op, const QString&) { return op == FileOp::Delete; });
  EXPECT_FALSE(DeleteFile(path, true).ok);
  EXPECT_TRUE(FileExists(path));
}

TEST(FileSystem, ApplicationFolderIsTheCurrentFolderWithASlash) {
  const QString folder = ApplicationFolder();
  EXPECT_TRUE(folder.endsWith(u'/'));
  // Canonical paths resolve symbolic links and drop the trailing slash, so the two can be compared
  // as text.
  EXPECT_EQ(QDir(folder).canonicalPath(), QDir::current().canonicalPath());
}

}  // namespace
