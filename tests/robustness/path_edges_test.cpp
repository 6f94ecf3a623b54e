// Paths at the edges of what the file system takes: names up to the longest a folder holds,
// headers too long to make a file name, and paths with a NUL, which the system would cut short
// at the NUL and so take for another path.
#include <gtest/gtest.h>

#include <climits>

#include "generate/generation_run.h"
#include "imagelist/list_procedures.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "tools/image_tidy.h"

using namespace album;

namespace {

// A name of `bytes` bytes in the file system's encoding: ASCII, or three-byte "あ" and ASCII.
QString nameOfBytes(int bytes, bool japanese, const QString& ending = {}) {
  QString name;
  int left = bytes - int(QFile::encodeName(ending).size());
  if (japanese)
    for (; left >= 3 && left % 3 != 0; --left) name += u'a';
  while (left > 0) {
    if (japanese && left >= 3) {
      name += QChar(0x3042);
      left -= 3;
    } else {
      name += u'b';
      --left;
    }
  }
  return name + ending;
}

TEST(PathEdges, EveryNameAFolderHoldsIsWrittenWholeWithoutLeftovers) {
  TempFolder t;
  for (bool japanese : {false, true}) {
    for (int bytes : {NAME_MAX - 13, NAME_MAX - 12, NAME_MAX - 11, NAME_MAX - 1, NAME_MAX}) {
      const QString name = nameOfBytes(bytes, japanese, QStringLiteral(".html"));
      ASSERT_EQ(QFile::encodeName(name).size(), bytes);
      const QString path = t.file(name);
      SCOPED_TRACE(std::to_string(bytes) + (japanese ? " bytes, Japanese" : " bytes"));
      const Status first = writeFileAtomic(path, "first");
      EXPECT_TRUE(first.ok) << first.message().toStdString();
      // Replacing goes through the same temporary file.
      const Status second = writeFileAtomic(path, "second");
      EXPECT_TRUE(second.ok) << second.message().toStdString();
      EXPECT_EQ(t.read(name), "second");
      EXPECT_EQ(t.names(), QStringList{name});
      QFile::remove(path);
    }
  }
  // One byte more is no name: refused with the reason, nothing left behind.
  const QString tooLong = nameOfBytes(NAME_MAX + 1, false);
  const Status refused = writeFileAtomic(t.file(tooLong), "x");
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.reason.isEmpty());
  EXPECT_TRUE(t.names().isEmpty());
}

TEST(PathEdges, APathWithANulNamesNothing) {
  TempFolder t;
  t.write(QStringLiteral("album/keep.txt"), "keep");
  t.makeFolder(QStringLiteral("album/images"));
  const QString album = t.file(QStringLiteral("album"));
  const QString keep = t.file(QStringLiteral("album/keep.txt"));
  const QString nul = QString(QChar(0));

  // The part before the NUL exists; the path with it does not.
  EXPECT_FALSE(FolderExists(album + nul + QStringLiteral("/x")));
  EXPECT_FALSE(FileExists(keep + nul + QStringLiteral("/x")));
  EXPECT_EQ(FileSize(keep + nul), -1);

  struct {
    const char* name;
    Status status;
  } const refused[] = {
      {"CreateFolder", CreateFolder(album + nul + QStringLiteral("/new"))},
      {"MoveFile into", MoveFile(keep, album + nul + QStringLiteral("/../moved.txt"))},
      {"MoveFile from",
       MoveFile(keep + nul + QStringLiteral("x"), album + QStringLiteral("/moved.txt"))},
      {"DeleteFile", DeleteFile(keep + nul + QStringLiteral("/x"), true)},
      {"writeFileAtomic", writeFileAtomic(album + nul + QStringLiteral("XXXXXX/p.html"), "page")},
  };
  for (const auto& r : refused) EXPECT_FALSE(r.status.ok) << r.name;

  EXPECT_EQ(t.read(QStringLiteral("album/keep.txt")), "keep");
  EXPECT_EQ(t.names(QStringLiteral("album")), (QStringList{"images", "keep.txt"}));
  EXPECT_TRUE(t.names(QStringLiteral("album/images")).isEmpty());
}

TEST(PathEdges, TidyUpOfAnOutputFolderWithANulMovesNothing) {
  TempFolder t;
  t.write(QStringLiteral("album/images/a.jpg"), "a");
  t.write(QStringLiteral("album/images/unused.jpg"), "u");
  ImageList list;
  list.assign({QStringLiteral("a.jpg")});
  FakePrompt prompt;
  // "album\0/html" would be "album" to the system, whose parent holds "images".
  const ImageTidyReport report = tidyImages(
      list, t.file(QStringLiteral("album")) + QChar(0) + QStringLiteral("/html"), prompt);
  EXPECT_FALSE(report.ran);
  EXPECT_EQ(t.names(QStringLiteral("album")), QStringList{"images"});
  EXPECT_EQ(t.names(QStringLiteral("album/images")), (QStringList{"a.jpg", "unused.jpg"}));
}

class FixedClock : public Clock {
 public:
  QString timeOfDay() override { return QStringLiteral("10:00:00"); }
};

TEST(PathEdges, AHeaderTooLongForAFileNameIsRefusedBeforeAnyPage) {
  struct {
    int bytes;  // of header + "-index.html"
    bool japanese;
    bool refused;
  } const cases[] = {
      {NAME_MAX, false, false},   {NAME_MAX + 1, false, true}, {NAME_MAX - 1, true, false},
      {NAME_MAX + 2, true, true}, {100 * 1024, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + (c.japanese ? " bytes, Japanese" : " bytes"));
    TempFolder t;
    for (const char* name : {"temp-image.html", "temp-index.html", "temp-listheader.html",
                             "temp-listparts1.html", "temp-listparts2.html", "temp-listparts3.html",
                             "temp-listspacer.html", "temp-listfooter.html"})
      t.write(QStringLiteral("app/tt/") + QLatin1String(name), "HDHDHD IIIIII");
    t.makeFolder(QStringLiteral("html"));
    Settings settings = Settings::defaults();
    settings.TemplatePath = QStringLiteral("tt");
    FormFields fields;
    fields.outputFolder = t.file(QStringLiteral("html"));
    fields.header = nameOfBytes(c.bytes, c.japanese, QStringLiteral("-index.html"));
    fields.header.chop(11);
    ImageList list;
    // An image whose page name is as long as a name can be is written like any other.
    const QString longImage = nameOfBytes(NAME_MAX, c.japanese, QStringLiteral(".html"));
    list.assign({longImage.chopped(5) + QStringLiteral(".jpg"), QStringLiteral("b.jpg")});
    GetFilelist(list);
    FakePrompt prompt{true};
    FixedClock clock;
    const RunReport report = runGeneration(t.file(QStringLiteral("app")) + u'/', settings, fields,
                                           list, prompt, clock, {}, QString());
    if (c.refused) {
      EXPECT_EQ(report.stoppedAt, RunReport::Stop::HeaderTooLong);
      EXPECT_EQ(prompt.messages, QStringList{kHeaderTooLongMessage});
      EXPECT_TRUE(t.names(QStringLiteral("html")).isEmpty());
    } else {
      EXPECT_TRUE(report.complete()) << failureMessage(report).toStdString();
      EXPECT_EQ(t.names(QStringLiteral("html")).size(), 5);  // two images, index, list, project
      EXPECT_TRUE(t.names(QStringLiteral("html")).contains(longImage));
    }
  }
}

}  // namespace
