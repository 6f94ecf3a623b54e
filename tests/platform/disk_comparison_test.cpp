// What stands at a path against the bytes a run would write there: one file at a time, and
// many at once, must give the same verdict for everything that can stand at a path.
#include "platform/disk_comparison.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/fault_hook.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

struct Case {
  const char* name;
  QByteArray bytes;  // what the run would write
  OnDisk expected;
};

}  // namespace

namespace album {
void PrintTo(OnDisk found, std::ostream* out) {
  *out << (found == OnDisk::Absent ? "Absent" : found == OnDisk::Same ? "Same" : "Other");
}
}  // namespace album

namespace {

const QByteArray kPage("<html>旅の写真</html>\r\n");

// Lays out in t what each case finds at t.file(name).
void layOut(const TempFolder& t) {
  t.write("same.html", kPage);
  t.write("one byte differs.html", QByteArray(kPage).replace('m', 'M'));
  t.write("one byte longer.html", kPage + "x");
  t.write("one byte shorter.html", kPage.chopped(1));
  t.write("empty.html", {});
  t.write("empty but one expected.html", {});
  t.makeFolder("a folder.html");
  t.write("file as folder", "x");
  QFile::link(t.file("same.html"), t.file("link to the same.html"));
  QFile::link(t.file("one byte differs.html"), t.file("link to another.html"));
  QFile::link(t.file("nowhere.html"), t.file("dangling link.html"));
  QFile::link("/dev/null", t.file("link to null.html"));
  QFile::link("/dev/zero", t.file("link to zero.html"));
  QFile::link("/dev/ptmx", t.file("link to ptmx.html"));
  ::mkfifo(QFile::encodeName(t.file("pipe.html")).constData(), 0600);
  ::mkfifo(QFile::encodeName(t.file("held pipe.html")).constData(), 0600);
  t.write("旅 😀 〜 ü #1.html", kPage);
  t.write("large.html", QByteArray(900 << 10, 'l'));
  t.write("big.html", QByteArray(3 << 20, 'b'));
}

const std::vector<Case> kCases = {
    {"absent.html", kPage, OnDisk::Absent},
    {"same.html", kPage, OnDisk::Same},
    {"one byte differs.html", kPage, OnDisk::Other},
    {"one byte longer.html", kPage, OnDisk::Other},
    {"one byte shorter.html", kPage, OnDisk::Other},
    {"empty.html", {}, OnDisk::Same},
    {"empty but one expected.html", "x", OnDisk::Other},
    {"a folder.html", kPage, OnDisk::Other},
    {"file as folder/page.html", kPage, OnDisk::Other},
    {"link to the same.html", kPage, OnDisk::Same},
    {"link to another.html", kPage, OnDisk::Other},
    {"dangling link.html", kPage, OnDisk::Absent},
    {"link to null.html", {}, OnDisk::Other},
    {"link to zero.html", QByteArray(64, '\0'), OnDisk::Other},
    {"link to ptmx.html", kPage, OnDisk::Other},
    {"pipe.html", kPage, OnDisk::Other},
    {"held pipe.html", kPage, OnDisk::Other},
    {"旅 😀 〜 ü #1.html", kPage, OnDisk::Same},
    {"large.html", QByteArray(900 << 10, 'l'), OnDisk::Same},
    {"large.html", QByteArray(900 << 10, 'l').append('l'), OnDisk::Other},
    {"big.html", QByteArray(3 << 20, 'b'), OnDisk::Same},
    {"big.html", QByteArray(3 << 20, 'b').append('b'), OnDisk::Other},
};

// A named pipe that someone holds open for writing: a read of it would wait for ever.
struct HeldPipe {
  int fd;
  ~HeldPipe() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

TEST(DiskComparison, OneByOneAndManyAtOnceAgreeOnEverythingThatCanStandAtAPath) {
  TempFolder t;
  layOut(t);
  const HeldPipe held{::open(QFile::encodeName(t.file("held pipe.html")).constData(),
                             O_RDWR | O_NONBLOCK | O_CLOEXEC)};
  ASSERT_GE(held.fd, 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compareWithDisk(t.file(QString::fromUtf8(c.name)), c.bytes), c.expected);
  }
  // Three rounds of the table, so that each case meets other neighbours in a batch; and a path
  // with a NUL in it, which is never taken for another.
  std::vector<DiskComparison> files;
  std::vector<OnDisk> expected;
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < kCases.size(); ++i) {
      const Case& c = kCases[(i * (round + 1)) % kCases.size()];
      files.push_back({t.file(QString::fromUtf8(c.name)), c.bytes});
      expected.push_back(c.expected);
    }
  files.push_back({t.file("same.html") + QChar(0) + u'x', kPage});
  expected.push_back(OnDisk::Other);
  if (!comparesInBatches()) std::printf("this system takes no batches: both compare one by one\n");
  for (const bool batched : {true, false}) {
    SCOPED_TRACE(batched ? "many at once" : "one by one");
    for (DiskComparison& f : files) f.found = OnDisk::Absent;
    compareAllWithDisk(files, batched);
    for (size_t i = 0; i < files.size(); ++i)
      EXPECT_EQ(files[i].found, expected[i]) << files[i].path.toStdString();
  }
}

// A ring that fails under way gives no verdict of its own: the files of that batch and of every
// later one are compared one by one, on that thread, and still come out right.
TEST(DiskComparison, ABrokenRingLeavesTheVerdictsToTheFilesOneByOne) {
  if (!comparesInBatches()) GTEST_SKIP() << "this system takes no batches";
  TempFolder t;
  layOut(t);
  std::vector<DiskComparison> files;
  std::vector<OnDisk> expected;
  for (const Case& c : kCases) {
    files.push_back({t.file(QString::fromUtf8(c.name)), c.bytes});
    expected.push_back(c.expected);
  }
  int batchesRefused = 0;
  setFaultHook([&](FileOp op, const QString&) {
    if (op != FileOp::BatchedRead) return false;
    ++batchesRefused;
    return true;
  });
  bool batchedBefore = false, batchedAfter = true;
  // A thread of its own, whose ring is new and is the one that breaks.
  std::thread([&] {
    batchedBefore = comparesInBatches();
    for (int round = 0; round < 2; ++round) {
      for (DiskComparison& f : files) f.found = OnDisk::Absent;
      compareAllWithDisk(files);
      for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].found, expected[i])
            << "round " << round << ": " << files[i].path.toStdString();
    }
    batchedAfter = comparesInBatches();
  }).join();
  setFaultHook({});
  EXPECT_TRUE(batchedBefore);
  EXPECT_EQ(batchesRefused, 1) << "the thread gives its ring up after the first failure";
  EXPECT_FALSE(batchedAfter);
  EXPECT_TRUE(comparesInBatches()) << "other threads keep theirs";
}
