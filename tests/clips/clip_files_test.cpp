// Clips made by the ffmpeg program at test time, taken through the album as a phone's folder
// gives them: what is read of them, the poster, the web copy (checked with ffprobe and exiftool),
// the thumbnails' run over them and its rerun, and the clip's page.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include "clips/clip_facts.h"
#include "clips/clip_web_copy.h"
#include "generate/image_page.h"
#include "generate/list_page.h"
#include "generate/page_context.h"
#include "generate/generate_fixture.h"
#include "platform/path_names.h"
#include "imagelist/admission.h"
#include "imagelist/album_paths.h"
#include "imagelist/picture_probe.h"
#include "settings/template_folder.h"
#include "support/fake_prompt.h"
#include "support/sample_clips.h"
#include "support/temp_folder.h"
#include "tools/thumbnail_maker.h"

using namespace album;
using clips_test::ClipRecipe;

namespace {

struct ClipCase {
  const char* name;  // in images
  ClipRecipe recipe;
  QSize shown;       // as a player shows it
  QSize web;         // the web copy's frames, upright
  bool remuxed;      // the streams kept as they are
  bool place;        // the clip names where it was taken
};

ClipRecipe recipe(QSize size, QString codec, int rotate = 0, QString location = {},
                  bool maker = false, bool blackStart = false) {
  ClipRecipe r;
  r.size = size;
  r.videoCodec = std::move(codec);
  r.rotate = rotate;
  r.location = std::move(location);
  r.makerTags = maker;
  r.blackStart = blackStart;
  r.seconds = blackStart ? 2.5 : 1;
  return r;
}

const QString kX264 = QStringLiteral("libx264");
const QString kX265 = QStringLiteral("libx265");

const ClipCase kCases[] = {
    {"VID_small.mp4", recipe({320, 180}, kX264), {320, 180}, {320, 180}, true, false},
    {"VID_portrait.MOV", recipe({320, 180}, kX264, 90, "+35.6+139.7/", true), {180, 320},
     {320, 180}, true, true},
    {"IMG_hevc.MOV", recipe({480, 272}, kX265, 0, "+35.6+139.7/", true), {480, 272}, {480, 272},
     false, true},
    {"VID_hevc_turned.mov", recipe({320, 176}, kX265, 90), {176, 320}, {176, 320}, false, false},
    {"VID_large.m4v", recipe({2400, 1350}, kX264), {2400, 1350}, {1920, 1080}, false, false},
    {"VID_fade.3gp", recipe({320, 180}, kX264, 0, {}, false, true), {320, 180}, {320, 180}, true,
     false},
};

// The clips are made once for every test here: encoding them is most of the time.
class ClipFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!clips_test::haveTool("ffmpeg") || !clips_test::haveTool("ffprobe") ||
        !clips_test::haveTool("exiftool"))
      return;
    s_made = new TempFolder;
    for (const ClipCase& c : kCases)
      ASSERT_TRUE(clips_test::makeClip(s_made->file(c.name), c.recipe)) << c.name;
  }
  static void TearDownTestSuite() {
    delete s_made;
    s_made = nullptr;
  }
  void SetUp() override {
    if (!s_made) GTEST_SKIP() << "ffmpeg, ffprobe and exiftool are needed";
  }
  static QString made(const char* name) { return s_made->file(QString::fromLatin1(name)); }
  // An album whose images folder holds every clip.
  static void fillAlbum(const TempFolder& album) {
    album.makeFolder(QStringLiteral("html"));
    album.makeFolder(QStringLiteral("images"));
    for (const ClipCase& c : kCases)
      QFile::copy(made(c.name), album.file(QStringLiteral("images/") + c.name));
  }
  static QStringList names() {
    QStringList all;
    for (const ClipCase& c : kCases) all << QString::fromLatin1(c.name);
    return all;
  }

  static inline TempFolder* s_made = nullptr;
};

