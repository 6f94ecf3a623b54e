// The generation run: its checks in their order, the table of images and their neighbours,
// the pages and the project file it writes, its captions, and what it reports.
#include "generate/generation_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <map>
#include <set>

#include "generate/captions.h"
#include "settings/template_folder.h"
#include "platform/path_names.h"
#include "generate_fixture.h"
#include "settings/settings_file.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"

using namespace album;

namespace {

void writeTemplates(const GenerateFixture& f) {
  f.templ("temp-image.html", "IIIIII<PPPPPP|NNNNNN>PGPGPG:COMMENTCOMMENT");
  f.templ("temp-index.html", "TTTTTT>IIIIII");
  f.listPieces("L:", "(", "PGPGPG=NAMENAME ", ")", "_ ", ":E");
}

// What one run needs besides the fixture, and what it leaves behind. Captions and prompt messages
// add up, so a test that runs twice makes a new one for each run. The clock holds two times, the
// start and the end; a third call would show as 99:99:99.
struct Generation {
  FakePrompt prompt;
  ScriptedClock clock{{"10:00:00", "10:00:07"}};
  QStringList captions;
  RunReport report;

  // Works on the fixture's own list, so the dummies that complete a row are still in f.list
  // afterwards. The argument current is the caption standing in the window before the run.
  void go(GenerateFixture& f, const QString& current = kTitle + " tt") {
    report = runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt, clock,
                           [this](const QString& c) { captions << c; }, current);
  }
};

// Every page of the output folder, decoded.
std::map<QString, QString> pages(const GenerateFixture& f) {
  // Comparing whole maps also catches a file too many or one too few, which page by page checks
  // would miss.
  std::map<QString, QString> all;
  for (const QString& name : f.outputNames()) all[name] = f.page(name);
  return all;
}

TEST(GenerationRun, ChecksComeInOrderAndAStoppedRunChangesNothing) {
  using Stop = RunReport::Stop;
  // Several cases break two things at once; the message expected then shows which check comes
  // first. The set-up functions capture nothing, so they convert to plain function pointers.
  struct {
    const char* name;
    void (*setUp)(GenerateFixture&);
    QStringList messages;
    Stop stop;
  } cases[] = {
      {"empty list, even without template folder, says nothing",
       [](GenerateFixture& f) { f.entries({}), f.settings.TemplatePath = "missing"; }, {},
       Stop::EmptyList},
      {"missing template folder is told before the empty output folder",
       [](GenerateFixture& f) { f.settings.TemplatePath = "missing", f.fields.outputFolder.clear(); },
       {kFolderErrorMessage}, Stop::TemplateFolder},
      {"empty template path", [](GenerateFixture& f) { f.settings.TemplatePath.clear(); },
       {kFolderErrorMessage}, Stop::TemplateFolder},
      {"template path naming the application folder's parent",
       [](GenerateFixture& f) { f.settings.TemplatePath = ".."; }, {kFolderErrorMessage},
       Stop::TemplateFolder},
      {"empty output folder is told before the empty header",
       [](GenerateFixture& f) { f.fields.outputFolder.clear(), f.fields.header.clear(); },
       {kNoFilePathMessage}, Stop::OutputFolder},
      {"empty header", [](GenerateFixture& f) { f.fields.header.clear(); }, {kNoHeaderMessage},
       Stop::Header},
      {"header with a slash", [](GenerateFixture& f) { f.fields.header = "../x"; },
       {kHeaderNotPlainMessage}, Stop::HeaderNotPlain},
      {"header with a backslash", [](GenerateFixture& f) { f.fields.header = "a\\b"; },
       {kHeaderNotPlainMessage}, Stop::HeaderNotPlain},
      {"header \".\"", [](GenerateFixture& f) { f.fields.header = "."; }, {kHeaderNotPlainMessage},
       Stop::HeaderNotPlain},
      {"header \"..\"", [](GenerateFixture& f) { f.fields.header = ".."; },
       {kHeaderNotPlainMessage}, Stop::HeaderNotPlain},
  };
  for (const auto& c : cases) {
    GenerateFixture f;
    writeTemplates(f);
    // Saving is switched on, so a project file would appear if a stopped run got that far.
    f.settings.SaveFlag = "1";
    f.entries({"a.jpg"});  // an incomplete row: completing it would show
    c.setUp(f);
    // Taken after the case's set-up, because one case empties the list.
    const QStringList before = f.list.entries();
    Generation run;
    run.go(f);
    EXPECT_EQ(run.prompt.messages, c.messages) << c.name;
    EXPECT_EQ(run.report.stoppedAt, c.stop) << c.name;
    EXPECT_FALSE(run.report.complete()) << c.name;
    EXPECT_TRUE(run.captions.isEmpty()) << c.name;
    // The start time is not even read until all checks have passed.
    EXPECT_EQ(run.clock.calls(), 0) << c.name;
    EXPECT_EQ(f.list.entries(), before) << c.name;
    EXPECT_TRUE(f.outputNames().isEmpty()) << c.name;
    // The application folder holds just the two folders it began with, so neither the missing
    // template folder nor anything beside the output folder was created.
    EXPECT_EQ(f.temp.names(), (QStringList{"html", "tt"})) << c.name;
  }
  // The cases compare with the constants, which would also hold if a text were changed. Here two
  // of the texts themselves are pinned.
  EXPECT_EQ(kNoFilePathMessage, QStringLiteral("File Pathが指定されていません"));
  EXPECT_EQ(kNoHeaderMessage, QStringLiteral("Headerが指定されていません"));
}

