// The tokens of the image page that speak of its picture: its screen-size copies, their widths,
// the neighbours' copies, the link to the original and what the header says. A template
// without them is covered by the image page's own tests, which must keep their bytes.
#include "generate/picture_tokens.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>

#include "generate/image_page.h"
#include "generate/page_context.h"
#include "generate_fixture.h"
#include "platform/path_names.h"
#include "settings/template_folder.h"
#include "support/exif_jpeg.h"
#include "support/fake_prompt.h"
#include "support/phone_pictures.h"

using namespace album;

namespace {

// T= and C= label the date and the camera, and the bars mark where each value ends, so a token
// that yields nothing shows as an empty slot instead of vanishing from the comparison.
// SRCSETSRCSET and the two sizes stand in quoted attributes for the same reason.
const QString kTemplate =
    "<img src=\"SCREENSCREEN\" srcset=\"SRCSETSRCSET\" width=\"WIDTHWIDTH\" "
    "height=\"HEIGHTHEIGHT\">ORIGINALLINK|T=TAKENTAKEN|C=CAMERACAMERA|"
    "<a href=\"PREVSCREEN\"></a><a href=\"NEXTSCREEN\"></a>\r\n";

// size is that of the stored pixels, before any turning. With orientation 6 a picture stored as
// 3000 by 2000 is shown as 2000 by 3000, which is what the expected widths and heights count with.
// Orientation 0 returns the JPEG as encoded, without an orientation added.
QByteArray jpegOf(QSize size, int orientation = 0) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::gray);
  const QByteArray jpeg = exif_jpeg::encodeJpeg(image);
  return orientation ? exif_jpeg::withExifOrientation(jpeg, orientation) : jpeg;
}

// The unencoded picture, for the cases that need it as HEIC, TIFF or PNG instead of JPEG.
QImage grey(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::gray);
  return image;
}

struct TokenCase {
  const char* label;
  QString picture;
  QByteArray bytes;  // empty: no such file
  QStringList exiftool;  // tags written into the picture first
  bool linkOriginals;
  QStringList copies;  // the screen-size copies on disk, beside "images"
  QString expected;
};

// Both sizes for the picture and for its two neighbours, as paths from the fixture's temporary
// folder. With both sizes there, a neighbour's link takes the 1280 one.
const QStringList kAllCopies = {"screen-1280/IMG_1.jpg", "screen-2560/IMG_1.jpg",
                                "screen-1280/p.jpg",     "screen-2560/p.jpg",
                                "screen-1280/n.jpg",     "screen-2560/n.jpg"};

}  // namespace

