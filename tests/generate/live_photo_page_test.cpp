// A Live Photo's still in the album: the thumbnails' run makes its clip's web copy, its page with
// the default template plays the clip on a press, publishing sends the web copy, the tidy-up
// keeps the clip, and entries whose pages would share a name are named by --add, by the run and
// by --generate.
#include <gtest/gtest.h>

#include <QFile>

#include "generate/generate_fixture.h"
#include "publish/publish_set.h"
#include "support/fake_prompt.h"
#include "support/live_photo_files.h"
#include "support/qt_printers.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "tools/image_tidy.h"
#include "tools/thumbnail_maker.h"

using namespace album;
using live_photo_files::bytes;

namespace {

class LivePhotoPage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (live_photo_files::files().isEmpty())
      GTEST_SKIP() << "ffmpeg and libheif's encoder are needed";
  }
};

RunReport generate(GenerateFixture& f, FakePrompt& prompt) {
  ScriptedClock clock({"10:00:00", "10:00:01"});
  return runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt, clock, nullptr, "t");
}

TEST_F(LivePhotoPage, StillPlaysItsClip_TheClipListedToo_SharesItsPageAndIsNamed) {
  GenerateFixture f;
  f.temp.copyFiles(QStringLiteral(FERN_SOURCE_DATA_DIR "/tt1-デフォルト"), QStringLiteral("tt"));
  f.temp.write("images/IMG_0200.HEIC", bytes("heic"));
  f.temp.write("images/IMG_0200.MOV", bytes("mov"));
  f.temp.write("images/IMG_0201.JPG", bytes("jpg"));
  f.entries({"IMG_0200.HEIC", "IMG_0201.JPG"});

  // The thumbnails' run makes the web copy of the clip no entry names; a rerun makes nothing.
  const std::atomic<bool> cancel{false};
  const ThumbnailJob job(f.output(), f.temp.file("tt"), {"IMG_0200.HEIC", "IMG_0201.JPG"});
  const ThumbnailReport made = job.run({}, cancel, 2);
  ASSERT_TRUE(made.complete()) << made.lines().join(u'\n').toStdString();
  EXPECT_EQ(made.clipsMade, 1);
  EXPECT_TRUE(QFile::exists(f.temp.file("clips-web/IMG_0200.MOV.mp4")));
  EXPECT_EQ(f.temp.names("clips-web"), QStringList{"IMG_0200.MOV.mp4"})
      << "no poster: the still is";
  const ThumbnailReport again = job.run({}, cancel, 2);
  EXPECT_EQ(again.clipsMade, 0);
  EXPECT_EQ(again.clipsSkipped, 1);

  FakePrompt prompt;
  const RunReport report = generate(f, prompt);
  ASSERT_TRUE(report.complete()) << failureMessage(report).toStdString();
  EXPECT_EQ(report.notes, QStringList());
  EXPECT_EQ(f.outputNames(),
            (QStringList{"IMG_0200.html", "IMG_0201.html", "hd-index.html", "hd-list.html"}));
  // The still's page, byte for byte: the shipped template with each token's value.
  QString expected = decodeCp932(f.temp.read("tt/temp-image.html"));
  const std::pair<const char*, const char*> values[] = {
      {"CLIPSTART", ""},
      {"CLIPEND", ""},
      {"LIVESTART", "<div class=\"live\">"},
      {"LIVEEND",
       "<video class=\"live\" src=\"../clips-web/IMG_0200.MOV.mp4\" "
       "poster=\"../screen-1280/IMG_0200.HEIC.jpg\" width=\"64\" height=\"48\" playsinline "
       "preload=\"none\" hidden></video><button type=\"button\" class=\"live-mark\" "
       "title=\"長押しで動画を再生\">LIVE</button></div>"},
      {"SCREENSCREEN", "../screen-1280/IMG_0200.HEIC.jpg"},
      {"SRCSETSRCSET", "../screen-1280/IMG_0200.HEIC.jpg 64w"},
      {"AVIFSRCSET", ""},
      {"WIDTHWIDTH", "64"},
      {"HEIGHTHEIGHT", "48"},
      {"PREVSCREEN", "../screen-1280/IMG_0201.JPG"},
      {"NEXTSCREEN", "../screen-1280/IMG_0201.JPG"},
      {"ORIGINALLINK", "<a class=\"original\" href=\"../images/IMG_0200.HEIC\">元の写真</a>"},
      {"TAKENTAKEN", ""},
      {"FACTSFACTS", ""},
      {"SHARESHARE", ""},  // no public address
      {"PPPPPP", "IMG_0201"},
      {"NNNNNN", "IMG_0201"},
      {"PGPGPG", "1/2"},
      {"COMMENTCOMMENT", ""},
      {"BGCBGC", "#bbbbbb"},
      {"TCTCTC", "#cccccc"},
      {"HDHDHD", "hd"},
      {"RETURNRETURN", "back.html"},
      {"ALTALT", ""},
  };
  for (const auto& [token, value] : values) {
    ASSERT_TRUE(expected.contains(QString::fromUtf8(token))) << token;
    expected.replace(QString::fromUtf8(token), QString::fromUtf8(value));
  }
  EXPECT_EQ(f.pageBytes("IMG_0200.html"), encodeCp932(expected).bytes);
  // The other picture's page has no clip to play.
  EXPECT_FALSE(f.page("IMG_0201.html").contains("class=\"live"));

  // Published: the web copy the page plays, never the phone's own clip; every link resolves
  // (the fixture's return address made a page).
  f.temp.write("html/back.html", "<p>back</p>");
  const PublishSet published = collectPublishSet(f.output());
  for (const Status& broken : published.brokenLinks)
    ADD_FAILURE() << broken.message().toStdString();
  QStringList sent;
  for (const PublishFile& file : published.files) sent << file.relative;
  EXPECT_TRUE(sent.contains("clips-web/IMG_0200.MOV.mp4")) << sent.join(u' ').toStdString();
  EXPECT_FALSE(sent.contains("images/IMG_0200.MOV")) << sent.join(u' ').toStdString();

  // The tidy-up keeps the clip no entry names, and its web copy.
  tidyImages(f.list, f.output(), prompt);
  EXPECT_EQ(f.temp.names("images"), (QStringList{"IMG_0200.HEIC", "IMG_0200.MOV", "IMG_0201.JPG"}));
  EXPECT_EQ(f.temp.names("clips-web"), QStringList{"IMG_0200.MOV.mp4"});

  // Listed itself, the clip is an entry of its own: its page is IMG_0200.html too. The run
  // writes both in its order and names them, with the page that remained (the clip's, written
  // last); the still plays nothing now.
  f.entries({"IMG_0200.HEIC", "IMG_0201.JPG", "IMG_0200.MOV"});
  const RunReport shared = generate(f, prompt);
  ASSERT_TRUE(shared.complete()) << failureMessage(shared).toStdString();
  EXPECT_EQ(shared.notes,
            QStringList{u"「IMG_0200.HEIC」と「IMG_0200.MOV」のページはどちらも IMG_0200.html "
                        u"です。残ったのは最後に書いた「IMG_0200.MOV」のページで、「IMG_0200.HEIC」"
                        u"のページは上書きされました"_qs});
  EXPECT_TRUE(f.page("IMG_0200.html").contains("<video id=\"clip\""));
  EXPECT_FALSE(f.page("IMG_0200.html").contains("class=\"live\""));
}

