// The image page: its name, its tokens in their order, and how it is written.
#include "generate/image_page.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QThread>

#include "generate/page_context.h"
#include "settings/template_folder.h"
#include "generate_fixture.h"
#include "support/qt_printers.h"

using namespace album;

namespace {

// Every token of the image page once, in the reverse of their order, so that the order of the
// replacements shows in the page.
const QString kAllTokens =
    "R=RETURNRETURN|P=PARTSPARTS|C=COMMENTCOMMENT|H=HDHDHD|T=TCTCTC|B=BGCBGC|F=Sample|"
    "G=PGPGPG|I=IIIIII|N=NNNNNN|V=PPPPPP\r\n";

// The row's change runs on a fresh fixture before the context is built, so what it alters in the
// settings or fields reaches the page.
struct ImageCase {
  const char* name;
  void (*change)(GenerateFixture&);
  QString previous, next, image;
  int index, count;
  QString comment;
  // The image name with its last extension exchanged for .html: a.b.jpg gives a.b.html, and photo,
  // which has none, gives photo.html.
  QString pageName;
  QString expected;
};

// Takes the template folder and the page values from the fixture as it stands, so the tests call
// it after their last change to templates, settings or fields.
PageContext contextOf(GenerateFixture& f) {
  return PageContext{TemplateSet(templateFolderPath(f.appFolder(), f.settings.TemplatePath)),
                     PageValues::from(f.settings, f.fields)};
}

// The expected pages pin the order of replacements. With free text turning Sample into HDHDHD, the
// neighbour Sample1.jpg becomes Sample1, then HDHDHD1, then hd1, so names go in before free text
// and free text before the header. The comment comes later still: its PPPPPP and HDHDHD stay as
// typed, but its PARTSPARTS and RETURNRETURN are filled, so parts and return run after it.
TEST(MakeImage, WholePagesByteForByte) {
  const ImageCase cases[] = {
      {"every token, extensions dropped from the neighbours only", [](GenerateFixture&) {},
       "IMG_0011.jpg", "IMG_0013.jpg", "IMG_0012.jpg", 3, 12, "海の写真", "IMG_0012.html",
       "R=back.html|P=parts/|C=海の写真|H=hd|T=#cccccc|B=#bbbbbb|F=Sample|G=3/12|I=IMG_0012.jpg|"
       "N=IMG_0013|V=IMG_0011\r\n"},
      {"a single image links to itself and reads 1/1", [](GenerateFixture&) {}, "a.jpg", "a.jpg",
       "a.jpg", 1, 1, "", "a.html",
       "R=back.html|P=parts/|C=|H=hd|T=#cccccc|B=#bbbbbb|F=Sample|G=1/1|I=a.jpg|N=a|V=a\r\n"},
      {"a name without extension", [](GenerateFixture&) {}, "photo", "b.c.d.png", "photo", 1, 2, "",
       "photo.html",
       "R=back.html|P=parts/|C=|H=hd|T=#cccccc|B=#bbbbbb|F=Sample|G=1/2|I=photo|N=b.c.d|V=photo\r\n"},
      {"a name with several dots keeps all but the last part", [](GenerateFixture&) {}, "x.y",
       "photo", "a.b.jpg", 2, 2, "", "a.b.html",
       "R=back.html|P=parts/|C=|H=hd|T=#cccccc|B=#bbbbbb|F=Sample|G=2/2|I=a.b.jpg|N=photo|V=x\r\n"},
      {"a comment fills later tokens and keeps earlier ones", [](GenerateFixture&) {}, "a.jpg",
       "c.jpg", "b.jpg", 2, 3, "PARTSPARTS RETURNRETURN PPPPPP HDHDHD", "b.html",
       "R=back.html|P=parts/|C=parts/ back.html PPPPPP HDHDHD|H=hd|T=#cccccc|B=#bbbbbb|F=Sample|"
       "G=2/3|I=b.jpg|N=c|V=a\r\n"},
      {"free text into the header token, also inside inserted names",
       [](GenerateFixture& f) { f.fields.freeSearch = "Sample", f.fields.freeReplacement = "HDHDHD"; },
       "Sample1.jpg", "c.jpg", "Sample2.jpg", 2, 3, "", "Sample2.html",
       "R=back.html|P=parts/|C=|H=hd|T=#cccccc|B=#bbbbbb|F=hd|G=2/3|I=hd2.jpg|N=c|V=hd1\r\n"},
      {"empty colours leave their tokens, empty parts and return remove theirs",
       [](GenerateFixture& f) {
         f.fields.backgroundColour.clear(), f.fields.textColour.clear();
         f.settings.PartsLocation.clear(), f.settings.ReturnURL.clear();
       },
       "a.jpg", "a.jpg", "a.jpg", 1, 1, "c", "a.html",
       "R=|P=|C=c|H=hd|T=TCTCTC|B=BGCBGC|F=Sample|G=1/1|I=a.jpg|N=a|V=a\r\n"},
  };
  for (const ImageCase& c : cases) {
    GenerateFixture f;
    f.templ("temp-image.html", kAllTokens);
    c.change(f);
    PageContext context = contextOf(f);
    const Status s = MakeImage(context, c.previous, c.next, c.image, c.index, c.count, f.output(),
                               c.comment);
    EXPECT_TRUE(s.ok) << c.name << ": " << s.message().toStdString();
    // An exact list, so a page under another name or a leftover temporary file fails the row too.
    EXPECT_EQ(f.outputNames(), QStringList{c.pageName}) << c.name;
    // Compared as code page 932 bytes, so the closing CR LF and the encoding of the Japanese
    // comment count, not only the text.
    EXPECT_EQ(f.pageBytes(c.pageName), encodeCp932(c.expected).bytes) << c.name;
  }
}

// Template and comment each hold a character whose second byte is 5C, the code of the ASCII
// backslash; it must come through as part of its character. The line ends and the stray byte must
// also survive around the replaced tokens.
TEST(MakeImage, TemplateBytesPassThroughAndJapaneseIsWrittenInCodePage932) {
  GenerateFixture f;
  // A template with Japanese text, a stray byte (0x80), LF and CR LF line ends, no final end.
  f.temp.write("tt/temp-image.html", "\x8e\xca\x90\x5c COMMENTCOMMENT\n\x80|IIIIII\r\nend");
  PageContext context = contextOf(f);
  ASSERT_TRUE(MakeImage(context, "a.jpg", "a.jpg", "写真.jpg", 1, 1, f.output(),
                        "表示〜😀").ok);
  // 写真 is 8E CA 90 5E; 表示 95 5C 8E A6; 〜 81 60; the emoji a character reference.
  EXPECT_EQ(f.temp.read("html/写真.html"),
            QByteArray("\x8e\xca\x90\x5c \x95\x5c\x8e\xa6\x81\x60&#x1F600;\n\x80|"
                       "\x8e\xca\x90\x5e.jpg\r\nend"));
}

// Names, numbers and comment have no place to go here, yet the page is still written under the
// image's name. Raw bytes go in and are compared, so a changed line end would show.
TEST(MakeImage, TemplateWithoutTokensIsCopiedUnchanged) {
  GenerateFixture f;
  const QByteArray plain("<html>\r\n<p>\x93\xfa\x96\x7b</p>\r\n</html>");
  f.temp.write("tt/temp-image.html", plain);
  PageContext context = contextOf(f);
  ASSERT_TRUE(MakeImage(context, "a.jpg", "b.jpg", "c.jpg", 1, 3, f.output(), "x").ok);
  EXPECT_EQ(f.pageBytes("c.html"), plain);
}

// The image name becomes the page's file name, so an empty name, a dot name or one with a
// separator must make the call fail before anything is written.
TEST(MakeImage, RefusesAnImageNameThatIsNoPlainFileName) {
  const QString names[] = {"", ".", "..", "..\\evil.jpg", "sub\\x.jpg"};
  for (const QString& name : names) {
    GenerateFixture f;
    f.templ("temp-image.html", "IIIIII");
    PageContext context = contextOf(f);
    const Status s = MakeImage(context, "a.jpg", "a.jpg", name, 1, 1, f.output(), "");
    EXPECT_FALSE(s.ok) << name.toStdString();
    EXPECT_EQ(s.path, name);
    EXPECT_TRUE(f.outputNames().isEmpty()) << name.toStdString();
    EXPECT_EQ(f.temp.names(), (QStringList{"html", "tt"})) << "nothing lands beside the output";
  }
}

TEST(MakeImage, MissingTemplateOrFolderWritesNothingAndSaysWhy) {
  {
    GenerateFixture f;
    f.temp.write("html/a.html", "older page");
    PageContext context = contextOf(f);  // the folder "tt" does not exist
    const Status s = MakeImage(context, "a.jpg", "a.jpg", "a.jpg", 1, 1, f.output(), "");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(f.pageBytes("a.html"), QByteArray("older page"));
  }
  {
    GenerateFixture f;
    f.templ("temp-image.html", "IIIIII");
    PageContext context = contextOf(f);
    const QString missing = f.temp.file("nowhere");
    const Status s = MakeImage(context, "a.jpg", "a.jpg", "a.jpg", 1, 1, missing, "");
    EXPECT_FALSE(s.ok);
    // The reported path lies at or below the missing folder, which tells this failure from one in
    // reading the template, present here.
    EXPECT_TRUE(s.path.startsWith(missing)) << s.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a missing output folder is not created";
  }
}

TEST(MakeImage, FailedReplacementLeavesTheOlderPageWhole) {
  GenerateFixture f;
  f.templ("temp-image.html", "new IIIIII");
  f.temp.write("html/a.html", "older page");
  PageContext context = contextOf(f);
  // Fails only the renaming onto a.html, the step that would put the new page in the old one's
  // place. The fault lasts as long as the hook object lives, so the object must still be in scope
  // during the call.
  ScopedFaultHook hook([](FileOp op, const QString& path) {
    return op == FileOp::Rename && path.endsWith("/a.html");
  });
  const Status s = MakeImage(context, "a.jpg", "a.jpg", "a.jpg", 1, 1, f.output(), "");
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(f.outputNames(), QStringList{"a.html"}) << "no temporary file left behind";
  EXPECT_EQ(f.pageBytes("a.html"), QByteArray("older page"));
}

TEST(MakeImage, UnchangedPageIsNotRewrittenAndAChangedOneIs) {
  GenerateFixture f;
  f.templ("temp-image.html", "IIIIII COMMENTCOMMENT");
  PageContext context = contextOf(f);
  ASSERT_TRUE(MakeImage(context, "a.jpg", "a.jpg", "a.jpg", 1, 1, f.output(), "one").ok);
  const QString path = f.temp.file("html/a.html");
  const QDateTime first = QFileInfo(path).lastModified();
  // Without the pause a rewritten page could carry the same time stamp as the first, and the test
  // for an unchanged file would pass wrongly.
  QThread::msleep(20);
  ASSERT_TRUE(MakeImage(context, "a.jpg", "a.jpg", "a.jpg", 1, 1, f.output(), "one").ok);
  // A new QFileInfo is made for each reading, because an object kept from before may answer from
  // its cache.
  EXPECT_EQ(QFileInfo(path).lastModified(), first);
  ASSERT_TRUE(MakeImage(context, "a.jpg", "a.jpg", "a.jpg", 1, 1, f.output(), "two").ok);
  EXPECT_EQ(f.page("a.html"), QStringLiteral("a.jpg two"));
  EXPECT_NE(QFileInfo(path).lastModified(), first);
}

}  // namespace