TEST_F(ClipFiles, FactsAdmissionAndShownSize) {
  for (const ClipCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<ClipFacts> facts = readClipFacts(made(c.name));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->shown, c.shown);
    EXPECT_EQ(clipIsRemuxed(*facts), c.remuxed);
    EXPECT_EQ(clipWebSize(*facts), c.remuxed ? c.shown : c.web);
    EXPECT_EQ(facts->hasPlace, c.place);
    EXPECT_NEAR(facts->seconds, c.recipe.seconds, 0.2);
    // Taken in by its content, and A.D.I. rows it at the size it is shown.
    QFile file(made(c.name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(whyNotAdmitted(file), QString());
    EXPECT_EQ(file.pos(), 0);
    EXPECT_EQ(HeaderPictureProbe().size(made(c.name)), c.shown);
  }
  // Not clips: an MP4 of sound alone, text under a clip's name, a truncated clip.
  TempFolder other;
  ASSERT_FALSE(clips_test::run(QStringLiteral("ffmpeg"),
                               {"-v", "error", "-f", "lavfi", "-i", "sine=duration=1", "-c:a",
                                "aac", other.file("sound.mp4")})
                   .isEmpty());
  other.write("text.mp4", "ftypisom is what this text says, and nothing more\n");
  other.write("cut.mov", s_made->read("VID_small.mp4").left(600));
  for (const char* name : {"sound.mp4", "text.mp4", "cut.mov"}) {
    SCOPED_TRACE(name);
    QFile file(other.file(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(whyNotAdmitted(file).isEmpty());
  }
}

// The thumbnails' run makes each clip's poster, its thumbnails from it and its web copy; what
// it writes plays in every browser and tells nothing of the phone; a second run makes nothing.
TEST_F(ClipFiles, ThumbnailRunMakesPosterThumbnailsAndWebCopy_RerunMakesNothing) {
  TempFolder album;
  fillAlbum(album);
  const std::atomic<bool> cancel{false};
  const ThumbnailJob job(album.file("html"), {}, names());
  // The web copies tell how far they have come between the calls that count finished clips,
  // and what the run has done in all never goes back.
  const int total = int(std::size(kCases));
  QList<int> counted;
  int between = 0;
  double reached = 0;
  const ThumbnailReport first = job.run(
      [&](int done, int all, double underWay) {
        EXPECT_EQ(all, total);
        EXPECT_GE(underWay, 0);
        EXPECT_LE(done + underWay, all + 1e-9);
        EXPECT_GE(done + underWay, reached - 1e-9) << done << " + " << underWay;
        reached = done + underWay;
        if (counted.isEmpty() || counted.last() != done)
          counted << done;
        else
          ++between;
      },
      cancel, 2);
  ASSERT_TRUE(first.complete()) << first.lines().join(u'\n').toStdString();
  EXPECT_EQ(counted.size(), total + 1);
  EXPECT_EQ(counted.last(), total);
  EXPECT_GE(between, total);
  EXPECT_EQ(first.made, int(std::size(kCases)));
  EXPECT_EQ(first.clipsMade, int(std::size(kCases)));

  const AlbumPaths paths = AlbumPaths::ofOutputFolder(album.file("html"));
  QHash<QString, QDateTime> written;
  for (const ClipCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name);
    const QString poster = joinPath(paths.clipsWeb(), clipPosterFileName(name));
    const QString web = joinPath(paths.clipsWeb(), clipWebFileName(name));
    const QString thumbnail = joinPath(paths.thumbnails(), thumbnailFileName(name));
    const QSize shown = c.remuxed ? c.shown : c.web;
    // The poster: upright, the web copy's size, a frame that shows something (the fade's black
    // second is passed over).
    QImageReader posterReader(poster);
    EXPECT_EQ(posterReader.format(), "jpeg");
    const QImage image = posterReader.read();
    EXPECT_EQ(image.size(), shown);
    const QImage grey = image.scaled(8, 8).convertToFormat(QImage::Format_Grayscale8);
    long sum = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) sum += grey.pixelColor(x, y).value();
    EXPECT_GT(sum / 64, 40);
    // The thumbnail under the entry's own name holds JPEG bytes, as does the small one.
    for (const QString& t : {thumbnail, joinPath(paths.smallThumbnails(), thumbnailFileName(name))}) {
      QImageReader reader(t);
      EXPECT_EQ(reader.format(), "jpeg") << t.toStdString();
      EXPECT_EQ(reader.size().width() > reader.size().height(), shown.width() > shown.height());
    }
    // The web copy: H.264 and AAC, index first, upright by its frames (re-encoded) or by the
    // display matrix kept (remuxed), at most 1920 on the longer side.
    const clips_test::Probed p = clips_test::probe(web);
    EXPECT_EQ(p.videoCodec, u"h264");
    EXPECT_EQ(p.audioCodec, u"aac");
    EXPECT_NEAR(p.seconds, c.recipe.seconds, 0.2);
    if (c.remuxed) {
      EXPECT_EQ(p.coded, c.recipe.size);
      EXPECT_EQ(p.rotation != 0, c.recipe.rotate != 0);
    } else {
      EXPECT_EQ(p.coded, c.web);
      EXPECT_EQ(p.rotation, 0);
    }
    const QStringList boxes = clips_test::topLevelBoxes(web);
    ASSERT_TRUE(boxes.contains(u"moov") && boxes.contains(u"mdat")) << boxes.join(' ').toStdString();
    EXPECT_LT(boxes.indexOf(u"moov"), boxes.indexOf(u"mdat"));
    // Nothing of the phone's in what is published.
    static const QRegularExpression secret(
        QStringLiteral("\\]\\s+(Make|Model|[^:]*GPS[^:]*|[^:]*Location[^:]*|[^:]*Serial[^:]*)\\s+:|"
                       "iPhone|SERIAL-0042|139\\.7"));
    for (const QString& file : {web, poster, thumbnail}) {
      const QString tags = clips_test::exifTags(file);
      EXPECT_FALSE(tags.contains(secret)) << file.toStdString() << ":\n" << tags.toStdString();
      // Readable by the web server, as every file the program writes.
      EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::ReadOther) << file.toStdString();
    }
    for (const QString& file : {web, poster, thumbnail}) written[file] = QFileInfo(file).lastModified();
  }
  // No temporary file is left beside the copies.
  for (const QString& name : album.names("clips-web"))
    EXPECT_FALSE(name.contains(u".fern-")) << name.toStdString();

  const ThumbnailReport again = job.run({}, cancel, 2);
  ASSERT_TRUE(again.complete());
  EXPECT_EQ(again.made, 0);
  EXPECT_EQ(again.clipsMade, 0);
  EXPECT_EQ(again.clipsSkipped, int(std::size(kCases)));
  for (auto it = written.cbegin(); it != written.cend(); ++it)
    EXPECT_EQ(QFileInfo(it.key()).lastModified(), it.value()) << it.key().toStdString();
}