TEST(GenerationRun, NeighboursWrapAroundAndSkipEverySpecialEntry) {
  // Neighbours are counted among the images alone, in a ring. For a, b and c with dummies and
  // separators between them, a has c before it and b after it, and c has b before it and a after
  // it.
  struct {
    const char* name;
    QStringList entries;
    std::map<QString, QString> imagePages;
    QString list;
  } cases[] = {
      {"one image links to itself", {"a.jpg/solo"}, {{"a.html", "a.jpg<a|a>1/1:solo"}},
       "L:(1=a.jpg ):E"},
      {"two images link to each other both ways", {"a.jpg", "b.jpg"},
       {{"a.html", "a.jpg<b|b>1/2:"}, {"b.html", "b.jpg<a|a>2/2:"}}, "L:(1=a.jpg 2=b.jpg ):E"},
      {"three images among dummies, spacers and separators",
       {"a.jpg", kDummy, kSep, "b.jpg/び", kSpacer, kSep, "c.jpg"},
       {{"a.html", "a.jpg<c|b>1/3:"}, {"b.html", "b.jpg<a|c>2/3:び"}, {"c.html", "c.jpg<b|a>3/3:"}},
       "L:(1=a.jpg )(2=b.jpg _ )(3=c.jpg ):E"},
      {"four images: the middle ones have plain neighbours",
       {"a.jpg", "b.jpg", kSep, "c.jpg", "d.jpg"},
       {{"a.html", "a.jpg<d|b>1/4:"}, {"b.html", "b.jpg<a|c>2/4:"}, {"c.html", "c.jpg<b|d>3/4:"},
        {"d.html", "d.jpg<c|a>4/4:"}},
       "L:(1=a.jpg 2=b.jpg )(3=c.jpg 4=d.jpg ):E"},
      {"no image at all: only the index and the list page", {kDummy, kSpacer}, {}, "L:(_ ):E"},
  };
  for (const auto& c : cases) {
    GenerateFixture f;
    writeTemplates(f);
    f.entries(c.entries);
    Generation run;
    run.go(f);
    EXPECT_TRUE(run.report.complete()) << c.name;
    // Special entries get no page and do not count: seven entries with three images make three
    // image pages.
    EXPECT_EQ(run.report.imagePages, int(c.imagePages.size())) << c.name;
    std::map<QString, QString> expected = c.imagePages;
    // The index is made from the first entry whatever that is, in the last case from a dummy.
    expected["hd-index.html"] = "hd>" + GetBaseName(GetFN(c.entries.first()));
    expected["hd-list.html"] = c.list;
    EXPECT_EQ(pages(f), expected) << c.name;
  }
}

TEST(GenerationRun, PagesSharingABaseNameKeepTheOneWrittenLast) {
  // Rows 1 to N-2 first, then row 0, then row N-1.
  struct {
    QStringList entries;
    QString remains;
  } cases[] = {
      {{"a.jpg", "a.png", "c.jpg", kDummy}, "a.jpg<c|a>1/3:"},  // row 1 is overwritten by row 0
      {{"b.jpg", "a.jpg", kSep, "a.png", kDummy}, "a.png<a|b>3/3:"},  // row 1 by row N-1
  };
  // In the first album row 1 is a.png and row 0 is a.jpg. Both make a.html, and row 0 is written
  // later, so a.jpg stays. In the second, a.jpg is row 1 and a.png is the last row, so a.png
  // stays.
  for (const auto& c : cases) {
    GenerateFixture f;
    writeTemplates(f);
    f.entries(c.entries);
    Generation run;
    run.go(f);
    EXPECT_EQ(f.page("a.html"), c.remains) << c.entries.join(",").toStdString();
  }
}

