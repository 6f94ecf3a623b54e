// The shipped default template and the sample album: the template uses the tokens of its page,
// the sample's copy of it is the shipped one, and the sample generates completely with every
// file its pages name in place.
#include "support/sample_album.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "generate/generation_run.h"
#include "platform/cp932.h"
#include "settings/settings_file.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "tools/thumbnail_size.h"

using namespace album;

namespace {

const QString kRepo = QStringLiteral(FERN_TEST_DATA "/../..");
const QString kTemplateName = QStringLiteral("tt1-デフォルト");
const QString kShipped = kRepo + "/data/" + kTemplateName;
const QString kSample = kRepo + "/examples/sample-album";

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The template is self-contained: it names no file of a parts folder (PARTSPARTS), and the
// file name (NAMENAME) is no name to read aloud for a picture.
TEST(DefaultTemplate, EachFileUsesTheTokensOfItsPageAndDeclaresItsCharset) {
  struct {
    QString file;
    QStringList tokens;
  } cases[] = {
      {"temp-image.html",
       {"PPPPPP.html", "NNNNNN.html", "src=\"SCREENSCREEN\" srcset=\"SRCSETSRCSET\" sizes=",
        "width=\"WIDTHWIDTH\" height=\"HEIGHTHEIGHT\"", "ORIGINALLINK", "TAKENTAKEN",
        "NEXTSCREEN", "PREVSCREEN", "PGPGPG", "HDHDHD-list.html#PGPGPG",
        "COMMENTCOMMENT", "alt=\"写真 PGPGPG ALTALT\"", "BGCBGC", "TCTCTC", "HDHDHD",
        "RETURNRETURN",
        "CLIPSTARTLIVESTART<picture><source type=\"image/avif\" srcset=\"AVIFSRCSET\" sizes=",
        "<img id=\"photo\"", "></picture>LIVEENDCLIPEND", "picture { display: contents; }",
        "<meta charset=\"Shift_JIS\">"}},
      {"temp-index.html",
       {"TTTTTT", "IIIIII.html", "../thumbnails/COVERCOVER", "COUNTCOUNT", "BGCBGC", "TCTCTC", "HDHDHD", "RETURNRETURN",
        "<meta charset=\"Shift_JIS\">"}},
      {"temp-listheader.html",
       {"BGCBGC", "TCTCTC", "HDHDHD", "RETURNRETURN", "data-cells=\"ROWCELLS\"",
        "<meta charset=\"Shift_JIS\">"}},
      {"temp-listparts2.html",
       {"../thumbnails/THTHTH1", "IMIMIM1.html", "id=\"PGPGPG\"", "id=\"PGPGPG/TOTALPAGES\"",
        "TOTALPAGES", "</noscript>CLIPMARK</a>"}},
      {"temp-listparts1.html", {}},
      {"temp-listparts3.html", {}},
      {"temp-listspacer.html", {}},
      {"temp-listfooter.html", {"</html>"}},
  };
  for (const auto& c : cases) {
    const QByteArray bytes = readAll(kShipped + "/" + c.file);
    ASSERT_FALSE(bytes.isEmpty()) << c.file.toStdString();
    const QString text = decodeCp932(bytes);
    for (const QString& token : c.tokens)
      EXPECT_TRUE(text.contains(token)) << c.file.toStdString() << " lacks " << token.toStdString();
    // Code page 932 through and through: no stray byte, and it encodes back to itself.
    EXPECT_EQ(encodeCp932(text).bytes, bytes) << c.file.toStdString();
    for (QChar ch : text)
      ASSERT_FALSE(ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF) << c.file.toStdString();
    // Every line ends in CR LF.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << c.file.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n")) << c.file.toStdString();
  }
  // The spacer cell holds no cell token: a spacer before an image would show that image's.
  const QString spacer = decodeCp932(readAll(kShipped + "/temp-listspacer.html"));
  for (const char* token : {"THTHTH1", "IMIMIM1", "TOTALPAGES", "PGPGPG", "NAMENAME"})
    EXPECT_FALSE(spacer.contains(QLatin1String(token))) << token;
  // The comment is markup: it never stands inside an attribute.
  const QString image = decodeCp932(readAll(kShipped + "/temp-image.html"));
  EXPECT_FALSE(QRegularExpression("<[^>]*COMMENTCOMMENT").match(image).hasMatch());
  // The thumbnails are made for the size the list page shows them at on a phone's screen.
  const ThumbnailSide side = readThumbnailSide(kShipped);
  EXPECT_EQ(side.pixels, 320);
  EXPECT_TRUE(side.note.isEmpty()) << side.note.toStdString();
}

TEST(DefaultTemplate, SampleAlbumFindsTheShippedTemplate) {
  // The sample holds the files themselves, so that a copy of it elsewhere previews too.
  EXPECT_FALSE(QFileInfo(kSample + "/" + kTemplateName).isSymLink());
  const QStringList names = QDir(kShipped).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(names.size(), 9);  // the eight templates and the thumbnail size
  EXPECT_EQ(QDir(kSample + "/" + kTemplateName).entryList(QDir::Files, QDir::Name), names);
  for (const QString& name : names)
    EXPECT_EQ(readAll(kSample + "/" + kTemplateName + "/" + name), readAll(kShipped + "/" + name))
        << name.toStdString();
}

TEST(SampleAlbum, GeneratesEveryPageWithItsPicturesAndLeavesTheProjectAsItWas) {
  TempFolder temp;
  const QString app = temp.file("sample-album");
  copySampleAlbum(kSample, app);
  const QByteArray project = readAll(app + "/html/sample.frn");

  Settings settings;
  FormFields fields;
  ImageList list;
  ASSERT_TRUE(ReadFile(app + "/html/sample.frn", settings, fields, list).opened);
  FakePrompt prompt{true};
  SystemClock clock;
  const RunReport report = runGeneration(app + "/", settings, fields, list, prompt, clock, nullptr,
                                         "Fernlightpage0.4.1");
  ASSERT_TRUE(report.complete()) << failureMessage(report).toStdString();
  EXPECT_EQ(report.imagePages, 12);
  EXPECT_EQ(readAll(app + "/html/sample.frn"), project) << "the run saves what it read";

  const QStringList pages = QDir(app + "/html").entryList({"*.html"}, QDir::Files);
  EXPECT_EQ(pages.size(), 14);
  // Landscape and portrait pictures, some base names ending in "H", a Japanese name.
  const QStringList pictures = QDir(app + "/images").entryList(QDir::Files);
  EXPECT_EQ(pictures.size(), 12);
  EXPECT_GE(pictures.filter(QRegularExpression("H\\.jpg$")).size(), 3);
  EXPECT_GE(pictures.filter(QRegularExpression("[^H]\\.jpg$")).size(), 3);

  // Every address a page names is a file the run wrote or the album holds, and a fragment names
  // an element of that page; only pictures are drawn from outside the output folder. Icons come
  // as data: addresses.
  const QRegularExpression reference("(?:src|href)=\"([^\"]*)\"");
  const QRegularExpression token(
      "PPPPPP|NNNNNN|IIIIII|PGPGPG|COMMENTCOMMENT|BGCBGC|TCTCTC|HDHDHD|PARTSPARTS|RETURNRETURN|"
      "TTTTTT|IMIMIM1|THTHTH1|TOTALPAGES|NAMENAME|SCREENSCREEN|SRCSETSRCSET|WIDTHWIDTH|"
      "HEIGHTHEIGHT|PREVSCREEN|NEXTSCREEN|ORIGINALLINK|TAKENTAKEN|CAMERACAMERA|COUNTCOUNT|"
      "COVERCOVER|CLIPSTART|CLIPEND|LIVESTART|LIVEEND");
  for (const QString& name : pages) {
    const QString text = decodeCp932(readAll(app + "/html/" + name));
    EXPECT_TRUE(text.contains("<meta charset=\"Shift_JIS\">")) << name.toStdString();
    EXPECT_FALSE(token.match(text).hasMatch())
        << name.toStdString() << " keeps " << token.match(text).captured().toStdString();
    auto it = reference.globalMatch(text);
    int count = 0;
    while (it.hasNext()) {
      const QString address = it.next().captured(1);
      ++count;
      if (address.startsWith("data:")) continue;
      const QString file = address.section('#', 0, 0);
      const QString fragment = address.section('#', 1);
      EXPECT_TRUE(file.endsWith(".html") || file.startsWith("../images/") ||
                  file.startsWith("../thumbnails/") || file.startsWith("../thumbnails-small/") ||
                  file.startsWith("../screen-1280/"))
          << name.toStdString() << " names " << address.toStdString();
      const QString target = app + "/html/" + (file.isEmpty() ? name : file);
      ASSERT_TRUE(QFileInfo(target).isFile())
          << name.toStdString() << " names a missing " << address.toStdString();
      if (!fragment.isEmpty()) {
        EXPECT_TRUE(decodeCp932(readAll(target)).contains("id=\"" + fragment + "\""))
            << name.toStdString() << " names a missing anchor " << address.toStdString();
      }
    }
    EXPECT_GT(count, 0) << name.toStdString();
  }
}

TEST(SampleAlbum, ThumbnailsFollowTheRuleAndTheTemplatesSize) {
  const int side = readThumbnailSide(kShipped).pixels;
  const QStringList pictures = QDir(kSample + "/images").entryList(QDir::Files);
  for (const QString& name : pictures) {
    const QString thumb = kSample + "/thumbnails/" + name + "." + QFileInfo(name).suffix();
    ASSERT_TRUE(QFileInfo::exists(thumb)) << thumb.toStdString();
    const QSize size = QImage(thumb).size();
    EXPECT_EQ(std::max(size.width(), size.height()), side) << thumb.toStdString();
    EXPECT_LT(QFileInfo(kSample + "/images/" + name).size(), 16 * 1024) << name.toStdString();
  }
  EXPECT_EQ(QDir(kSample + "/thumbnails").entryList(QDir::Files).size(), pictures.size());
  // Beside them the same at half their side, for a list shown small.
  const QStringList thumbnails = QDir(kSample + "/thumbnails").entryList(QDir::Files);
  EXPECT_EQ(QDir(kSample + "/thumbnails-small").entryList(QDir::Files), thumbnails);
  for (const QString& name : thumbnails) {
    const QSize size = QImage(kSample + "/thumbnails-small/" + name).size();
    EXPECT_EQ(std::max(size.width(), size.height()), side / 2) << name.toStdString();
  }
  // The picture pages show the screen-size copies, which pictures this small have at their size.
  for (const char* folder : {"/screen-1280", "/screen-2560"})
    EXPECT_EQ(QDir(kSample + folder).entryList(QDir::Files), pictures) << folder;
}

}  // namespace