// Each case lays out a folder, makes one image page straight through MakeImage, without a whole
// run, and compares the page byte for byte. An address, a width or an escape that changes anywhere
// in the template therefore fails the case.
TEST(PictureTokens, ImagePageValues) {
  // The longer side is fitted to 1280 or 2560 and the other is rounded: 3000 by 2000 gives 1280 by
  // 853 (853.3) and 2560 by 1707 (1706.7). Turned upright, the same picture has widths 853 and
  // 1707, since a srcset counts widths only. Nothing is enlarged: the 1600 wide HEIC has a second
  // copy of 1600w, and the 800 wide picture would have 800w twice, so it is listed once. The date
  // loses its seconds.
  const TokenCase cases[] = {
      {"landscape camera picture: two copies, the date and the camera", "IMG_1.jpg",
       jpegOf({3000, 2000}), {"-DateTimeOriginal=2024:05:03 14:22:10", "-Model=FERN-1"}, true, kAllCopies,
       "<img src=\"../screen-1280/IMG_1.jpg\" srcset=\"../screen-1280/IMG_1.jpg 1280w, "
       "../screen-2560/IMG_1.jpg 2560w\" width=\"1280\" height=\"853\"><a class=\"original\" "
       "href=\"../images/IMG_1.jpg\">元の写真</a>|T=2024/05/03 14:22|C=FERN-1|"
       "<a href=\"../screen-1280/p.jpg\"></a><a href=\"../screen-1280/n.jpg\"></a>\r\n"},
      {"turned by its orientation, a name encoded where the page cannot carry it; originals hidden",
       "旅 😀#%.jpg", jpegOf({3000, 2000}, 6), {}, false,
       {"screen-1280/旅 😀#%.jpg", "screen-2560/旅 😀#%.jpg", "screen-1280/p.jpg",
        "screen-1280/n.jpg"},
       "<img src=\"../screen-1280/旅%20%F0%9F%98%80%23%25.jpg\" "
       "srcset=\"../screen-1280/旅%20%F0%9F%98%80%23%25.jpg 853w, "
       "../screen-2560/旅%20%F0%9F%98%80%23%25.jpg 1707w\" width=\"853\" "
       "height=\"1280\">|T=|C=|<a href=\"../screen-1280/p.jpg\"></a><a "
       "href=\"../screen-1280/n.jpg\"></a>\r\n"},
      {"a picture no larger than the small copy has one size", "small.jpg", jpegOf({800, 600}),
       {}, true, {"screen-1280/small.jpg", "screen-2560/small.jpg", "screen-1280/p.jpg",
                  "screen-1280/n.jpg"},
       "<img src=\"../screen-1280/small.jpg\" srcset=\"../screen-1280/small.jpg 800w\" "
       "width=\"800\" height=\"600\"><a class=\"original\" "
       "href=\"../images/small.jpg\">元の写真</a>|T=|C=|<a href=\"../screen-1280/p.jpg\"></a><a "
       "href=\"../screen-1280/n.jpg\"></a>\r\n"},
      {"copies of a picture whose original is gone: addresses without sizes", "gone.jpg", {}, {},
       true, {"screen-1280/gone.jpg", "screen-2560/gone.jpg"},
       "<img src=\"../screen-1280/gone.jpg\" srcset=\"\" width=\"\" "
       "height=\"\"><a class=\"original\" href=\"../images/gone.jpg\">元の写真</a>|T=|C=|"
       "<a href=\"../images/p.jpg\"></a><a href=\"../images/n.jpg\"></a>\r\n"},
      {"before the thumbnails: the original at its own size, neighbours' originals", "IMG_1.jpg",
       jpegOf({3000, 2000}, 6), {}, true, {},
       "<img src=\"../images/IMG_1.jpg\" srcset=\"\" width=\"2000\" height=\"3000\"><a "
       "class=\"original\" href=\"../images/IMG_1.jpg\">元の写真</a>|T=|C=|"
       "<a href=\"../images/p.jpg\"></a><a href=\"../images/n.jpg\"></a>\r\n"},
      {"only the large copy made: the srcset holds it alone", "IMG_1.jpg", jpegOf({3000, 2000}),
       {}, true, {"screen-2560/IMG_1.jpg", "screen-2560/n.jpg"},
       "<img src=\"../screen-2560/IMG_1.jpg\" srcset=\"../screen-2560/IMG_1.jpg 2560w\" "
       "width=\"2560\" height=\"1707\"><a class=\"original\" "
       "href=\"../images/IMG_1.jpg\">元の写真</a>|T=|C=|"
       "<a href=\"../images/p.jpg\"></a><a href=\"../screen-2560/n.jpg\"></a>\r\n"},
      {"originals hidden and no copy yet: the copy to come, never the original", "旅 😀#%.jpg",
       jpegOf({3000, 2000}), {}, false, {},
       "<img src=\"../screen-1280/旅%20%F0%9F%98%80%23%25.jpg\" srcset=\"\" width=\"\" "
       "height=\"\">|T=|C=|<a href=\"../screen-1280/p.jpg\"></a><a "
       "href=\"../screen-1280/n.jpg\"></a>\r\n"},
      {"a HEIC: its copies hold JPEG and are named so, the original linked", "IMG_1.HEIC",
       phone_pictures::heifBytes(grey({1600, 1200})), {}, true,
       {"screen-1280/IMG_1.HEIC.jpg", "screen-2560/IMG_1.HEIC.jpg"},
       "<img src=\"../screen-1280/IMG_1.HEIC.jpg\" srcset=\"../screen-1280/IMG_1.HEIC.jpg 1280w, "
       "../screen-2560/IMG_1.HEIC.jpg 1600w\" width=\"1280\" height=\"960\"><a class=\"original\" "
       "href=\"../images/IMG_1.HEIC\">元の写真</a>|T=|C=|"
       "<a href=\"../images/p.jpg\"></a><a href=\"../images/n.jpg\"></a>\r\n"},
      {"a TIFF before its copies: the copy to come, never the TIFF, the original linked",
       "scan.tif", phone_pictures::encoded(grey({800, 600}), "tiff"), {}, true, {},
       "<img src=\"../screen-1280/scan.tif.jpg\" srcset=\"\" width=\"\" height=\"\"><a "
       "class=\"original\" href=\"../images/scan.tif\">元の写真</a>|T=|C=|"
       "<a href=\"../images/p.jpg\"></a><a href=\"../images/n.jpg\"></a>\r\n"},
  };
  // Each case gets a fixture of its own, so no copy or original of one case is found by the next,
  // though several share the name IMG_1.jpg.
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.label);
    GenerateFixture f;
    f.templ("temp-image.html", kTemplate);
    f.temp.makeFolder("images");
    // This full path is needed by exiftool only; MakeImage is given the bare name.
    const QString picture = f.temp.file("images/" + c.picture);
    // Without bytes the original stays absent. The page then still has the copies' addresses, but
    // srcset, width and height are empty because there is no original to measure.
    if (!c.bytes.isEmpty()) f.temp.write("images/" + c.picture, c.bytes);
    // The copies hold only the word "copy" and are no pictures, so the widths in the expected
    // pages cannot have been read from them: they follow from the original's size. What counts
    // about a copy here is that it exists under the right name.
    for (const QString& copy : c.copies) f.temp.write(copy, "copy");
    // The tags go in after the JPEG is written and before the page is made, as MakeImage reads
    // them from the file on disk.
    if (!c.exiftool.isEmpty()) {
      QProcess tool;
      tool.start("exiftool",
                 QStringList{"-q", "-overwrite_original"} + c.exiftool + QStringList{picture});
      // waitForFinished is false when the tool could not start or takes over 30 seconds, and only
      // after it does the exit code mean anything. The assertion ends the whole test, not just
      // this case.
      ASSERT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0)
          << "exiftool (libimage-exiftool-perl) is needed";
    }
    PageContext context{TemplateSet(templateFolderPath(f.appFolder(), f.settings.TemplatePath)),
                        PageValues::from(f.settings, f.fields)};
    // Set by hand, so both settings can be tried without a template folder that hides the
    // originals. When false it empties ORIGINALLINK and also keeps the picture and its neighbours
    // from falling back to addresses under images.
    context.values.linkOriginals = c.linkOriginals;
    ASSERT_TRUE(MakeImage(context, "p.jpg", "n.jpg", c.picture, 1, 3, f.output(), {}).ok);
    // The page drops the picture's extension while a copy keeps it: IMG_1.HEIC has the page
    // IMG_1.html and the copy IMG_1.HEIC.jpg.
    const QString page = GetBaseName(c.picture) + ".html";
    EXPECT_EQ(f.page(page), c.expected);
  }
}