TEST(GenerationRun, ManyPagesComeOutAsWrittenOneByOne) {
  // Enough pages that they are made on several threads in many batches; in the second album
  // two far-apart images share a base name, and the one written last must still remain.
  constexpr int kImages = 1500;
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "with a shared base name" : "every name its own");
    QStringList entries;
    QStringList names;
    for (int i = 0; i < kImages; ++i) {
      names << QStringLiteral("p%1.jpg").arg(i);
      // Row 900 takes the base name of row 3, so both make p3.html and there is no p900.html.
      if (shared && i == 900) names.last() = QStringLiteral("p3.png");
      entries << names.last() + QStringLiteral("/c%1").arg(i);
    }
    GenerateFixture f;
    writeTemplates(f);
    f.entries(entries);
    Generation run;
    run.go(f);
    ASSERT_TRUE(run.report.complete());
    EXPECT_EQ(run.report.imagePages, kImages);
    // The page of row k worked out from the names alone. Adding kImages before the remainder keeps
    // the index from going negative: row 0 has (0 + 1499) % 1500 = 1499 before it. The neighbours
    // of row 900 name it as p3.
    auto expected = [&](int k) {
      return QStringLiteral("%1<%2|%3>%4/%5:c%6")
          .arg(names[k], GetBaseName(names[(k + kImages - 1) % kImages]),
               GetBaseName(names[(k + 1) % kImages]), QString::number(k + 1),
               QString::number(kImages), QString::number(k));
    };
    for (int k = 0; k < kImages; ++k) {
      // Row 3 is written before row 900, which takes its page.
      if (shared && k == 3) continue;
      ASSERT_EQ(f.page(GetBaseName(names[k]) + ".html"), expected(k)) << k;
    }
    // 1500 image pages with the index and the list make 1502 files, and one fewer when two images
    // share a page.
    EXPECT_EQ(int(f.outputNames().size()), kImages + 2 - (shared ? 1 : 0));
  }
}

