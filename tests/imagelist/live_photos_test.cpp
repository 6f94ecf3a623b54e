// Live Photos brought in from a phone's folder: a still and the clip of its base name become one
// entry, the still, with the clip kept beside it in images; what the images folder then says of
// the pair; and the warning for entries whose pages would share a name. Real HEIC, JPEG and MOV
// files, made at test time.
#include "imagelist/live_photos.h"

#include <gtest/gtest.h>

#include <atomic>

#include "imagelist/picture_import.h"
#include "imagelist/shared_pages.h"
#include "platform/path_names.h"
#include "support/fake_prompt.h"
#include "support/live_photo_files.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

using live_photo_files::bytes;

class LivePhotoImport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (live_photo_files::files().isEmpty())
      GTEST_SKIP() << "ffmpeg and libheif's encoder are needed";
  }
};

struct Placed {
  const char* name;
  const char* kind;
};

TEST_F(LivePhotoImport, PairsBroughtInTogether_BecomeTheStill) {
  const struct {
    const char* title;
    std::vector<Placed> present;  // in images before, and on the list where listed is set
    QStringList listed;           // the list's entries before
    std::vector<Placed> sources;  // brought in together, in this order
    std::vector<bool> answers;    // to the namesake questions
    QStringList names;            // for the list
    QStringList liveClips;        // kept beside their stills
    const char* still;            // what the images folder says of this still afterwards
    const char* clip;
    int warnings;                 // entries whose pages share a name, said after the import
  } cases[] = {
      {"HEIC with MOV", {}, {}, {{"IMG_0200.HEIC", "heic"}, {"IMG_0200.MOV", "mov"}}, {},
       {"IMG_0200.HEIC"}, {"IMG_0200.MOV"}, "IMG_0200.HEIC", "IMG_0200.MOV", 0},
      {"JPG with mov, the clip given first", {}, {},
       {{"IMG_0300.mov", "mov"}, {"IMG_0300.JPG", "jpg"}}, {}, {"IMG_0300.JPG"},
       {"IMG_0300.mov"}, "IMG_0300.JPG", "IMG_0300.mov", 0},
      {"a still alone", {}, {}, {{"IMG_0301.jpg", "jpg"}}, {}, {"IMG_0301.jpg"}, {},
       "IMG_0301.jpg", "", 0},
      {"a clip alone", {}, {}, {{"VID_0302.MOV", "mov"}}, {}, {"VID_0302.MOV"}, {}, "", "", 0},
      {"a clip whose still came in another run: an entry, and said to share its page",
       {{"IMG_0400.HEIC", "heic"}}, {"IMG_0400.HEIC"}, {{"IMG_0400.MOV", "mov"}}, {},
       {"IMG_0400.MOV"}, {}, "IMG_0400.HEIC", "", 1},
      {"names that differ only in case", {}, {},
       {{"IMG_0500.heic", "heic"}, {"img_0500.MOV", "mov"}}, {}, {"IMG_0500.heic"},
       {"img_0500.MOV"}, "IMG_0500.heic", "img_0500.MOV", 0},
      {"a namesake still: its clip follows the still's new name",
       {{"IMG_0600.HEIC", "heic2"}, {"IMG_0600.MOV", "mov2"}}, {"IMG_0600.HEIC"},
       {{"IMG_0600.HEIC", "heic"}, {"IMG_0600.MOV", "mov"}}, {true}, {"IMG_0600 (2).HEIC"},
       {"IMG_0600 (2).MOV"}, "IMG_0600 (2).HEIC", "IMG_0600 (2).MOV", 0},
      {"a still left out: its clip comes in as an entry", {{"IMG_0800.HEIC", "heic2"}},
       {"IMG_0800.HEIC"}, {{"IMG_0800.HEIC", "heic"}, {"IMG_0800.MOV", "mov"}}, {false},
       {"IMG_0800.MOV"}, {}, "IMG_0800.HEIC", "", 1},
      {"two clips of one still: the first joins it, the other is an entry", {}, {},
       {{"IMG_0700.HEIC", "heic"}, {"IMG_0700.MOV", "mov"}, {"IMG_0700.mp4", "mov2"}}, {},
       {"IMG_0700.HEIC", "IMG_0700.mp4"}, {"IMG_0700.MOV"}, "IMG_0700.HEIC", "IMG_0700.MOV", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder t;
    t.makeFolder(QStringLiteral("album/html"));
    t.makeFolder(QStringLiteral("album/images"));
    for (const Placed& p : c.present)
      t.write(QStringLiteral("album/images/") + p.name, bytes(p.kind));
    QStringList sources;
    for (const Placed& p : c.sources)
      sources << t.write(QStringLiteral("camera/") + p.name, bytes(p.kind));
    FakePrompt prompt;
    for (const bool a : c.answers) prompt.answer(a);
    const std::atomic<bool> cancel{false};
    const ImportReport report =
        PictureImport(AlbumPaths::ofOutputFolder(t.file(QStringLiteral("album/html"))), sources)
            .run(prompt, {}, cancel);
    EXPECT_EQ(report.failures.size(), 0);
    EXPECT_EQ(report.names, c.names);
    EXPECT_EQ(report.liveClips, c.liveClips);
    EXPECT_EQ(prompt.questions.size(), qsizetype(c.answers.size())) << "one question per pair";
    // Each clip kept aside is the one brought in (every row's is a "mov"), and nothing that
    // was there before changed.
    for (const QString& clip : c.liveClips)
      EXPECT_EQ(t.read(QStringLiteral("album/images/") + clip), bytes("mov")) << clip.toStdString();
    for (const Placed& p : c.present)
      EXPECT_EQ(t.read(QStringLiteral("album/images/") + p.name), bytes(p.kind)) << p.name;
    const QStringList listed = c.listed + c.names;
    const LivePhotos live =
        LivePhotos::inFolder(t.file(QStringLiteral("album/images")), listed);
    if (*c.still) {
      EXPECT_EQ(live.clipOf(QString::fromLatin1(c.still)), QString::fromLatin1(c.clip));
    }
    const QStringList warnings = sharedPageWarnings(listed, c.names);
    EXPECT_EQ(warnings.size(), c.warnings) << warnings.join(u'\n').toStdString();
    for (const QString& warning : warnings) {
      const SharedPage shared = sharedPages(listed).first();
      for (const QString& entry : shared.entries)
        EXPECT_TRUE(warning.contains(entry)) << warning.toStdString();
      EXPECT_TRUE(warning.contains(shared.pages.first())) << warning.toStdString();
    }
  }
}

}  // namespace