// How the camera was set, from the header alone: each fact where the camera wrote it, nothing
// where it did not, a header's text escaped wherever the template puts it, and never the place,
// a serial number or the owner, which the same header holds.
TEST(PictureTokens, CameraFacts) {
  // FACTSFACTS stands both in an attribute and in the text, and LENSLENS in an attribute, because
  // a quote is harmful in the one and a bracket in the other. The hostile case needs both places.
  const QString templ =
      "<img alt=\"FACTSFACTS\" title=\"LENSLENS\">|M=MAKEMAKE|C=CAMERACAMERA|F=FOCALFOCAL|"
      "A=APERTUREAPERTURE|E=EXPOSUREEXPOSURE|I=ISOISO|<p>FACTSFACTS</p>";
  // FACTSFACTS joins the facts that exist with a middle dot, the maker and the model counting as
  // one piece with a space between. Missing facts leave no stray dot: with only the APEX values it
  // is "f/4・1/125 s". Lengths and apertures are rounded to one decimal, 6.765 to 6.8 and 1.78 to
  // 1.8, and a whole number has none, as in "50 mm".
  const struct {
    const char* label;
    QStringList exiftool;
    QString expected;
  } cases[] = {
      {"a camera that says everything, and who owns it and where it was",
       {"-Make=SONY", "-Model=ILCE-7M3", "-LensModel=FE 24-70mm F2.8 GM", "-FocalLength=50",
        "-FNumber=2.8", "-ExposureTime=1/250", "-ISO=200", "-SerialNumber=4711042",
        "-LensSerialNumber=8150815", "-OwnerName=Taro Owner", "-Artist=Hanako Artist",
        "-GPSLatitude=35.6", "-GPSLatitudeRef=N"},
       "<img alt=\"SONY ILCE-7M3・FE 24-70mm F2.8 GM・50 mm・f/2.8・1/250 s・ISO 200\" "
       "title=\"FE 24-70mm F2.8 GM\">|M=SONY|C=ILCE-7M3|F=50 mm|A=f/2.8|E=1/250 s|I=ISO 200|"
       "<p>SONY ILCE-7M3・FE 24-70mm F2.8 GM・50 mm・f/2.8・1/250 s・ISO 200</p>"},
      {"a phone", {"-Make=Apple", "-Model=iPhone 15 Pro", "-FocalLength=6.765", "-FNumber=1.78",
                   "-ExposureTime=1/60", "-ISO=50"},
       "<img alt=\"Apple iPhone 15 Pro・6.8 mm・f/1.8・1/60 s・ISO 50\" title=\"\">|M=Apple|"
       "C=iPhone 15 Pro|F=6.8 mm|A=f/1.8|E=1/60 s|I=ISO 50|"
       "<p>Apple iPhone 15 Pro・6.8 mm・f/1.8・1/60 s・ISO 50</p>"},
      {"only the APEX values", {"-ApertureValue=4", "-ShutterSpeedValue=1/125"},
       "<img alt=\"f/4・1/125 s\" title=\"\">|M=|C=|F=|A=f/4|E=1/125 s|I=|<p>f/4・1/125 s</p>"},
      {"no header at all", {},
       "<img alt=\"\" title=\"\">|M=|C=|F=|A=|E=|I=|<p></p>"},
      {"hostile texts", {"-Make=<b>", "-Model=\"><script>x()</script>", "-LensModel=a\" onload=\"x"},
       "<img alt=\"&lt;b&gt; &quot;&gt;&lt;script&gt;x()&lt;/script&gt;・a&quot; onload=&quot;x\" "
       "title=\"a&quot; onload=&quot;x\">|M=&lt;b&gt;|C=&quot;&gt;&lt;script&gt;x()&lt;/script&gt;|"
       "F=|A=|E=|I=|<p>&lt;b&gt; &quot;&gt;&lt;script&gt;x()&lt;/script&gt;・a&quot; "
       "onload=&quot;x</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    GenerateFixture f;
    f.templ("temp-image.html", templ);
    // A tiny picture will do, since this template has no token for sizes or copies.
    const QString picture = f.temp.write("images/a.jpg", jpegOf({64, 48}));
    if (!c.exiftool.isEmpty()) {
      QProcess tool;
      tool.start("exiftool", QStringList{"-q", "-overwrite_original"} + c.exiftool +
                                 QStringList{picture});
      ASSERT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0)
          << "exiftool (libimage-exiftool-perl) is needed";
    }
    PageContext context{TemplateSet(templateFolderPath(f.appFolder(), f.settings.TemplatePath)),
                        PageValues::from(f.settings, f.fields)};
    // The picture is its own neighbour on both sides, as in an album of one.
    ASSERT_TRUE(MakeImage(context, "a.jpg", "a.jpg", "a.jpg", 1, 1, f.output(), {}).ok);
    // Comparing the whole page is also what proves that the serial numbers, the owner, the artist
    // and the place are left out: any of them would be extra text.
    EXPECT_EQ(f.page("a.html"), c.expected);
  }
}

