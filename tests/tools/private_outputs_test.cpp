// Nothing the program writes from a phone's files tells where they were taken, whose they are or
// which device took them: a --thumbnails run over HEIC, AVIF and clips that carry a place, a
// serial number and an owner, with every file it writes read back by exiftool.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include "clips/clip_facts.h"
#include "imagelist/album_paths.h"
#include "support/placed_files.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "support/temp_folder.h"

namespace {

TEST(PrivateOutputs, ThumbnailsCopiesPostersAndWebClipsTellNothing) {
  if (!placed_files::toolsPresent() || !haveProgram())
    GTEST_SKIP() << "vips, exiftool, ffmpeg and the program are needed";
  TempFolder album;
  album.makeFolder(u"app"_qs);
  album.makeFolder(u"html"_qs);
  const QList<placed_files::Placed> files = placed_files::write(album.makeFolder(u"images"_qs));
  ASSERT_FALSE(files.isEmpty());
  SettingsText project;
  project.header = u"trip"_qs;
  project.filePath = album.file(u"html"_qs);
  project.templatePath = u"tt1"_qs;
  for (const placed_files::Placed& f : files) {
    if (!f.place) continue;
    project.entries << f.name;
    // What the reader below finds in each original, so that its silence on the outputs counts.
    EXPECT_FALSE(placed_files::privateTags(album.file(u"images/"_qs + f.name)).isEmpty())
        << f.name.toStdString();
  }
  album.write(u"app/album.frn"_qs, project.bytes());

  const ProgramOutcome run =
      runProgram(album.file(u"app"_qs), {u"--thumbnails"_qs, u"album.frn"_qs});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

  QStringList folders;
  int written = 0;
  QDirIterator it(album.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(album.path()).relativeFilePath(path);
    if (relative.startsWith(u"images/"_qs) || relative.startsWith(u"app/"_qs)) continue;
    ++written;
    folders << relative.section(u'/', 0, 0);
    EXPECT_EQ(placed_files::privateTags(path), QStringList()) << relative.toStdString();
  }
  folders.removeDuplicates();
  folders.sort();
  // Every kind of output is among them: thumbnails of both sizes, both copies, posters and clips.
  QStringList expected{u"clips-web"_qs, u"thumbnails"_qs, u"thumbnails-small"_qs};
  for (const int side : album::kScreenCopySides) expected << album::screenCopiesFolderName(side);
  expected.sort();
  EXPECT_EQ(folders, expected);
  // A thumbnail of each, two sizes, and for a picture its copies, for a clip a poster and a copy.
  int outputs = 0;
  for (const QString& name : project.entries)
    outputs += 2 + (album::isClipName(name) ? 2 : int(std::size(album::kScreenCopySides)));
  EXPECT_EQ(written, outputs);
}

}  // namespace
