// `--add PROJECT FILE… [--yes]` as a script runs it: the pictures come into the album's images
// folder as a drop on the list brings them, and the project's list gets the names that arrived.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "imagelist/image_list.h"
#include "settings/settings_file.h"
#include "support/qt_printers.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "support/tagged_picture.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

// The project's list after the run, "|" for a separator line.
QString entriesOf(const QString& project) {
  Settings settings;
  FormFields fields;
  ImageList list;
  ReadFile(project, settings, fields, list);
  QStringList out;
  for (const QString& e : list.entries())
    out << (e == ImageList::kSeparator ? QStringLiteral("|") : e);
  return out.join(u' ');
}

TEST(AddCommand, CopiesAppendsAndSaves) {
  if (!haveProgram()) GTEST_SKIP() << "the program is not built: " << FERN_BINARY;
  const struct {
    const char* title;
    QStringList extra;  // after the project and the files
    int exitCode;
    const char* entries;
    bool namesakeAdded;
    const char* err;  // a text standard error holds
  } cases[] = {
      {"--yes: the namesake under a free name",
       {"--yes"},
       0,
       "old.jpg DSC0001.JPG | DSC0001 (2).JPG 旅 😀 #%.jpg",
       true,
       "DSC0001 (2).JPG"},
      {"no terminal, no --yes: the namesake left out and said so",
       {},
       1,
       "old.jpg DSC0001.JPG | 旅 😀 #%.jpg",
       false,
       "--yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder t;
    t.makeFolder("album/html");  // the images folder is missing: it is made
    SettingsText settings;
    settings.filePath = "album/html";  // relative: from the application folder
    settings.header = "trip";
    settings.entries = {"old.jpg", "DSC0001.JPG"};
    t.write("album/html/trip.frn", settings.bytes());
    t.write("album/images/DSC0001.JPG", tagged_picture::picture("old"));
    t.write("camera/DSC0001.JPG", tagged_picture::picture("new"));
    t.write("camera/旅 😀 #%.jpg", tagged_picture::picture("trip"));

    const ProgramOutcome o =
        runProgram(t.path(), QStringList{"--add", "album/html/trip.frn", "camera/DSC0001.JPG",
                                         t.file("camera/旅 😀 #%.jpg")} +
                                 c.extra);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.err))) << o.err.toStdString();
    EXPECT_EQ(entriesOf(t.file("album/html/trip.frn")), QString::fromUtf8(c.entries));
    EXPECT_EQ(t.read("album/images/DSC0001.JPG"), tagged_picture::picture("old"));
    EXPECT_EQ(t.read("album/images/DSC0001 (2).JPG"),
              c.namesakeAdded ? tagged_picture::picture("new") : "");
    EXPECT_EQ(t.read("album/images/旅 😀 #%.jpg"), tagged_picture::picture("trip"));
  }
}

TEST(AddCommand, WhatCannotBeAddedIsNamedAndExitsOne) {
  if (!haveProgram()) GTEST_SKIP() << "the program is not built: " << FERN_BINARY;
  TempFolder t;
  t.makeFolder("album/html");
  SettingsText settings;
  settings.filePath = t.file("album/html");
  t.write("album/html/trip.frn", settings.bytes());
  t.write("camera/a.jpg", tagged_picture::picture("a"));
  const ProgramOutcome o =
      runProgram(t.path(), {"--add", "album/html/trip.frn", "camera/gone.jpg", "camera/a.jpg"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_TRUE(o.err.contains(t.file("camera/gone.jpg") + ": ")) << o.err.toStdString();
  EXPECT_EQ(entriesOf(t.file("album/html/trip.frn")), "a.jpg");

  // A project the reader refuses or cannot open.
  for (const char* project : {"album/html/none.frn", "album/html/trip.txt"}) {
    const ProgramOutcome bad = runProgram(t.path(), {"--add", project, "camera/a.jpg"});
    EXPECT_EQ(bad.exitCode, 2) << project;
  }
}

}  // namespace

namespace {

// Names that look like the file's own lines survive --add and every save after it; a link to
// what is no picture is refused, and the run says so.
TEST(AddCommand, HostileNamesSurviveAndNoPictureIsRefused) {
  if (!haveProgram()) GTEST_SKIP() << "the program is not built: " << FERN_BINARY;
  TempFolder t;
  t.makeFolder("album/html");
  SettingsText settings;
  settings.filePath = t.file("album/html");
  settings.hvCheck = "size";
  t.write("album/html/trip.frn", settings.bytes());
  const QStringList names = {"--filelistend", "FilePath=x.jpg", "Refresh=0", "cr\rname.jpg"};
  QStringList files;
  for (const QString& name : names) files << t.write("camera/" + name, tagged_picture::picture(name.toUtf8()));
  t.write("camera/last.jpg", tagged_picture::picture("last"));
  QFile::link("/etc/passwd", t.file("camera/passwd.jpg"));

  const ProgramOutcome first = runProgram(t.path(), QStringList{"--add", "album/html/trip.frn"} + files);
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
  EXPECT_TRUE(first.err.contains("cr\\rname.jpg → cr_name.jpg")) << first.err.toStdString();
  const ProgramOutcome second = runProgram(
      t.path(), {"--add", "album/html/trip.frn", "camera/last.jpg", "camera/passwd.jpg"});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(second.err.contains("passwd.jpg: 画像ファイルではありません")) << second.err.toStdString();
  EXPECT_EQ(entriesOf(t.file("album/html/trip.frn")),
            "_--filelistend FilePath=x.jpg | Refresh=0 cr_name.jpg | last.jpg");
  EXPECT_FALSE(QFileInfo::exists(t.file("album/images/passwd.jpg")));
  Settings read;
  FormFields fields;
  ImageList list;
  ReadFile(t.file("album/html/trip.frn"), read, fields, list);
  EXPECT_EQ(read.HVCheck, LandscapeTest::BySize);
  EXPECT_EQ(read.RefreshFlag, "1");
}

}  // namespace
