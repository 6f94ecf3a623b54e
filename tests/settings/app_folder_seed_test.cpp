#include "settings/app_folder_seed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/fault_hook.h"
#include "settings/template_folder.h"

using namespace album;

namespace {

void put(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray get(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file under folder as "relative path=content", sorted: a whole tree in one comparison.
QStringList tree(const QString& folder) {
  QStringList out;
  const QDir root(folder);
  std::function<void(const QString&)> walk = [&](const QString& dir) {
    for (const QFileInfo& e :
         QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (e.isDir())
        walk(e.filePath());
      else
        out << root.relativeFilePath(e.filePath()) + "=" + QString::fromUtf8(get(e.filePath()));
    }
  };
  walk(folder);
  out.sort();
  return out;
}

// A fake shipped folder: the template folder with a subfolder, and the six single files.
class AppFolderSeed : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped = dirs.filePath("share");
    app = dirs.filePath("app") + "/";
    QDir().mkpath(app);
    put(shipped + "/tt1-デフォルト/temp-image.html", "image page");
    put(shipped + "/tt1-デフォルト/temp-list.html", "list page");
    put(shipped + "/tt1-デフォルト/parts/arrow.gif", "GIF89a");
    for (const QString& name : kShippedFiles) put(shipped + "/" + name, name.toUtf8() + " shipped");
  }
  void TearDown() override { setFaultHook(nullptr); }

  QTemporaryDir dirs;
  QString shipped;
  QString app;
};

}  // namespace

TEST_F(AppFolderSeed, EmptyFolder_GetsEverythingByteForByte) {
  const SeedResult r = seedApplicationFolderFrom(app, shipped);
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_EQ(r.copied, QStringList({"tt1-デフォルト", "title.html", "temp-folder.txt", "bgc.txt",
                                   "tc.txt", "free1.txt", "free2.txt"}));
  EXPECT_EQ(tree(app), tree(shipped));
  // Nothing of the copy's own scaffolding is left behind.
  EXPECT_EQ(QDir(app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 7);

  const SeedResult again = seedApplicationFolderFrom(app, shipped);
  EXPECT_TRUE(again.copied.isEmpty());
  EXPECT_TRUE(again.failures.isEmpty());
}

TEST_F(AppFolderSeed, WhatIsThere_IsNeverTouched) {
  put(app + "title.html", "my own start page");
  put(app + "bgc.txt", "");
  put(app + "tt1-デフォルト/temp-image.html", "my edited template");  // others missing
  QDir().mkpath(app + "free1.txt");  // a folder where a file would go
  const SeedResult r = seedApplicationFolderFrom(app, shipped);
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_EQ(r.copied, QStringList({"temp-folder.txt", "tc.txt", "free2.txt"}));
  EXPECT_EQ(get(app + "title.html"), "my own start page");
  EXPECT_EQ(get(app + "bgc.txt"), "");
  EXPECT_EQ(tree(app + "tt1-デフォルト"), QStringList({"temp-image.html=my edited template"}));
  EXPECT_TRUE(QFileInfo(app + "free1.txt").isDir());
}

TEST_F(AppFolderSeed, ShippedFolderLackingNames_CopiesWhatItHas) {
  QFile::remove(shipped + "/free2.txt");
  QDir(shipped + "/tt1-デフォルト").removeRecursively();
  const SeedResult r = seedApplicationFolderFrom(app, shipped);
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_EQ(r.copied,
            QStringList({"title.html", "temp-folder.txt", "bgc.txt", "tc.txt", "free1.txt"}));
  EXPECT_FALSE(QFileInfo::exists(app + "tt1-デフォルト"));
  EXPECT_TRUE(seedApplicationFolderFrom(app, dirs.filePath("nowhere")).copied.isEmpty());
}

// A template folder whose copy fails halfway is not left behind with files missing: the next
// start would take it for the user's own and never complete it.
TEST_F(AppFolderSeed, CopyFailingHalfway_LeavesNoTemplateFolder_NextStartCompletes) {
  setFaultHook([](FileOp op, const QString& path) {
    return op == FileOp::Create && path.endsWith("temp-list.html");
  });
  const SeedResult r = seedApplicationFolderFrom(app, shipped);
  ASSERT_EQ(r.failures.size(), 1);
  EXPECT_TRUE(r.failures[0].path.endsWith("temp-list.html"));
  EXPECT_FALSE(r.copied.contains("tt1-デフォルト"));
  EXPECT_EQ(r.copied.size(), 6);  // the single files went on all the same
  EXPECT_FALSE(QFileInfo::exists(app + "tt1-デフォルト"));
  EXPECT_EQ(QDir(app).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

  setFaultHook(nullptr);
  EXPECT_EQ(seedApplicationFolderFrom(app, shipped).copied, QStringList({"tt1-デフォルト"}));
  EXPECT_EQ(tree(app), tree(shipped));
}

TEST_F(AppFolderSeed, LeftoverOfAnInterruptedCopy_IsReplaced) {
  put(app + ".tt1-デフォルト.copying/temp-image.html", "half");
  const SeedResult r = seedApplicationFolderFrom(app, shipped);
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_EQ(tree(app), tree(shipped));
}

TEST_F(AppFolderSeed, UnwritableFolder_ReportsEachFailure) {
  setFaultHook(
      [](FileOp op, const QString&) { return op == FileOp::Create || op == FileOp::CreateFolder; });
  const SeedResult r = seedApplicationFolderFrom(app, shipped);
  EXPECT_TRUE(r.copied.isEmpty());
  EXPECT_EQ(r.failures.size(), 7);
  EXPECT_EQ(QDir(app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

// What the program ships: the data folder of the source tree holds every name the seed copies,
// and the template folder is not empty.
TEST(AppFolderSeedShipped, SourceDataFolder_HoldsEveryShippedName) {
  const QString data = QStringLiteral(FERN_SOURCE_DATA_DIR);
  EXPECT_TRUE(shippedDataCandidates().contains(data));
  for (const QString& name : kShippedFiles)
    EXPECT_TRUE(QFileInfo(data + "/" + name).isFile()) << name.toStdString();
  EXPECT_FALSE(QDir(data + "/" + kDefaultTemplateFolder).isEmpty());
  EXPECT_FALSE(findShippedDataFolder().isEmpty());
}