// The run says once that originals the pages link carry a place; with the originals hidden by
// the template folder it says nothing, and the pages leave the link out.
// Pages that would link an original carrying a place make the run ask, before it writes them,
// what to do: the answer holds for the run's own pages, and once chosen it is the project's and
// nobody asks again. A template folder that hides the originals leaves nothing to ask.
TEST(PictureTokens, RunAsksAboutPlacesUnlessTheOriginalsAreHidden) {
  constexpr int kNone = -1;  // no answer queued: the box is closed, nothing chosen
  // The button numbers follow the order of the question's buttons: 0 clean copies, 1 none, 2 as
  // they are, 3 later. Closing the box and choosing "later" end alike, with the originals linked
  // and the answer still Ask.
  const struct {
    const char* label;
    bool folderHides;        // originals.txt "none"
    PlaceAnswer remembered;  // the project's answer before the run
    int button;              // chosen at the question (kNone: closed)
    bool asked;
    bool linked;             // the page links the original
    PlaceAnswer after;       // the project's answer after the run
  } cases[] = {
      {"the folder hides them", true, PlaceAnswer::Ask, kNone, false, false, PlaceAnswer::Ask},
      {"closed: linked, asked again next time", false, PlaceAnswer::Ask, kNone, true, true,
       PlaceAnswer::Ask},
      {"send clean copies", false, PlaceAnswer::Ask, 0, true, true, PlaceAnswer::Cleaned},
      {"send none: this run's pages already", false, PlaceAnswer::Ask, 1, true, false,
       PlaceAnswer::Hidden},
      {"as they are", false, PlaceAnswer::Ask, 2, true, true, PlaceAnswer::AsTaken},
      {"later", false, PlaceAnswer::Ask, 3, true, true, PlaceAnswer::Ask},
      {"remembered none", false, PlaceAnswer::Hidden, kNone, false, false, PlaceAnswer::Hidden},
      {"remembered as they are", false, PlaceAnswer::AsTaken, kNone, false, true,
       PlaceAnswer::AsTaken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    GenerateFixture f;
    // The link is the page's only content, so the page is empty exactly when the original is not
    // linked.
    f.templ("temp-image.html", "ORIGINALLINK");
    f.templ("temp-index.html", "");
    f.listPieces("", "", "", "", "", "");
    if (c.folderHides) f.templ("originals.txt", "none\r\n");
    const QString picture = f.temp.write("images/gps.jpg", jpegOf({64, 48}));
    QProcess tool;
    tool.start("exiftool", {"-q", "-overwrite_original", "-GPSLatitude=35.6", "-GPSLatitudeRef=N",
                            picture});
    ASSERT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0);
    // The dummy entry has no picture, and the question must still count one picture.
    f.entries({"gps.jpg", ImageList::kDummy});
    f.settings.answers.places = c.remembered;
    FakePrompt prompt{true};
    // The choice is queued before the run, because the question comes up in the middle of
    // runGeneration.
    if (c.button != kNone) prompt.choose(c.button);
    ScriptedClock clock({"10:00:00", "10:00:01"});
    const RunReport report = runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt,
                                           clock, nullptr, "t");
    ASSERT_TRUE(report.complete()) << failureMessage(report).toStdString();
    // An assertion, since the lines below read asked[0], which does not exist if nothing was
    // asked.
    ASSERT_EQ(prompt.asked.size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_TRUE(prompt.asked[0].text.startsWith("位置情報 (撮影場所) を含む元の写真が 1 枚あります: gps.jpg。"))
          << prompt.asked[0].text.toStdString();
      EXPECT_EQ(prompt.asked[0].buttons.size(), 4);
    }
    // Said once: a question shown is not repeated among the notes.
    EXPECT_TRUE(report.notes.isEmpty()) << report.notes.join('\n').toStdString();
    // For "send none" this shows that the answer reached the pages of the same run, not only those
    // of the next.
    EXPECT_EQ(!f.page("gps.html").isEmpty(), c.linked);
    // The answer to keep comes back in the report. The folder's own "none" is not turned into an
    // answer: it stays Ask.
    EXPECT_EQ(report.answers.places, c.after);
  }
}

