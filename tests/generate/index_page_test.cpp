// The index page: the top entry, whatever its kind, and its order of replacements.
#include "generate/index_page.h"

#include <gtest/gtest.h>

#include "generate/page_context.h"
#include "settings/template_folder.h"
#include "generate_fixture.h"
#include "support/qt_printers.h"

using namespace album;

namespace {

// The last line holds tokens that this page does not fill; they must come out as they went in, in
// every row.
const QString kIndexTokens =
    "R=RETURNRETURN|P=PARTSPARTS|H=HDHDHD|T=TCTCTC|B=BGCBGC|F=Sample|I=IIIIII|TT=TTTTTT|"
    "kept: PPPPPP NNNNNN PGPGPG COMMENTCOMMENT\r\n";

// IIIIII takes its text from the first entry alone: IMG_0001.jpg/海 loses comment and extension to
// give IMG_0001, while a dummy gives dummy---dummy. The title goes in before the name, and the
// name before free text: Sample.jpg becomes Sample, then X. The header PARTSPARTS comes out as
// parts/, so the parts token is replaced after header and title.
TEST(MakeIndex, TopEntryOfAnyKindAndTheOrderOfReplacements) {
  struct {
    const char* name;
    QStringList entries;
    QString header;
    // Search text and its replacement. Both are empty in most rows, and then the template's own
    // Sample stays.
    QString free1, free2;
    QString expected;
  } cases[] = {
      {"first image with its comment left out", {"IMG_0001.jpg/海", "b.jpg"}, "trip", "", "",
       "R=back.html|P=parts/|H=trip|T=#cccccc|B=#bbbbbb|F=Sample|I=IMG_0001|TT=trip|"
       "kept: PPPPPP NNNNNN PGPGPG COMMENTCOMMENT\r\n"},
      {"dummy on top", {kDummy, "b.jpg", kSep, "c.jpg", kDummy}, "trip", "", "",
       "R=back.html|P=parts/|H=trip|T=#cccccc|B=#bbbbbb|F=Sample|I=dummy---dummy|TT=trip|"
       "kept: PPPPPP NNNNNN PGPGPG COMMENTCOMMENT\r\n"},
      {"spacer on top", {kSpacer, "b.jpg"}, "trip", "", "",
       "R=back.html|P=parts/|H=trip|T=#cccccc|B=#bbbbbb|F=Sample|I=spacer|TT=trip|"
       "kept: PPPPPP NNNNNN PGPGPG COMMENTCOMMENT\r\n"},
      {"several dots", {"a.b.c.jpg"}, "trip", "", "",
       "R=back.html|P=parts/|H=trip|T=#cccccc|B=#bbbbbb|F=Sample|I=a.b.c|TT=trip|"
       "kept: PPPPPP NNNNNN PGPGPG COMMENTCOMMENT\r\n"},
      {"a name holding the title token keeps it: the title ran first", {"TTTTTT.jpg"}, "trip",
       "", "",
       "R=back.html|P=parts/|H=trip|T=#cccccc|B=#bbbbbb|F=Sample|I=TTTTTT|TT=trip|"
       "kept: PPPPPP NNNNNN PGPGPG COMMENTCOMMENT\r\n"},
      {"a header holding a later token gets it filled", {"a.jpg"}, "PARTSPARTS", "", "",
       "R=back.html|P=parts/|H=parts/|T=#cccccc|B=#bbbbbb|F=Sample|I=a|TT=parts/|"
       "kept: PPPPPP NNNNNN PGPGPG COMMENTCOMMENT\r\n"},
      {"free text runs after the name", {"Sample.jpg"}, "trip", "Sample", "X",
       "R=back.html|P=parts/|H=trip|T=#cccccc|B=#bbbbbb|F=X|I=X|TT=trip|"
       "kept: PPPPPP NNNNNN PGPGPG COMMENTCOMMENT\r\n"},
  };
  for (const auto& c : cases) {
    GenerateFixture f;
    f.templ("temp-index.html", kIndexTokens);
    f.entries(c.entries);
    f.fields.header = c.header;
    f.fields.freeSearch = c.free1;
    f.fields.freeReplacement = c.free2;
    PageContext context{TemplateSet(templateFolderPath(f.appFolder(), "tt")),
                        PageValues::from(f.settings, f.fields)};
    const Status s = MakeIndex(context, f.output(), f.list);
    EXPECT_TRUE(s.ok) << c.name << ": " << s.message().toStdString();
    // The file name takes the header as typed: PARTSPARTS gives PARTSPARTS-index.html, though the
    // text of that page reads parts/.
    const QString name = c.header + "-index.html";
    EXPECT_EQ(f.outputNames(), QStringList{name}) << c.name;
    EXPECT_EQ(f.pageBytes(name), encodeCp932(c.expected).bytes) << c.name;
  }
}

// The number of pictures and the first picture's thumbnail, whatever stands on top; they are
// replaced before everything else, so a header holding them keeps them.
TEST(MakeIndex, PictureCountAndCover) {
  // Only pictures count: five entries, among them a dummy, a spacer and a separator, give 2. The
  // cover is the picture's name with its extension once more, .JPG.JPG, and its comment cut off.
  // It is written for an address: the blank becomes %20, # becomes %23, % becomes %25 and the
  // emoji its four UTF-8 bytes, while 旅 stays. With no picture the cover is empty and the count 0.
  const struct {
    const char* name;
    QStringList entries;
    QString header;
    QString expected;
  } cases[] = {
      {"dummy and spacer on top, two pictures, a comment",
       {kDummy, kSpacer, kSep, "旅 😀#%.JPG/海", "b.jpg"}, "trip",
       "<img src=\"../thumbnails/旅%20%F0%9F%98%80%23%25.JPG.JPG\"> 2 I=dummy---dummy trip\r\n"},
      {"no picture at all", {kDummy, kSpacer}, "COUNTCOUNT",
       "<img src=\"../thumbnails/\"> 0 I=dummy---dummy COUNTCOUNT\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GenerateFixture f;
    f.templ("temp-index.html", "<img src=\"../thumbnails/COVERCOVER\"> COUNTCOUNT I=IIIIII TTTTTT\r\n");
    f.entries(c.entries);
    f.fields.header = c.header;
    PageContext context{TemplateSet(templateFolderPath(f.appFolder(), "tt")),
                        PageValues::from(f.settings, f.fields)};
    ASSERT_TRUE(MakeIndex(context, f.output(), f.list).ok);
    EXPECT_EQ(f.page(c.header + "-index.html"), c.expected);
  }
}

TEST(MakeIndex, MissingTemplateLeavesTheEarlierIndexPage) {
  GenerateFixture f;
  f.entries({"a.jpg"});
  // hd is the fixture's header, so this is the very file MakeIndex would write. No template is put
  // down, so the call must fail before it touches the page.
  f.temp.write("html/hd-index.html", "older");
  PageContext context{TemplateSet(templateFolderPath(f.appFolder(), "tt")),
                      PageValues::from(f.settings, f.fields)};
  const Status s = MakeIndex(context, f.output(), f.list);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(f.pageBytes("hd-index.html"), QByteArray("older"));
}

}  // namespace
