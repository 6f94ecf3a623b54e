// The headless command line as a user's script sees it: the built program run in a folder,
// its exit status, standard output and standard error.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "generate/generation_run.h"
#include "generate_fixture.h"
#include "platform/file_system.h"
#include "settings/settings_file.h"
#include "settings/template_folder.h"
#include "support/qt_printers.h"
#include "support/run_program.h"
#include "support/settings_text.h"

using namespace album;

namespace {

using Outcome = ProgramOutcome;

// A project file of the 19 lines and the entries, with a window position and size of its own.
QByteArray project(const QString& header, const QString& outputFolder, const QStringList& entries,
                   const QString& saveFlag = "1") {
  // Defaults of SettingsText fill whatever is not set here. The window values are chosen to be
  // recognisable when read back: one test expects 120 as Top and 9000.5 as Width from the file the
  // program saved.
  SettingsText text;
  text.header = header;
  text.filePath = outputFolder;
  text.top = "120";
  text.left = "345";
  text.width = "9000.5";
  text.height = "7005";
  text.templatePath = "tt";
  text.saveFlag = saveFlag;
  text.entries = entries;
  return text.bytes();
}

// Each test gets a fresh application folder through the fixture, and the program runs with that
// folder as its working directory. The relative names "tt", "html" and "html/hd.frn" therefore all
// resolve inside it.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a build without the program reports
    // skipped tests rather than failures.
    if (!haveProgram()) GTEST_SKIP() << "the program is not built: " << FERN_BINARY;
    // The page shows its own image, then previous and next, then its number, so one string
    // comparison checks them all: the second of three images gives "b.jpg<a|c>2/3".
    f.templ("temp-image.html", "IIIIII<PPPPPP|NNNNNN>PGPGPG");
    f.templ("temp-index.html", "TTTTTT>IIIIII");
    f.listPieces("L:", "(", "PGPGPG ", ")", "_", ":E");
  }
  // Writes the project afresh before every run, so a second call in one test starts from the given
  // bytes and not from what the first run saved.
  Outcome generate(const QByteArray& projectBytes, QStringList extra = {}) {
    f.temp.write("html/hd.frn", projectBytes);
    return runProgram(f.temp.path(), QStringList{"--generate", "html/hd.frn"} + extra);
  }
  GenerateFixture f;
};