// A picture browsers do not show as it is (a HEIC, a TIFF) that has no screen-size copy yet is
// named by the run, since its page shows no picture; once its copy is there, nothing is said.
TEST(PictureTokens, RunNamesPicturesBrowsersCannotShowWithoutCopies) {
  // The same album twice, without and with the HEIC's copy; a.jpg has no copy in either round.
  for (const bool copied : {false, true}) {
    SCOPED_TRACE(copied);
    GenerateFixture f;
    f.templ("temp-image.html", "SCREENSCREEN");
    f.templ("temp-index.html", "");
    f.listPieces("", "", "", "", "", "");
    f.temp.write("images/IMG_0001.HEIC", phone_pictures::heifBytes(grey({64, 48})));
    f.temp.write("images/a.jpg", jpegOf({64, 48}));
    if (copied) f.temp.write("screen-1280/IMG_0001.HEIC.jpg", jpegOf({64, 48}));
    f.entries({"IMG_0001.HEIC", "a.jpg"});
    FakePrompt prompt{true};
    ScriptedClock clock({"10:00:00", "10:00:01"});
    const RunReport report = runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt,
                                           clock, nullptr, "t");
    ASSERT_TRUE(report.complete()) << failureMessage(report).toStdString();
    const QString notes = report.notes.join('\n');
    EXPECT_EQ(notes.contains("IMG_0001.HEIC"), !copied) << notes.toStdString();
    // A JPEG without a copy is not named, because its page can show the original itself.
    EXPECT_FALSE(notes.contains("a.jpg")) << notes.toStdString();
    // The address is the same in both rounds: without a copy the page already points to where it
    // will be, so making the copy later needs no new page.
    EXPECT_EQ(f.page("IMG_0001.html"), "../screen-1280/IMG_0001.HEIC.jpg");
  }
}