// The same from the command line: --add brings a pair in as one entry and names a clip whose
// still came in before, --generate names the two again.
TEST_F(LivePhotoPage, AddAndGenerate_NameEntriesSharingAPage) {
  if (!haveProgram()) GTEST_SKIP() << "the program is not built: " << FERN_BINARY;
  TempFolder t;
  t.copyFiles(QStringLiteral(FERN_SOURCE_DATA_DIR "/tt1-デフォルト"),
              QStringLiteral("tt1-デフォルト"));
  SettingsText settings;
  settings.filePath = "album/html";
  settings.header = "trip";
  settings.entries = {"IMG_0400.HEIC"};
  t.write("album/html/trip.frn", settings.bytes());
  t.write("album/images/IMG_0400.HEIC", bytes("heic2"));
  const QStringList files = {t.write("camera/IMG_0200.HEIC", bytes("heic")),
                             t.write("camera/IMG_0200.MOV", bytes("mov")),
                             t.write("camera/IMG_0400.MOV", bytes("mov2"))};
  const ProgramOutcome added =
      runProgram(t.path(), QStringList{"--add", "album/html/trip.frn"} + files);
  EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
  EXPECT_TRUE(added.out.contains(u"Live Photo の動画 1 件")) << added.out.toStdString();
  EXPECT_EQ(t.names("album/images"),
            (QStringList{"IMG_0200.HEIC", "IMG_0200.MOV", "IMG_0400.HEIC", "IMG_0400.MOV"}));
  const QString warning =
      u"「IMG_0400.HEIC」と「IMG_0400.MOV」のページはどちらも IMG_0400.html です"_qs;
  EXPECT_TRUE(added.err.contains(warning)) << added.err.toStdString();
  EXPECT_FALSE(added.err.contains(u"IMG_0200")) << added.err.toStdString();
  const QString project = decodeCp932(t.read("album/html/trip.frn"));
  EXPECT_TRUE(project.contains(u"\r\nIMG_0200.HEIC\r\n")) << project.toStdString();
  EXPECT_FALSE(project.contains(u"IMG_0200.MOV")) << project.toStdString();

  const ProgramOutcome generated = runProgram(t.path(), {"--generate", "album/html/trip.frn"});
  EXPECT_EQ(generated.exitCode, 0) << generated.err.toStdString();
  EXPECT_TRUE(
      generated.err.contains(u"「IMG_0400.HEIC」と「IMG_0400.MOV」のページはどちらも "
                             u"IMG_0400.html です。残ったのは"))
      << generated.err.toStdString();
  EXPECT_TRUE(QFile::exists(t.file("album/html/IMG_0200.html")));
}

}  // namespace