TEST_F(CommandLine, BadCommandLinesExitTwoWithTheUsage) {
  const QStringList cases[] = {
      {"--bogus"},
      {"--generate"},
      {"--yes"},
      {"--generate", ""},
      {"--generate", "a.frn", "extra"},
      {"--generate", "a.frn", "--generate", "b.frn"},
      {"--generate", "a.frn", "--yes", "--yes"},
      {"--help", "--generate", "a.frn"},
      {"--version", "--help"},
      {"--thumbnails", "a.frn", "--yes"},
      {"--add", "a.frn"},
      {"--add", "a.frn", "x.jpg", "--thumbnails", "a.frn"},
      {"--generate", "a.frn", "x.jpg"},
      {"a.frn"},
      // The public address is --generate's alone, and once.
      {"--public-address", "https://example.jp/"},
      {"--thumbnails", "a.frn", "--public-address", "https://example.jp/"},
      {"--generate", "a.frn", "--public-address", "https://a.jp/", "--public-address",
       "https://b.jp/"},
      // The toolkit's options are the window's: no headless command takes them, and they need
      // their values.
      {"--generate", "a.frn", "-platform", "offscreen"},
      {"-platform"},
  };
  // A usage error has status 2, with the usage on standard error. Standard output stays empty, so
  // a script that captures it gets no stray text.
  for (const QStringList& args : cases) {
    const Outcome o = runProgram(f.temp.path(), args);
    EXPECT_EQ(o.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("使い方: fernlightpage")))
        << args.join(' ').toStdString();
    EXPECT_TRUE(o.out.isEmpty()) << args.join(' ').toStdString();
  }
  // Help that was asked for is a result, not an error: status 0, on standard output, with standard
  // error empty.
  const Outcome help = runProgram(f.temp.path(), {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains("--generate PROJECT"));
  EXPECT_TRUE(help.err.isEmpty());
  const Outcome version = runProgram(f.temp.path(), {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "fernlightpage 0.4.1\n");
  EXPECT_TRUE(version.err.isEmpty());
}

TEST_F(CommandLine, AProjectTheReaderRefusesOrCannotOpenExitsTwo) {
  // The content is a project that other tests generate from without trouble, so the refusal of
  // notes.txt comes from its name. The other two names are not in the folder at all.
  f.temp.write("notes.txt", project("hd", "html", {"a.jpg"}));
  for (const QString& name : {QString("notes.txt"), QString("missing.frn"), QString("X.FRN")}) {
    const Outcome o = runProgram(f.temp.path(), {"--generate", name});
    EXPECT_EQ(o.exitCode, 2) << name.toStdString();
    EXPECT_TRUE(o.err.contains(name)) << o.err.toStdString();
    EXPECT_TRUE(o.out.isEmpty());
  }
  // Nothing was written to the output folder on the way to the error.
  EXPECT_TRUE(f.outputNames().isEmpty());
}

TEST_F(CommandLine, AStoppedRunExitsOneAndSaysWhyInUtf8) {
  struct {
    QByteArray projectBytes;
    QString message;
  } cases[] = {
      {project("", "html", {"a.jpg"}), kNoHeaderMessage},
      {project("hd", "", {"a.jpg"}), kNoFilePathMessage},
      {project("../hd", "html", {"a.jpg"}), kHeaderNotPlainMessage},
      {project("hd", "html", {}), "画像リストが空"},
  };
  // These projects are read without error and stop at the run's own checks, hence status 1 and not
  // the 2 of a file that cannot be read.
  for (const auto& c : cases) {
    const Outcome o = generate(c.projectBytes);
    EXPECT_EQ(o.exitCode, 1) << c.message.toStdString();
    // Without trimming, the closing newline would make split return an empty second part and the
    // count would be 2.
    EXPECT_EQ(o.err.trimmed().split('\n').size(), 1) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
    EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
    // The project file is the one generate() put there itself; the run added nothing to it.
    EXPECT_EQ(f.outputNames(), QStringList{"hd.frn"});
  }
}

TEST_F(CommandLine, ACompleteRunPrintsTheFinalCaptionAndKeepsTheProjectByteForByte) {
  // A complete last row, so the run changes nothing the project file holds: written back with
  // --yes, it comes out byte for byte, window position and size included.
  const QByteArray original =
      project("hd", "./html", {"a.jpg/海", "b.jpg", "c.jpg", "dummy---dummy"});
  const Outcome o = generate(original, {"--yes"});
  EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_TRUE(QRegularExpression(
                  "^Fernlightpage0\\.4\\.1…始\\d\\d:\\d\\d:\\d\\d停\\d\\d:\\d\\d:\\d\\d tt\\n$")
                  .match(o.out)
                  .hasMatch())
      << o.out.toStdString();
  // The question is shown even when --yes answers it. Its carriage returns come out as spaces.
  EXPECT_TRUE(o.err.contains(QString(kOverwriteQuestion).replace('\r', ' ')));
  EXPECT_EQ(f.outputNames(),
            (QStringList{"a.html", "b.html", "c.html", "hd-index.html", "hd-list.html", "hd.frn"}));
  // The dummy is no image: b.jpg is the second of three and not of four, and its neighbours are a
  // and c.
  EXPECT_EQ(f.page("b.html"), "b.jpg<a|c>2/3");
  EXPECT_EQ(f.pageBytes("hd.frn"), original);
}

// --public-address gives the share previews their absolute addresses; one that is none stops
// the run before anything is written, and an empty one writes none.
TEST_F(CommandLine, PublicAddressWritesSharePreviews) {
  // With nothing but this token in the template, the page consists of the share preview alone, so
  // an address that writes none must leave an empty page.
  f.templ("temp-image.html", "SHARESHARE");
  // The space and the # in the name have to be escaped in an address. Save flag "0" leaves the
  // project file and its question out of the test.
  const QByteArray album = project("hd", "./html", {"a b#.jpg", "dummy---dummy"}, "0");
  const Outcome bad = generate(album, {"--public-address", "ftp://example.jp/"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(bad.err.contains(QStringLiteral("公開アドレス"))) << bad.err.toStdString();
  EXPECT_FALSE(f.exists("a b#.html"));

  // The expected address joins three parts: the given one with 旅 as the UTF-8 bytes %E6%97%85, the
  // output folder "./html" as "html", and the page name with %20 for the space and %23 for the #.
  const Outcome o = generate(album, {"--public-address", "https://example.jp/旅"});
  EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_TRUE(f.page("a b#.html")
                  .contains("<meta property=\"og:url\" "
                            "content=\"https://example.jp/%E6%97%85/html/a%20b%23.html\">"))
      << f.page("a b#.html").toStdString();

  EXPECT_EQ(generate(album, {"--public-address", ""}).exitCode, 0);
  EXPECT_EQ(f.page("a b#.html"), QString());
}

TEST_F(CommandLine, WithoutYesTheProjectFileIsNotOverwritten) {
  const QByteArray original = project("hd", "html", {"a.jpg"});  // an incomplete row
  const Outcome o = generate(original);
  EXPECT_EQ(o.exitCode, 0) << "declining is no failure: " << o.err.toStdString();
  EXPECT_TRUE(o.err.contains("上書き"));
  EXPECT_EQ(f.pageBytes("hd.frn"), original);
  // Declining concerns the project file alone; the pages are written all the same.
  EXPECT_TRUE(f.exists("a.html"));

  const Outcome yes = generate(original, {"--yes"});
  EXPECT_EQ(yes.exitCode, 0);
  Settings s;
  FormFields fields;
  ImageList list;
  // Read back through the program's own reader, because the saved file now differs from the
  // original by the added dummy.
  ReadFile(f.temp.file("html/hd.frn"), s, fields, list);
  EXPECT_EQ(list.entries(), (QStringList{"a.jpg", kDummy})) << "saved after the row was completed";
  EXPECT_EQ(fields.Top, 120);
  // 9000.5 is exact in a float, so plain equality holds.
  EXPECT_EQ(fields.Width, 9000.5f);
}

TEST_F(CommandLine, AFileThatCannotBeWrittenExitsOneAndIsNamed) {
  f.temp.makeFolder("html/b.html");  // a folder where the page should go
  const Outcome o = generate(project("hd", "html", {"a.jpg", "b.jpg"}, "0"));
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_TRUE(o.err.contains(f.temp.file("html/b.html"))) << o.err.toStdString();
  EXPECT_EQ(o.out.count('\n'), 1) << "the final caption is printed all the same";
  // One page that fails does not cost the others theirs.
  EXPECT_TRUE(f.exists("a.html"));

  const Outcome missing = generate(project("hd", "nowhere", {"a.jpg"}, "0"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains("出力先のフォルダがありません")) << missing.err.toStdString();
  // A missing output folder is reported, not created.
  EXPECT_FALSE(QFileInfo::exists(f.temp.file("nowhere")));
}

}  // namespace

// A page or project file the user protected from writing stays as it is, and the run says so.
TEST_F(CommandLine, WriteProtectedFilesAreLeftAndNamed) {
  const QByteArray protectedPage = "kept page";
  // The content differs from the page the run would make, so the run has a reason to replace it.
  f.temp.write("html/b.html", protectedPage);
  TempFolder::setReadOnly(f.temp.file("html/b.html"), true);
  const QByteArray original = project("hd", "html", {"a.jpg", "b.jpg"});
  f.temp.write("html/hd.frn", original);
  TempFolder::setReadOnly(f.temp.file("html/hd.frn"), true);
  // Not through generate(), which would write the project file again after it was made read-only.
  const Outcome o = runProgram(f.temp.path(), {"--generate", "html/hd.frn", "--yes"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(f.pageBytes("b.html"), protectedPage);
  EXPECT_EQ(f.pageBytes("hd.frn"), original);
  // Both failures are told in one run, each as full path and reason: the protected page does not
  // keep the project file from being tried.
  for (const char* name : {"html/b.html", "html/hd.frn"})
    EXPECT_TRUE(o.err.contains(f.temp.file(name) + ": " + kWriteProtected)) << o.err.toStdString();
  EXPECT_TRUE(f.exists("a.html"));
  EXPECT_TRUE(f.exists("hd-list.html"));
}
