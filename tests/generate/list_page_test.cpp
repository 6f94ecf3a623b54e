// The list page: rows of cells laid out as the list's rows, cell tokens over the row built so
// far, page-wide tokens last, and a page that is written whole or not at all.
#include "generate/list_page.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "generate/page_context.h"
#include "generate/page_file.h"
#include "settings/template_folder.h"
#include "generate_fixture.h"
#include "support/qt_printers.h"

using namespace album;

namespace {

void writePieces(const GenerateFixture& f) {
  // The row width goes into the head only (the cells' own case is below).
  f.listPieces("<HEAD PGPGPG NAMENAME HDHDHD ROWCELLS>", "(",
               "{THTHTH1|IMIMIM1|TOTALPAGES|PGPGPG|NAMENAME|HDHDHD}", ")",
               "[S THTHTH1 IMIMIM1 TOTALPAGES PGPGPG NAMENAME]",
               "<FOOT TOTALPAGES BGCBGC ROWCELLS>\r\n");
}

struct ListCase {
  const char* name;
  int rowWidth;
  QStringList entries;
  QString body;  // between the head and the foot
};

TEST(MakeList, RowWidthInTheCellsButNeverInANameThatHoldsIt) {
  GenerateFixture f;
  f.listPieces("<HEAD ROWCELLS>", "(", "{THTHTH1 ROWCELLS}", ")", "[S ROWCELLS]",
               "<FOOT>\r\n");
  f.settings.ThumbnailCount = 3;
  f.entries({"ROWCELLS.jpg", kSpacer, "b.jpg"});
  ASSERT_TRUE(MakeList(f.appFolder(), f.settings, f.fields, f.list).ok);
  EXPECT_EQ(f.page("hd-list.html"),
            "<HEAD 3>({ROWCELLS.jpg.jpg 3}[S 3]{b.jpg.jpg 3})<FOOT>\r\n");
}

TEST(MakeList, CommentsAsAltTextsAreSearchedByNoToken) {
  GenerateFixture f;
  f.listPieces("<HEAD ALTALT>", "(", "{PGPGPG NAMENAME ALTALT}", ")", "[S PGPGPG ALTALT]",
               "<FOOT>\r\n");
  f.settings.ThumbnailCount = 2;
  // A comment holding the tokens of the cells after it and of the whole page, markup and a
  // quote; an entry without a comment; a name holding the token; a spacer (which keeps the
  // token) before an image; a character code page 932 lacks (a reference once encoded).
  f.entries({"a.jpg/<b>PGPGPG</b> \"HDHDHD\" NAMENAME", "ALTALT.jpg", kSep, kSpacer,
             "c.jpg/夕焼け 😀"});
  ASSERT_TRUE(MakeList(f.appFolder(), f.settings, f.fields, f.list).ok);
  EXPECT_EQ(f.page("hd-list.html"),
            "<HEAD ALTALT>({1 a.jpg PGPGPG &quot;HDHDHD&quot; NAMENAME}{2 ALTALT.jpg })"
            "([S 3 ALTALT]{3 c.jpg 夕焼け &#x1F600;})<FOOT>\r\n");
}

TEST(MakeList, WholePagesByteForByte) {
  const ListCase cases[] = {
      {"two per row, last row completed with a dummy", 2,
       {"a.jpg", "b.jpg", kSep, "c.jpg", kDummy},
       "({a.jpg.jpg|a|3|1|a.jpg|hd}{b.jpg.jpg|b|3|2|b.jpg|hd})({c.jpg.jpg|c|3|3|c.jpg|hd})"},
      {"spacer between two images takes the second image's values", 3,
       {"a.jpg", kSpacer, "b.jpg"},
       "({a.jpg.jpg|a|2|1|a.jpg|hd}[S THTHTH1 b 2 2 b.jpg]{b.jpg.jpg|b|2|2|b.jpg|hd})"},
      {"spacer first in a row is filled by the image after it", 2,
       {kSpacer, "a.jpg", kSep, "b.jpg", kDummy},
       "([S THTHTH1 a 2 1 a.jpg]{a.jpg.jpg|a|2|1|a.jpg|hd})({b.jpg.jpg|b|2|2|b.jpg|hd})"},
      {"spacer after the row's last image keeps its tokens", 3,
       {"a.jpg", "b.jpg", kSpacer},
       "({a.jpg.jpg|a|2|1|a.jpg|hd}{b.jpg.jpg|b|2|2|b.jpg|hd}"
       "[S THTHTH1 IMIMIM1 TOTALPAGES PGPGPG NAMENAME])"},
      {"a row of dummies still opens and closes", 2,
       {"a.jpg", "b.jpg", kSep, kDummy, kDummy, kSep, "c.jpg", kDummy},
       "({a.jpg.jpg|a|3|1|a.jpg|hd}{b.jpg.jpg|b|3|2|b.jpg|hd})()({c.jpg.jpg|c|3|3|c.jpg|hd})"},
      {"no extension, upper-case extension, several dots, comment left out", 3,
       {"photo", "IMG_1.JPG/コメント", "a.b.png"},
       "({photo.|photo|3|1|photo|hd}{IMG_1.JPG.JPG|IMG_1|3|2|IMG_1.JPG|hd}"
       "{a.b.png.png|a.b|3|3|a.b.png|hd})"},
      {"one per row", 1, {"a.jpg", kSep, "b.jpg"},
       "({a.jpg.jpg|a|2|1|a.jpg|hd})({b.jpg.jpg|b|2|2|b.jpg|hd})"},
      {"Japanese names", 2, {"紅葉.jpg", "海.jpg"},
       "({紅葉.jpg.jpg|紅葉|2|1|紅葉.jpg|hd}{海.jpg.jpg|海|2|2|海.jpg|hd})"},
      // The cell tokens run over the whole row built so far: a name holding "PGPGPG" is
      // numbered by its own cell and, as a name, by the next cell of its row.
      {"a name holding a cell token meets the later replacements of its row", 2,
       {"PGPGPG.jpg", "b.jpg"},
       "({1.jpg.jpg|1|2|1|2.jpg|hd}{b.jpg.jpg|b|2|2|b.jpg|hd})"},
      {"clips in cells without the play mark", 2, {"VID.mp4", "CLIPMARK.MOV"},
       "({VID.mp4.mp4|VID|2|1|VID.mp4|hd}{CLIPMARK.MOV.MOV|CLIPMARK|2|2|CLIPMARK.MOV|hd})"},
      {"empty list", 2, {}, ""},
  };
  for (const ListCase& c : cases) {
    GenerateFixture f;
    writePieces(f);
    f.settings.ThumbnailCount = c.rowWidth;
    f.entries(c.entries);
    const Status s = MakeList(f.appFolder(), f.settings, f.fields, f.list);
    EXPECT_TRUE(s.ok) << c.name << ": " << s.message().toStdString();
    EXPECT_EQ(f.outputNames(), QStringList{"hd-list.html"}) << c.name;
    const QString expected = "<HEAD PGPGPG NAMENAME hd " + QString::number(c.rowWidth) + ">" +
                             c.body + "<FOOT TOTALPAGES #bbbbbb ROWCELLS>\r\n";
    EXPECT_EQ(f.page("hd-list.html"), expected) << c.name;
    EXPECT_EQ(f.pageBytes("hd-list.html"), encodeCp932(expected).bytes) << c.name;
  }
}

// A clip's cell gets the play mark with the length the run read, a picture's nothing; the mark
// goes in before the names, so a name holding the token stays as it is.
TEST(MakeList, ClipMarkOverClipsOnly) {
  GenerateFixture f;
  f.listPieces("<HEAD CLIPMARK>", "(", "{CLIPMARK|NAMENAME}", ")", "[S CLIPMARK]", "<FOOT>\r\n");
  f.entries({"a.jpg", "VID.mp4", kSep, "CLIPMARK.MOV", "long.3gp", kSep, kSpacer, "b.m4v"});
  PageContext context{TemplateSet(templateFolderPath(f.appFolder(), f.settings.TemplatePath)),
                      PageValues::from(f.settings, f.fields)};
  ListPageEntries entries(f.list);
  entries.clipSeconds = {{"VID.mp4", 67.4}, {"long.3gp", 3723.6}};
  const ListPageText page = buildListPage(context, f.settings.rowWidth(), entries);
  ASSERT_TRUE(page.error.ok);
  const QString unknown =
      "<span class=\"clip-mark\" role=\"img\" aria-label=\"動画\">&#9654;</span>";
  EXPECT_EQ(page.text,
            "<HEAD CLIPMARK>({|a.jpg}"
            "{<span class=\"clip-mark\" role=\"img\" aria-label=\"動画 1:07\">&#9654; 1:07</span>|"
            "VID.mp4})({" + unknown + "|CLIPMARK.MOV}"
            "{<span class=\"clip-mark\" role=\"img\" aria-label=\"動画 1:02:04\">&#9654; "
            "1:02:04</span>|long.3gp})([S CLIPMARK]{" + unknown + "|b.m4v})<FOOT>\r\n");
  // MakeList reads the lengths itself: with no clip in the images folder, none is known.
  ASSERT_TRUE(MakeList(f.appFolder(), f.settings, f.fields, f.list).ok);
  EXPECT_EQ(f.page("hd-list.html"), "<HEAD CLIPMARK>({|a.jpg}{" + unknown + "|VID.mp4})({" +
                                        unknown + "|CLIPMARK.MOV}{" + unknown +
                                        "|long.3gp})([S CLIPMARK]{" + unknown +
                                        "|b.m4v})<FOOT>\r\n");
}

TEST(MakeList, PageWideTokensRunLastOverEveryPiece) {
  GenerateFixture f;
  f.listPieces("HDHDHD Sample|", "BGCBGC(", "{NAMENAME PARTSPARTS}", ")TCTCTC", "[RETURNRETURN]",
               "|HDHDHD");
  f.fields.freeSearch = "Sample";
  f.fields.freeReplacement = "TCTCTC";  // a value holding a later token gets it filled
  f.entries({"Sample.jpg", kSpacer});
  ASSERT_TRUE(MakeList(f.appFolder(), f.settings, f.fields, f.list).ok);
  EXPECT_EQ(f.page("hd-list.html"),
            "hd #cccccc|#bbbbbb({#cccccc.jpg parts/}[back.html])#cccccc|hd");
}

TEST(MakeList, AnyMissingPieceLeavesTheEarlierPageUntouched) {
  const QString pieces[] = {"temp-listheader.html", "temp-listparts1.html",
                            "temp-listparts2.html", "temp-listparts3.html",
                            "temp-listspacer.html", "temp-listfooter.html"};
  for (const QString& missing : pieces) {
    GenerateFixture f;
    writePieces(f);
    QFile::remove(f.temp.file("tt/" + missing));
    f.temp.write("html/hd-list.html", "earlier page");
    f.entries({"a.jpg", "b.jpg"});  // no spacer: its piece is needed all the same
    const Status s = MakeList(f.appFolder(), f.settings, f.fields, f.list);
    EXPECT_FALSE(s.ok) << missing.toStdString();
    EXPECT_EQ(s.path, f.temp.file("tt/" + missing));
    EXPECT_EQ(f.pageBytes("hd-list.html"), QByteArray("earlier page")) << missing.toStdString();
  }
}

TEST(MakeList, ReadsTheTemplateFolderInsideTheApplicationFolder) {
  GenerateFixture f;
  writePieces(f);
  // A folder of the same name elsewhere, as a full TemplatePath names it: only the last
  // component counts, so the application folder's "tt" is the one read.
  f.temp.write("elsewhere/tt/temp-listheader.html", "WRONG");
  f.settings.TemplatePath = f.temp.file("elsewhere/tt");
  f.entries({"a.jpg", "b.jpg"});
  ASSERT_TRUE(MakeList(f.appFolder(), f.settings, f.fields, f.list).ok);
  EXPECT_TRUE(f.page("hd-list.html").startsWith("<HEAD"));
}

TEST(MakeList, NamesAndFolders) {
  struct {
    const char* name;
    QString header;
    QString outputFolder;  // relative to the temporary folder; "" for an empty field
    bool ok;
    QString written;  // the file expected in the output folder
  } cases[] = {
      {"empty header", "", "html", true, "-list.html"},
      {"output folder with a trailing separator", "hd", "html/", true, "hd-list.html"},
      {"header with a separator", "sub/x", "html", false, ""},
      {"header with a backslash", "..\\x", "html", false, ""},
      {"missing output folder", "hd", "missing", false, ""},
      {"empty output folder", "hd", "", false, ""},
  };
  for (const auto& c : cases) {
    GenerateFixture f;
    writePieces(f);
    f.entries({"a.jpg", "b.jpg"});
    f.fields.header = c.header;
    f.fields.outputFolder = c.outputFolder.isEmpty() ? QString() : f.temp.file(c.outputFolder);
    if (c.outputFolder == "html/") f.fields.outputFolder = f.output() + "/";
    const Status s = MakeList(f.appFolder(), f.settings, f.fields, f.list);
    EXPECT_EQ(s.ok, c.ok) << c.name << ": " << s.message().toStdString();
    EXPECT_EQ(f.outputNames(), c.written.isEmpty() ? QStringList() : QStringList{c.written})
        << c.name;
    EXPECT_EQ(f.temp.names(), (QStringList{"html", "tt"})) << c.name;
  }
}

TEST(MakeList, RelativeOutputFolderIsTheApplicationFoldersWhateverTheCurrentDirectory) {
  GenerateFixture f;
  writePieces(f);
  f.entries({"a.jpg", "b.jpg"});
  f.fields.outputFolder = "./html";
  ASSERT_TRUE(MakeList(f.appFolder(), f.settings, f.fields, f.list).ok);
  EXPECT_EQ(f.outputNames(), QStringList{"hd-list.html"});
}

}  // namespace