TEST(SharedPages, EntriesWhosePagesShareAName) {
  const struct {
    QStringList names;
    QStringList groups;  // "entries>pages" of each group, "|" between names
  } cases[] = {
      {{"IMG_0200.HEIC", "IMG_0200.MOV"}, {"IMG_0200.HEIC|IMG_0200.MOV>IMG_0200.html"}},
      // A file system that ignores case takes the two pages for one.
      {{"a.jpg", "b.jpg", "A.png"}, {"a.jpg|A.png>a.html|A.html"}},
      // One picture listed twice, special entries, different pages: nothing to say.
      {{"a.jpg", "a.jpg", "dummy---dummy", "spacer.gif", "b.jpg", "a.b.jpg"}, {}},
      {{"x.jpg", "x.png", "x.gif", "y.jpg", "Y.jpg"},
       {"x.jpg|x.png|x.gif>x.html", "y.jpg|Y.jpg>y.html|Y.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.join(u' ').toStdString());
    QStringList groups;
    for (const SharedPage& s : sharedPages(c.names))
      groups << s.entries.join(u'|') + u'>' + s.pages.join(u'|');
    EXPECT_EQ(groups, c.groups);
  }
  // Only what was just added is warned of, and the note after a run names the page kept.
  const QStringList listed = {"IMG_1.HEIC", "IMG_1.MOV", "IMG_2.JPG", "IMG_2.mov"};
  const QStringList warnings = sharedPageWarnings(listed, {"IMG_2.mov"});
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].startsWith(u"「IMG_2.JPG」と「IMG_2.mov」のページはどちらも IMG_2.html です"))
      << warnings[0].toStdString();
  EXPECT_EQ(sharedPageNote(sharedPages(listed).first(), "IMG_1.MOV"),
            u"「IMG_1.HEIC」と「IMG_1.MOV」のページはどちらも IMG_1.html です。残ったのは最後に書いた"
            u"「IMG_1.MOV」のページで、「IMG_1.HEIC」のページは上書きされました");
}
