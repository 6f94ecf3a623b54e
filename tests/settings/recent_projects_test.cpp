#include "settings/recent_projects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/fault_hook.h"

using namespace album;

namespace {

class RecentProjectsTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  QByteArray bytesOf(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir;
};

TEST_F(RecentProjectsTest, NewestFirstWithoutRepeatsUpToTheCap) {
  RecentProjects recent;
  for (int i = 0; i < RecentProjects::kMaxEntries + 2; ++i)
    recent.add(path(QStringLiteral("p%1.frn").arg(i)));
  // Used again: it comes to the top, and is not there twice, even by another spelling of it.
  recent.add(dir.path() + QStringLiteral("/sub/../p5.frn"));
  QStringList expected{path("p5.frn")};
  for (int i = RecentProjects::kMaxEntries + 1; expected.size() < RecentProjects::kMaxEntries; --i)
    if (i != 5) expected << path(QStringLiteral("p%1.frn").arg(i));
  EXPECT_EQ(recent.paths(), expected);
  // p0 and p1 were pushed out by the cap, p2 by the two after it.
  EXPECT_FALSE(recent.paths().contains(path("p1.frn")));

  recent.remove(path("p9.frn"));
  EXPECT_EQ(recent.paths().size(), RecentProjects::kMaxEntries - 1);
  EXPECT_FALSE(recent.paths().contains(path("p9.frn")));
}

TEST_F(RecentProjectsTest, RelativePathsAreKeptAbsolute) {
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir.path());
  RecentProjects recent;
  recent.add(QStringLiteral("album.frn"));
  QDir::setCurrent(before);
  EXPECT_EQ(recent.paths(), QStringList{path("album.frn")});
}

TEST_F(RecentProjectsTest, WrittenAndReadBackWithAnyName) {
  RecentProjects recent;
  // Names no code page holds, blanks, and a byte that is no UTF-8 come back as they were.
  const QString odd = path(QStringLiteral("旅 😀 ü.frn"));
  const QString raw = path(QFile::decodeName("bad\xff.frn"));
  recent.add(raw);
  recent.add(odd);
  ASSERT_TRUE(recent.write(path("recent.txt")).ok);
  EXPECT_EQ(RecentProjects::read(path("recent.txt")).paths(), (QStringList{odd, raw}));
  // The file is replaced, not appended to.
  recent.remove(raw);
  ASSERT_TRUE(recent.write(path("recent.txt")).ok);
  EXPECT_EQ(bytesOf("recent.txt"), odd.toUtf8() + '\n');
}

TEST_F(RecentProjectsTest, AFileWrittenByHandIsTakenWithinTheRules) {
  QByteArray text = "\r\n/a.frn\r\n/a.frn\n  \n/b.frn";  // blank lines, a repeat, CR LF, no last end
  for (int i = 0; i < RecentProjects::kMaxEntries; ++i) text += QByteArray("\n/c") + QByteArray::number(i) + ".frn";
  QFile f(path("recent.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  f.close();
  const QStringList paths = RecentProjects::read(path("recent.txt")).paths();
  ASSERT_EQ(paths.size(), RecentProjects::kMaxEntries);
  EXPECT_EQ(paths.mid(0, 3), (QStringList{"/a.frn", "/b.frn", "/c0.frn"}));
  EXPECT_TRUE(RecentProjects::read(path("absent.txt")).paths().isEmpty());
}

TEST_F(RecentProjectsTest, AFailedWriteLeavesTheOldList) {
  RecentProjects recent;
  recent.add(path("a.frn"));
  ASSERT_TRUE(recent.write(path("recent.txt")).ok);
  recent.add(path("b.frn"));
  // The new file cannot be put in place: the write says so, and the old list stays whole.
  setFaultHook([](FileOp op, const QString&) { return op == FileOp::Rename; });
  const Status status = recent.write(path("recent.txt"));
  setFaultHook(nullptr);
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(bytesOf("recent.txt"), path("a.frn").toUtf8() + '\n');
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"recent.txt"});
}

}  // namespace