// A cancel ends the program's run: the web copy there was stays whole, and nothing else is left.
TEST_F(ClipFiles, CancelledWebCopy_KeepsTheOldOne) {
  TempFolder folder;
  const QString target = folder.write("VID.mp4.mp4", "the copy made before");
  const std::optional<ClipFacts> facts = readClipFacts(made("IMG_hevc.MOV"));
  ASSERT_TRUE(facts);
  const std::atomic<bool> cancel{true};
  const Status status = writeClipWebCopy(made("IMG_hevc.MOV"), *facts, target, &cancel, {});
  EXPECT_EQ(status.kind, StatusKind::Cancelled);
  EXPECT_EQ(folder.read("VID.mp4.mp4"), "the copy made before");
  EXPECT_EQ(folder.names(), QStringList{"VID.mp4.mp4"});
}

// A clip's page: the template that plays clips gets its <video> around the poster, at the web
// copy's size; a template of pictures only shows the poster and links the clip.
TEST_F(ClipFiles, ClipPage_PlaysItOrShowsItsPoster) {
  struct PageCase {
    const char* label;
    QString templ;
    QString expected;
  };
  const PageCase cases[] = {
      {"a template that plays clips",
       "<div>CLIPSTART<img src=\"SCREENSCREEN\" srcset=\"SRCSETSRCSET\" width=\"WIDTHWIDTH\" "
       "height=\"HEIGHTHEIGHT\">CLIPEND</div>ORIGINALLINK|<a href=\"NEXTSCREEN\"></a>\r\n",
       "<div><video id=\"clip\" controls playsinline preload=\"metadata\" "
       "poster=\"../clips-web/VID_portrait.MOV.jpg\" width=\"180\" height=\"320\" "
       "src=\"../clips-web/VID_portrait.MOV.mp4\"><img src=\"../clips-web/VID_portrait.MOV.jpg\" "
       "srcset=\"\" width=\"180\" height=\"320\"></video></div><a class=\"clip\" "
       "href=\"../clips-web/VID_portrait.MOV.mp4\">動画を再生</a>|<a "
       "href=\"../clips-web/VID_small.mp4.jpg\"></a>\r\n"},
      {"a template that predates clips",
       "<img src=\"SCREENSCREEN\" width=\"WIDTHWIDTH\" height=\"HEIGHTHEIGHT\">ORIGINALLINK\r\n",
       "<img src=\"../clips-web/VID_portrait.MOV.jpg\" width=\"180\" height=\"320\"><a "
       "class=\"clip\" href=\"../clips-web/VID_portrait.MOV.mp4\">動画を再生</a>\r\n"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.label);
    GenerateFixture f;
    f.templ("temp-image.html", c.templ);
    f.temp.makeFolder("images");
    QFile::copy(made("VID_portrait.MOV"), f.temp.file("images/VID_portrait.MOV"));
    PageContext context{TemplateSet(templateFolderPath(f.appFolder(), f.settings.TemplatePath)),
                        PageValues::from(f.settings, f.fields)};
    ASSERT_TRUE(
        MakeImage(context, "p.jpg", "VID_small.mp4", "VID_portrait.MOV", 1, 3, f.output(), {}).ok);
    EXPECT_EQ(f.page("VID_portrait.html"), c.expected);
  }
}