// A rerun of many pages, compared with the disk in batches on several threads, after the
// pages were tampered with in every way a page can differ: exactly the pages whose bytes are
// not the run's are replaced, and a link to the right bytes is left as it is.
TEST(GenerationRun, ARerunOfManyPagesReplacesExactlyThePagesThatDiffer) {
  constexpr int kImages = 1200;
  QStringList entries;
  for (int i = 0; i < kImages; ++i) entries << QStringLiteral("p%1.jpg/c%1").arg(i);
  GenerateFixture f;
  writeTemplates(f);
  f.entries(entries);
  Generation first;
  first.go(f);
  ASSERT_TRUE(first.report.complete());
  const std::map<QString, QString> expected = pages(f);
  auto html = [&](int k) { return f.temp.file(QStringLiteral("html/p%1.html").arg(k)); };
  // lstat describes a link itself and not the file it points to, so a link that was replaced by a
  // page shows up as a change. A path that does not exist gives 0.
  auto inode = [&](const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  // The inode number tells a page that was replaced by a new file from one left alone, even where
  // the bytes are the same.
  std::map<int, ino_t> before;
  for (int k = 0; k < kImages; ++k) before[k] = inode(html(k));

  const QByteArray page10 = f.temp.read("html/p10.html");
  // The page reads "p10.jpg<p9|p11>11/1200:c10" and has a single colon, so the size stays as it
  // was and the difference shows only when the bytes are compared.
  f.temp.write("html/p10.html", QByteArray(page10).replace(':', ';'));  // one byte differs
  f.temp.write("html/p500.html", f.temp.read("html/p500.html") + ' ');  // one byte longer
  f.temp.write("html/p501.html", f.temp.read("html/p501.html").chopped(1));  // one shorter
  const QString right = f.temp.write("elsewhere/right.html", f.temp.read("html/p800.html"));
  // QFile::link does not replace a file that exists, so the page has to go first.
  QFile::remove(html(800));
  ASSERT_TRUE(QFile::link(right, html(800)));
  const QString wrong = f.temp.write("elsewhere/wrong.html", "wrong");
  QFile::remove(html(900));
  ASSERT_TRUE(QFile::link(wrong, html(900)));
  // This page is simply missing, and the run must make it again.
  QFile::remove(html(1100));
  // Page 800 is left out on purpose: what its link leads to has the right bytes, so it counts as
  // unchanged.
  const std::set<int> tampered = {10, 500, 501, 900, 1100};
  // The files that stand there now: a page removed above gave its inode number back, and the
  // system may hand that number to the page the run writes in its place.
  for (const int k : {800, 900, 1100}) before[k] = inode(html(k));

  Generation second;
  second.go(f);
  ASSERT_TRUE(second.report.complete()) << failureMessage(second.report).toStdString();
  EXPECT_EQ(pages(f), expected);
  // Tested in both directions: the five tampered pages must be new files, and the other 1195 must
  // still be the files that stood there.
  for (int k = 0; k < kImages; ++k)
    EXPECT_EQ(inode(html(k)) != before[k], tampered.count(k) == 1) << k;
  EXPECT_TRUE(QFileInfo(html(800)).isSymLink());
  // The link to wrong bytes gives way to a real page. The file it pointed to keeps its content, so
  // the run did not write through the link.
  EXPECT_FALSE(QFileInfo(html(900)).isSymLink());
  EXPECT_EQ(f.temp.read("elsewhere/wrong.html"), "wrong");
}

TEST(GenerationRun, AnImagePageNamedLikeTheListPageGivesWayToIt) {
  // The list page is made while the image pages are written, but it is compared and written
  // after them: the page of "hd-list.jpg" is overwritten by the list, in every run.
  GenerateFixture f;
  writeTemplates(f);
  // With the header "hd" the list page is hd-list.html, which is also the page name of this second
  // image.
  f.entries({"a.jpg", "hd-list.jpg"});
  // The second run finds the list standing where the image page belongs, and must still end with
  // the list there.
  for (int run = 0; run < 2; ++run) {
    Generation generation;
    generation.go(f);
    EXPECT_TRUE(generation.report.complete()) << run;
    EXPECT_EQ(f.page("hd-list.html"), "L:(1=a.jpg 2=hd-list.jpg ):E") << run;
  }
}

TEST(GenerationRun, CaptionsCompletedRowsAndReport) {
  GenerateFixture f;
  writeTemplates(f);
  f.settings.TemplatePath = "/other/place/tt";  // only the last component counts
  // With three to a row, d.jpg stands alone in the last one and needs two dummies.
  f.settings.ThumbnailCount = 3;
  f.entries({"a.jpg", "b.jpg", "c.jpg", kSep, "d.jpg", kSep});
  Generation run;
  // The old caption carries the times and template name of an earlier run. None of it may be left
  // in the new captions, which go back to the bare title.
  run.go(f, kTitle + "…始01:00:00停01:00:09 old");
  EXPECT_EQ(run.captions, (QStringList{kTitle + "…始10:00:00",
                                       kTitle + "…始10:00:00停10:00:07 tt"}));
  EXPECT_EQ(run.report.startTime, "10:00:00");
  EXPECT_EQ(run.report.endTime, "10:00:07");
  EXPECT_TRUE(run.prompt.messages.isEmpty());
  // The trailing separator went, and dummies complete the last row; they stay after the run.
  EXPECT_EQ(f.list.entries(),
            (QStringList{"a.jpg", "b.jpg", "c.jpg", kSep, "d.jpg", kDummy, kDummy}));
  // The dummies are in the list of entries, but the list page shows no cell for them.
  EXPECT_EQ(f.page("hd-list.html"), "L:(1=a.jpg 2=b.jpg 3=c.jpg )(4=d.jpg ):E");
}

TEST(GenerationRun, TemplatesComeFromTheCheckedFolderOnly) {
  GenerateFixture f;
  writeTemplates(f);
  // A folder of the same name elsewhere, and the template path points straight at it. Its last
  // component "tt" is what counts, looked up in the application folder, so WRONG must not reach
  // any page.
  f.temp.write("other/tt/temp-image.html", "WRONG");
  f.temp.write("other/tt/temp-index.html", "WRONG");
  f.settings.TemplatePath = f.temp.file("other/tt");
  f.entries({"a.jpg", "b.jpg"});
  Generation run;
  run.go(f);
  EXPECT_TRUE(run.report.complete());
  EXPECT_EQ(f.page("a.html"), "a.jpg<b|b>1/2:");
  EXPECT_EQ(f.page("hd-index.html"), "hd>a");
}

TEST(GenerationRun, ProjectFileFollowsSaveFlagAndTheOverwriteQuestion) {
  // An outcome of nullopt means that saving was not attempted at all, which is different from a
  // save that was declined.
  struct {
    const char* name;
    QString saveFlag;
    bool existing;
    std::initializer_list<bool> answers;
    bool asked;
    std::optional<SaveResult::Outcome> outcome;
    bool replaced;
  } cases[] = {
      {"off", "0", true, {}, false, std::nullopt, false},
      {"empty counts as off", "", false, {}, false, std::nullopt, false},
      {"on, new file", "1", false, {}, false, SaveResult::Written, true},
      {"the text of a number counts", "1.0", false, {}, false, SaveResult::Written, true},
      {"on, existing file, No keeps it", "1", true, {false}, true, SaveResult::Declined, false},
      {"on, existing file, Yes replaces it", "1", true, {true}, true, SaveResult::Written, true},
  };
  for (const auto& c : cases) {
    GenerateFixture f;
    writeTemplates(f);
    f.settings.SaveFlag = c.saveFlag;
    f.entries({"a.jpg/海"});
    if (c.existing) f.temp.write("html/hd.frn", "older project");
    Generation run;
    // The answers are queued before the run, since the prompt is asked in the middle of it.
    for (bool a : c.answers) run.prompt.answer(a);
    run.go(f);
    EXPECT_EQ(run.prompt.questions, c.asked ? QStringList{kOverwriteQuestion} : QStringList())
        << c.name;
    // Must stop the test when it fails, because the next check looks into the optional.
    ASSERT_EQ(run.report.projectFile.has_value(), c.outcome.has_value()) << c.name;
    if (c.outcome) {
      EXPECT_EQ(run.report.projectFile->outcome, *c.outcome) << c.name;
    }
    EXPECT_TRUE(run.report.complete()) << c.name << ": declining is the user's choice";
    EXPECT_EQ(run.captions.size(), 2) << c.name;
    const QByteArray file = f.pageBytes("hd.frn");
    if (c.replaced) {
      // The store as it stands after the run: the completed row included.
      Settings s;
      FormFields fields;
      ImageList list;
      ASSERT_TRUE(ReadFile(f.temp.file("html/hd.frn"), s, fields, list).opened) << c.name;
      // Two thumbnails to a row and one image: the saved list has the dummy that the run added.
      EXPECT_EQ(list.entries(), (QStringList{"a.jpg/海", kDummy})) << c.name;
      EXPECT_EQ(fields.header, "hd") << c.name;
    } else {
      // Where there was no file before, there is still none, which reads as empty bytes.
      EXPECT_EQ(file, c.existing ? QByteArray("older project") : QByteArray()) << c.name;
    }
  }
}

// From the second run on the project file is there: the question carries a check box, and a Yes
// with it ticked stops the question for the project, the file written keeping that. A No never
// stops it, ticked or not.
TEST(GenerationRun, OverwriteQuestionsCheckBoxStopsItForTheProject) {
  // A tick alone changes nothing; it takes the Yes with it. The second run shows what was
  // remembered: with the question stopped the file is written unasked, otherwise the question
  // comes once more.
  const struct {
    const char* name;
    int button;  // 0 はい, 1 いいえ
    bool checked;
    bool replaced;
    bool askedAgain;
  } cases[] = {
      {"Yes, ticked: not asked again", 0, true, true, false},
      {"Yes, not ticked: asked again", 0, false, true, true},
      {"No, ticked: kept, asked again", 1, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GenerateFixture f;
    writeTemplates(f);
    f.settings.SaveFlag = "1";
    f.entries({"a.jpg"});
    f.temp.write("html/hd.frn", "older project");
    Generation first;
    first.prompt.choose(c.button, c.checked);
    first.go(f);
    // Must hold before the entry is looked at below. The question is asked once in a run.
    ASSERT_EQ(first.prompt.asked.size(), 1);
    EXPECT_EQ(first.prompt.asked[0].text, kOverwriteQuestion);
    EXPECT_EQ(first.prompt.asked[0].checkText, "今後このプロジェクトでは確認しない");
    EXPECT_EQ(first.report.projectFile->outcome,
              c.replaced ? SaveResult::Written : SaveResult::Declined);
    EXPECT_EQ(first.report.answers.askBeforeReplacing, c.askedAgain);

    // The window takes the answers over; the file written keeps them.
    f.settings.answers = first.report.answers;
    if (c.replaced) {
      // Read into fresh settings, so the answers compared can only come from the file.
      Settings read;
      FormFields fields;
      ImageList list;
      ASSERT_TRUE(ReadFile(f.temp.file("html/hd.frn"), read, fields, list).opened);
      EXPECT_EQ(read.answers, first.report.answers);
    }
    // A second image makes this project differ from the one the first run had to save.
    f.entries({"a.jpg", "b.jpg"});
    Generation second;
    second.go(f);  // an unexpected question is answered No
    // No answer is queued for this run, so a question that does come is declined. Question count
    // and outcome therefore have to change together.
    EXPECT_EQ(second.prompt.questions.size(), c.askedAgain ? 1 : 0);
    EXPECT_EQ(second.report.projectFile->outcome,
              c.askedAgain ? SaveResult::Declined : SaveResult::Written);
  }
}

TEST(GenerationRun, MissingOutputFolderIsReportedOnceAndNotCreated) {
  GenerateFixture f;
  writeTemplates(f);
  // Saving is on, yet no project file may be attempted: its folder is the one that is missing.
  f.settings.SaveFlag = "1";
  f.fields.outputFolder = f.temp.file("missing");
  f.entries({"a.jpg", "b.jpg"});
  Generation run;
  run.go(f);
  // The run passed its checks and went on to the end, but it is not complete, because something
  // failed on the way.
  EXPECT_TRUE(run.report.reachedEnd());
  EXPECT_FALSE(run.report.complete());
  // One failure for the folder, not one for each page that could not be written there.
  ASSERT_EQ(run.report.failures.size(), 1);
  EXPECT_EQ(run.report.failures[0].path, f.temp.file("missing"));
  EXPECT_FALSE(run.report.projectFile.has_value());
  EXPECT_FALSE(QFileInfo::exists(f.temp.file("missing")));
  EXPECT_EQ(run.captions.size(), 2) << "the finished caption is shown all the same";
  EXPECT_TRUE(run.prompt.messages.isEmpty()) << "the caller shows the failures";
}

TEST(GenerationRun, OutputFolderCutShortByANulCountsAsMissing) {
  GenerateFixture f;
  writeTemplates(f);
  f.temp.makeFolder("elsewhere");
  // Taken as a C string the path would end at the NUL and name the existing "html"; taken whole it
  // leads to "elsewhere". Neither folder may receive a page.
  f.fields.outputFolder = f.output() + QChar(0) + "/../elsewhere";
  f.entries({"a.jpg", "b.jpg"});
  Generation run;
  run.go(f);
  ASSERT_EQ(run.report.failures.size(), 1);
  EXPECT_TRUE(f.outputNames().isEmpty());
  EXPECT_TRUE(f.temp.names("elsewhere").isEmpty());
  EXPECT_TRUE(displayLine(run.report.failures[0]).contains("\\0")) << "the NUL is shown";
}

TEST(GenerationRun, TemplateFolderWithoutTemplatesReportsWhatEachMissingFileCost) {
  GenerateFixture f;
  // The folder exists, so the check for it passes and the run meets the missing files one by one.
  f.temp.makeFolder("tt");
  f.entries({"a.jpg", "b.jpg", kSep, "c.jpg", kDummy});
  Generation run;
  run.go(f);
  EXPECT_TRUE(run.report.reachedEnd());
  ASSERT_EQ(run.report.failures.size(), 3) << "image template once, index, list";
  EXPECT_EQ(run.report.failures[0].path, f.temp.file("tt/temp-image.html"));
  // The image template is reported once, with the number of pages it cost: three images, so 3.
  EXPECT_TRUE(run.report.failures[0].reason.contains("3")) << run.report.failures[0].reason.toStdString();
  EXPECT_EQ(run.report.failures[1].path, f.temp.file("tt/temp-index.html"));
  // All six list pieces are missing, but only the first is reported, since without it there is no
  // list page anyway.
  EXPECT_EQ(run.report.failures[2].path, f.temp.file("tt/temp-listheader.html"));
  EXPECT_TRUE(f.outputNames().isEmpty());
  EXPECT_EQ(run.captions.size(), 2);
}

TEST(GenerationRun, APageThatCannotBeReplacedIsReportedAndKeepsItsOlderVersion) {
  GenerateFixture f;
  writeTemplates(f);
  f.entries({"a.jpg", "b.jpg", kSep, "c.jpg", kDummy});
  f.temp.write("html/b.html", "older b");
  // Makes the rename of this one page fail, which is the step that would put the new version in
  // the place of the old.
  ScopedFaultHook hook([](FileOp op, const QString& path) {
    return op == FileOp::Rename && path.endsWith("/b.html");
  });
  Generation run;
  run.go(f);
  EXPECT_FALSE(run.report.complete());
  ASSERT_EQ(run.report.failures.size(), 1);
  EXPECT_TRUE(run.report.failures[0].path.endsWith("/b.html"));
  // Pages that were written are counted, not pages that were tried: two of three.
  EXPECT_EQ(run.report.imagePages, 2);
  EXPECT_EQ(f.page("b.html"), "older b");
  // The exact listing also shows that the failed replacement left no temporary file behind.
  EXPECT_EQ(f.outputNames(),
            (QStringList{"a.html", "b.html", "c.html", "hd-index.html", "hd-list.html"}));
  EXPECT_TRUE(failureMessage(run.report).contains(run.report.failures[0].message()));
}

TEST(GenerationRun, AnEntryThatIsNoPlainFileNameGetsNoPageAnywhere) {
  GenerateFixture f;
  writeTemplates(f);
  // The backslashes would lead out of the output folder if the name were used as a path.
  f.entries({"a.jpg", "..\\..\\evil.jpg", kSep, "c.jpg", kDummy});
  Generation run;
  run.go(f);
  ASSERT_EQ(run.report.failures.size(), 1);
  // The failure names the entry as it stands in the list, as there is no page path to give.
  EXPECT_EQ(run.report.failures[0].path, "..\\..\\evil.jpg");
  // Its neighbours keep their numbers and name it as the list does.
  EXPECT_EQ(f.page("a.html"), "a.jpg<c|evil>1/3:");
  EXPECT_EQ(f.page("c.html"), "c.jpg<evil|a>3/3:");
  EXPECT_EQ(f.outputNames(), (QStringList{"a.html", "c.html", "hd-index.html", "hd-list.html"}));
  // Nothing was written beside the output folder either.
  EXPECT_EQ(f.temp.names(), (QStringList{"html", "tt"}));
}

TEST(GenerationRun, ARerunReplacesOnlyThePagesWhoseBytesChange) {
  GenerateFixture f;
  writeTemplates(f);
  f.entries({"a.jpg", "b.jpg/old", kSep, "c.jpg", kDummy});
  Generation first;
  first.go(f);
  // Modification times by page name. Unlike a comparison of contents, they show a page that was
  // written again with the same bytes.
  auto modified = [&] {
    std::map<QString, QDateTime> times;
    for (const QString& name : f.outputNames())
      times[name] = QFileInfo(f.temp.file("html/" + name)).lastModified();
    return times;
  };
  const std::map<QString, QDateTime> before = modified();
  // Gives the clock time to move on, so that a page written again would have a later time and not
  // pass for untouched.
  QThread::msleep(20);
  Generation second;
  second.go(f);
  EXPECT_TRUE(second.report.complete());
  EXPECT_EQ(modified(), before);

  // A comment of the same length: only the page that shows it is replaced.
  f.list.setEntry(1, "b.jpg/new");
  Generation third;
  third.go(f);
  EXPECT_TRUE(third.report.complete());
  EXPECT_EQ(f.page("b.html"), "b.jpg<a|c>2/3:new");
  // Only the image page shows comments. The neighbours, the index and the list do not, so they
  // must keep their times although the entry changed.
  for (const auto& [name, time] : modified())
    EXPECT_EQ(time != before.at(name), name == "b.html") << name.toStdString();
}

TEST(FailureMessage, AHugePathIsShortenedInItsMiddle) {
  // The bound of 700 is far below the length of the path, and both ends must survive: the start
  // tells the folder and the end tells the file and the reason.
  const QString path = "/album/" + QString(100000, u'o') + "/end.html";
  const QString line = displayLine(Status::Error(StatusKind::Other, path, "理由"));
  EXPECT_LT(line.size(), 700);
  EXPECT_TRUE(line.startsWith("/album/ooo"));
  EXPECT_TRUE(line.endsWith("/end.html: 理由"));
  // A short path is shown in full.
  EXPECT_EQ(displayLine(Status::Error(StatusKind::Other, "a.html", "理由")), "a.html: 理由");
}

TEST(FailureMessage, ListsEveryFailureUpToALimit) {
  RunReport none;
  EXPECT_EQ(failureMessage(none), QString());
  RunReport many;
  for (int i = 0; i < 25; ++i)
    many.failures << Status::Error(StatusKind::Other, QString("p%1.html").arg(i), "理由");
  const QStringList lines = failureMessage(many).split(u'\r');
  EXPECT_EQ(lines.size(), 22);
  EXPECT_EQ(lines[1], "p0.html: 理由");
  EXPECT_TRUE(lines.last().contains("5"));
  RunReport project;
  // A project file that could not be saved is kept apart from the page failures, yet it has to
  // appear in the message and make the run incomplete.
  project.projectFile = SaveResult{SaveResult::Failed,
                                   Status::Error(StatusKind::NoSpace, "x.frn", "disk full"), {}, {}};
  EXPECT_TRUE(failureMessage(project).contains("x.frn: disk full"));
  EXPECT_FALSE(project.complete());
}

}  // namespace

// A cancel read between two pages: the pages written before it stand as an uncancelled run
// writes them, none after it, and neither the index and list pages nor the project file.
TEST(GenerationRun, CancelBetweenPagesLeavesWholePagesAndNothingAfter) {
  constexpr int kImages = 1500;  // made in batches on several threads, ahead of the writing
  // Every image has its own name and comment, so no page overwrites another and each can be told
  // from the rest.
  QStringList entries;
  for (int i = 0; i < kImages; ++i) entries << QStringLiteral("p%1.jpg/c%1").arg(i);
  // The rows in the order their pages are written: 1 to N-2, then 0, then N-1.
  QStringList written;
  // For 1500 images this is p1 to p1498, then p0, then p1499. The pages left by a cancel must be
  // the beginning of this list.
  for (int k = 1; k <= kImages - 2; ++k) written << QStringLiteral("p%1.html").arg(k);
  written << "p0.html" << QStringLiteral("p%1.html").arg(kImages - 1);
  const auto setUp = [&](GenerateFixture& f) {
    writeTemplates(f);
    f.entries(entries);
    // With saving on, a missing project file can only be the doing of the cancel.
    f.settings.SaveFlag = "1";
  };
  // One run without a cancel gives the pages that the cancelled runs are measured against.
  GenerateFixture whole;
  setUp(whole);
  Generation reference;
  reference.go(whole);
  ASSERT_TRUE(reference.report.complete());
  const std::map<QString, QString> expected = pages(whole);

  struct {
    const char* name;
    int cancelAfter;  // image pages written when the user cancels
  } cases[] = {
      {"before the first page", 0},
      {"after a few pages", 5},
      {"far into the run", 1000},
      {"after the last image page", kImages},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GenerateFixture f;
    setUp(f);
    std::atomic<bool> cancel = false;
    std::vector<std::pair<int, int>> heard;
    RunControl control;
    control.cancel = &cancel;
    // Called with the number of pages written so far, first with 0. A cancelAfter of 0 is
    // therefore set before any page is written, and one of 5 right after the fifth.
    control.progress = [&](int done, int total) {
      heard.emplace_back(done, total);
      if (done >= c.cancelAfter) cancel = true;
    };
    Generation run;
    run.report = runGeneration(f.appFolder(), f.settings, f.fields, f.list, run.prompt,
                               run.clock, [&](const QString& text) { run.captions << text; },
                               kTitle + " tt", control);
    EXPECT_TRUE(run.report.cancelled);
    EXPECT_FALSE(run.report.complete());
    EXPECT_EQ(run.report.imagePages, c.cancelAfter);
    // The total is the whole plan, the index and list pages included, and a cancel does not lower
    // it.
    EXPECT_EQ(run.report.pagesToWrite, kImages + 2);
    std::map<QString, QString> left = pages(f);
    std::map<QString, QString> kept;
    // After 5 pages these are p1.html to p5.html. p0.html is not among them, as it comes near the
    // end of the order.
    for (int i = 0; i < c.cancelAfter; ++i) kept[written[i]] = expected.at(written[i]);
    // After the last image page all 1500 are there, but still neither index nor list.
    EXPECT_EQ(left, kept);
    EXPECT_EQ(run.prompt.questions, QStringList()) << "no project file, so no question";
    // The finished caption all the same, with the run's end time.
    ASSERT_EQ(run.captions.size(), 2);
    EXPECT_TRUE(run.captions[1].contains("停10:00:07")) << run.captions[1].toStdString();
    // Every page heard of in its order, of the same total, from nothing written on.
    ASSERT_FALSE(heard.empty());
    // Progress opens with nothing written and the full total, 0 of 1502.
    EXPECT_EQ(heard.front(), std::make_pair(0, kImages + 2));
    for (size_t i = 1; i < heard.size(); ++i)
      EXPECT_EQ(heard[i], std::make_pair(int(i), kImages + 2)) << i;
    // Nothing more is reported once the cancel has been set.
    EXPECT_EQ(heard.back().first, c.cancelAfter);
    const QString told = cancelMessage(run.report);
    // The message counts images, so it says "5 / 1500" and not 5 of 1502.
    EXPECT_TRUE(told.contains(QStringLiteral("%1 / %2").arg(c.cancelAfter).arg(kImages)))
        << told.toStdString();
  }
  // Without a cancel the same control hears of every page, the index and list pages last.
  GenerateFixture f;
  setUp(f);
  std::atomic<bool> cancel = false;
  int last = -1;
  // The flag is there but stays false, which must make no difference to the run.
  RunControl control{[&](int done, int) { last = done; }, &cancel};
  Generation run;
  run.report = runGeneration(f.appFolder(), f.settings, f.fields, f.list, run.prompt, run.clock,
                             nullptr, kTitle, control);
  EXPECT_TRUE(run.report.complete());
  // 1500 images, the index and the list. The project file is written in this run too, but progress
  // does not count it.
  EXPECT_EQ(last, kImages + 2);
  std::map<QString, QString> all = pages(f), same = expected;
  all.erase("hd.frn"), same.erase("hd.frn");  // it names the fixture's own folders
  EXPECT_EQ(all, same);
  // There is no cancel message to show for a run that was not cancelled.
  EXPECT_EQ(cancelMessage(run.report), QString());
}