// The AVIFs' srcset: those beside the copies found, at the copies' widths; empty without any,
// and never for a copy that is no JPEG.
TEST(PictureTokens, AvifSrcsetListsTheAvifsBesideTheCopies) {
  // An AVIF is named after its copy with .avif added, and is listed only if that copy exists too.
  // It takes the copy's width, so the large one alone gives a single entry of 2560w. A PNG's copy
  // is a PNG and gets none even with an AVIF beside it, while a HEIC's copy is a JPEG and does.
  const struct {
    const char* label;
    QString picture;
    QByteArray bytes;
    QStringList files;  // beside "images"
    QString expected;
  } cases[] = {
      {"both AVIFs", "IMG_1.jpg", jpegOf({3000, 2000}),
       {"screen-1280/IMG_1.jpg", "screen-2560/IMG_1.jpg", "screen-1280/IMG_1.jpg.avif",
        "screen-2560/IMG_1.jpg.avif"},
       "A=../screen-1280/IMG_1.jpg.avif 1280w, ../screen-2560/IMG_1.jpg.avif 2560w\r\n"},
      {"one AVIF", "IMG_1.jpg", jpegOf({3000, 2000}),
       {"screen-1280/IMG_1.jpg", "screen-2560/IMG_1.jpg", "screen-2560/IMG_1.jpg.avif"},
       "A=../screen-2560/IMG_1.jpg.avif 2560w\r\n"},
      {"no AVIF", "IMG_1.jpg", jpegOf({3000, 2000}),
       {"screen-1280/IMG_1.jpg", "screen-2560/IMG_1.jpg"}, "A=\r\n"},
      {"an AVIF without its copy", "IMG_1.jpg", jpegOf({3000, 2000}),
       {"screen-1280/IMG_1.jpg.avif"}, "A=\r\n"},
      {"a PNG's copies get none", "p.png", phone_pictures::encoded(grey({1600, 1200}), "png"),
       {"screen-1280/p.png", "screen-1280/p.png.avif"}, "A=\r\n"},
      {"a HEIC's JPEG copy", "IMG_1.HEIC", phone_pictures::heifBytes(grey({1600, 1200})),
       {"screen-1280/IMG_1.HEIC.jpg", "screen-1280/IMG_1.HEIC.jpg.avif"},
       "A=../screen-1280/IMG_1.HEIC.jpg.avif 1280w\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    GenerateFixture f;
    f.templ("temp-image.html", "A=AVIFSRCSET\r\n");
    f.temp.makeFolder("images");
    // The original must be a real picture, as the widths come from it; the copies and AVIFs below
    // need only their names.
    f.temp.write("images/" + c.picture, c.bytes);
    for (const QString& file : c.files) f.temp.write(file, "copy");
    PageContext context{TemplateSet(templateFolderPath(f.appFolder(), f.settings.TemplatePath)),
                        PageValues::from(f.settings, f.fields)};
    ASSERT_TRUE(MakeImage(context, "p.jpg", "n.jpg", c.picture, 1, 3, f.output(), {}).ok);
    EXPECT_EQ(f.page(GetBaseName(c.picture) + ".html"), c.expected);
  }
}