// The list marks each clip with its length as its container tells it, whether the run writes the
// list page or the preview's refresh does, and a picture with nothing.
TEST_F(ClipFiles, ListPage_MarksClipsWithTheirLength) {
  GenerateFixture f;
  f.templ("temp-image.html", "");
  f.templ("temp-index.html", "");
  f.listPieces("", "(", "{CLIPMARK}", ")", "[S]", "");
  f.settings.ThumbnailCount = 3;
  f.temp.makeFolder("images");
  const char* clips[] = {"VID_small.mp4", "IMG_hevc.MOV"};
  for (const char* name : clips)
    ASSERT_TRUE(QFile::copy(made(name), f.temp.file(QStringLiteral("images/") + name)));
  f.entries({"VID_small.mp4", "p.jpg", "IMG_hevc.MOV"});
  const QString mark =
      "<span class=\"clip-mark\" role=\"img\" aria-label=\"動画 0:01\">&#9654; 0:01</span>";
  const QString expected = "({" + mark + "}{}{" + mark + "})";
  FakePrompt prompt{true};
  ScriptedClock clock({"10:00:00", "10:00:01"});
  runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt, clock, nullptr, "t");
  EXPECT_EQ(f.page("hd-list.html"), expected);
  ASSERT_TRUE(QFile::remove(f.output() + "/hd-list.html"));
  ASSERT_TRUE(MakeList(f.appFolder(), f.settings, f.fields, f.list).ok);
  EXPECT_EQ(f.page("hd-list.html"), expected);
}

}  // namespace
