// A copy into the album is one whole version of its source, and what killed copies leave behind
// is removed by the next run, and nothing else is.
#include "platform/file_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/temporary_file.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

QByteArray version(char fill) { return QByteArray(3 * 1024 * 1024 + 5, fill); }

// Writes bytes over the file from its start, in place, as a program saving it anew does.
void rewrite(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// The source is rewritten before the second chunk of the first copies: the copy so far holds
// the old bytes, the rest would be the new ones.
TEST(CopyToFreeName, SourceRewrittenMidCopyIsCopiedAgainOrReported) {
  const struct {
    const char* title;
    int rewrites;  // attempts whose second chunk finds the source rewritten
    CopyResult::Outcome outcome;
  } cases[] = {
      {"rewritten once: the next copy is the new version, whole", 1, CopyResult::Copied},
      {"rewritten in every attempt: reported, nothing left", kCopyAttempts, CopyResult::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder t;
    const QString source = t.write("camera/big.jpg", version('a'));
    const QString target = t.file("images/big.jpg");
    t.makeFolder("images");
    int chunk = 0, rewrites = 0;
    QByteArray now = version('a');
    const ScopedFaultHook hook([&](FileOp op, const QString& path) {
      if (op != FileOp::Write || path != target) return false;
      // Each attempt starts over at its first chunk; 4 chunks an attempt.
      if (++chunk % 4 == 2 && rewrites < c.rewrites) {
        ++rewrites;
        now = version(now[0] == 'a' ? 'b' : 'a');
        rewrite(source, now);
      }
      return false;
    });
    const std::atomic<bool> cancel{false};
    const CopyResult r = copyToFreeName(source, target, cancel);
    EXPECT_EQ(r.outcome, c.outcome) << r.error.message().toStdString();
    if (c.outcome == CopyResult::Copied) {
      EXPECT_TRUE(t.read("images/big.jpg") == now);
      EXPECT_EQ(t.names("images"), QStringList{"big.jpg"});
    } else {
      EXPECT_EQ(r.error.path, source);
      EXPECT_EQ(t.names("images"), QStringList{});
    }
  }
}

// The check sees the content, the source's before anything is written and the copy's before it
// is named; a link is followed to what it names.
TEST(CopyToFreeName, ContentCheckDecidesWhatIsCopied) {
  TempFolder t;
  t.makeFolder("images");
  t.write("camera/picture.jpg", "PICTURE and more");
  t.write("camera/text.jpg", "root:x:0:0");
  ASSERT_EQ(::symlink(QFile::encodeName(t.file("camera/text.jpg")).constData(),
                      QFile::encodeName(t.file("camera/link-text.jpg")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(t.file("camera/picture.jpg")).constData(),
                      QFile::encodeName(t.file("camera/link-picture.jpg")).constData()), 0);
  const ContentCheck check = [](QIODevice& content) {
    return content.peek(7) == "PICTURE" ? QString() : QStringLiteral("no picture");
  };
  const std::atomic<bool> cancel{false};
  for (const char* name : {"picture.jpg", "text.jpg", "link-text.jpg", "link-picture.jpg"}) {
    SCOPED_TRACE(name);
    const QString target = t.file(QStringLiteral("images/") + QLatin1String(name));
    const CopyResult r =
        copyToFreeName(t.file(QStringLiteral("camera/") + QLatin1String(name)), target, cancel, check);
    const bool picture = QByteArray(name).contains("picture");
    EXPECT_EQ(r.outcome, picture ? CopyResult::Copied : CopyResult::Failed);
    EXPECT_EQ(r.error.reason, picture ? QString() : QStringLiteral("no picture"));
    QFileInfo copied(target);
    EXPECT_EQ(copied.exists(), picture);
    EXPECT_FALSE(copied.isSymLink());
  }
  EXPECT_EQ(t.names("images"), (QStringList{"link-picture.jpg", "picture.jpg"}));
}

// Only the program's own temporary files, only plain files, only those no run holds: the
// leftovers of a killed copy go, a copy under way (its descriptor open) and everything else stay.
TEST(RemoveStaleTemporaryFiles, RemovesOnlyLeftoversOfEndedRuns) {
  TempFolder t;
  t.makeFolder("images");
  const QStringList plain = {"DSC0001.JPG.fern-a1B2c3", ".fern-ZZZZZZ", "旅.jpg.fern-000000"};
  const QStringList others = {"DSC0002.JPG",         "x.fern-abc",       "x.fern-ABCDEF.jpg",
                              "x.fern-AB_DEF",       "x.FERN-ABCDEF",    "x.fern-ABCDEFG",
                              "fern-ABCDEF"};
  for (const QString& name : plain + others) t.write("images/" + name, "bytes");
  t.makeFolder("images/dir.fern-ABCDEF");
  ASSERT_EQ(::symlink("DSC0002.JPG", QFile::encodeName(t.file("images/link.fern-ABCDEF")).constData()), 0);
  // A run under way: its temporary file, made as every one is, still open.
  QByteArray underWay = temporaryTemplate(QFile::encodeName(t.file("images/busy.jpg")));
  Status error;
  const int busy = createTemporaryFile(t.file("images/busy.jpg"), underWay, &error);
  ASSERT_GE(busy, 0);
  // One that a run made and closed: its lock went with its descriptor, as with a kill.
  QByteArray ended = temporaryTemplate(QFile::encodeName(t.file("images/ended.jpg")));
  ::close(createTemporaryFile(t.file("images/ended.jpg"), ended, &error));
  const QString endedName = QFile::decodeName(ended).section(u'/', -1);

  // A leftover that has just been made may be a run's that has not taken its lock yet.
  EXPECT_EQ(removeStaleTemporaryFiles(t.file("images")), QStringList{});
  QStringList gone = plain;
  gone << endedName;
  gone.sort();
  EXPECT_EQ(removeStaleTemporaryFiles(t.file("images"), 0), gone);
  QStringList kept = others;
  kept << "dir.fern-ABCDEF" << "link.fern-ABCDEF"
       << QFile::decodeName(underWay).section(u'/', -1);
  kept.sort();
  EXPECT_EQ(t.names("images"), kept);
  ::close(busy);
}

}  // namespace
