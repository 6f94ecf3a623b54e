// The originals option of a template folder, and the warning about originals that carry the
// place they were taken: read from real files, the place written by exiftool.
#include "settings/originals_option.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "imagelist/picture_facts.h"
#include "support/exif_jpeg.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

// A small JPEG; with a place when latitude is given.
QString writePicture(const TempFolder& temp, const QString& relative, const char* latitude) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  const QString path = temp.write(relative, exif_jpeg::encodeJpeg(image));
  if (latitude) {
    QProcess tool;
    tool.start("exiftool", {"-q", "-overwrite_original", QString("-GPSLatitude=") + latitude,
                            "-GPSLatitudeRef=N", "-GPSLongitude=139.7", "-GPSLongitudeRef=E",
                            "-Model=FERN-1", path});
    EXPECT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0)
        << "exiftool (libimage-exiftool-perl) is needed";
  }
  return path;
}

}  // namespace

TEST(OriginalsOption, FileWords) {
  const struct {
    const char* label;
    const char* content;  // nullptr: no file
    bool linked;
    bool note;
  } cases[] = {
      {"no file links them", nullptr, true, false},
      {"none hides them, whatever the case and the line end", " None\r\n", false, false},
      {"link links them", "link\r\n", true, false},
      {"an empty file links them", "", true, false},
      {"a word not understood links them and says so", "hide", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder temp;
    temp.makeFolder("tt");
    if (c.content) temp.write("tt/originals.txt", c.content);
    const OriginalsOption option = readOriginalsOption(temp.file("tt"));
    EXPECT_EQ(option.linked, c.linked);
    EXPECT_EQ(!option.note.isEmpty(), c.note) << option.note.toStdString();
  }
}

TEST(OriginalsOption, PlaceWarning_HowManyWhichAndHowToHideOnlyWhileLinked) {
  TempFolder temp;
  temp.makeFolder("tt");
  writePicture(temp, "images/旅 😀#%.jpg", "35.6");
  writePicture(temp, "images/plain.jpg", nullptr);
  writePicture(temp, "images/b.jpg", "1.5");
  const QStringList names = {"旅 😀#%.jpg", "plain.jpg", "旅 😀#%.jpg", "b.jpg", "missing.jpg",
                             "../images/b.jpg"};
  EXPECT_EQ(picturesWithPlace(temp.file("images"), names), QStringList({"旅 😀#%.jpg", "b.jpg"}));

  const QStringList notes = originalsNotes(temp.file("tt"), temp.file("images"), names);
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0].section(u':', 0, 0), QString("位置情報 (撮影場所) を含む元の写真が 2 枚あります"));
  EXPECT_TRUE(notes[0].contains("旅 😀#%.jpg、b.jpg。")) << notes[0].toStdString();
  EXPECT_TRUE(notes[0].contains("originals.txt に「none」")) << notes[0].toStdString();

  temp.write("tt/originals.txt", "none");
  EXPECT_TRUE(originalsNotes(temp.file("tt"), temp.file("images"), names).isEmpty());
  EXPECT_TRUE(originalsNotes({}, temp.file("images"), {"plain.jpg"}).isEmpty());
}

// With the originals held back a page shows a screen-size copy, and a GIF never gets one: its
// pages would show a broken picture, so the run says which.
TEST(OriginalsOption, HiddenOriginalsNameThePicturesNoCopyCanBeMadeOf) {
  TempFolder temp;
  temp.makeFolder("tt");
  temp.write("tt/originals.txt", "none");
  const QStringList names = {"a.jpg", "動く 😀.gif", "b.PNG", "c.GIF", "noext"};
  const QStringList notes = originalsNotes(temp.file("tt"), temp.file("images"), names);
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes[0].contains("写真が 3 枚あります: 動く 😀.gif、c.GIF、noext。"))
      << notes[0].toStdString();
  EXPECT_TRUE(originalsNotes(temp.file("tt"), temp.file("images"), {"a.jpg", "b.png"}).isEmpty());
  // Linked, the page shows the original instead, and nothing is missing.
  temp.write("tt/originals.txt", "link");
  EXPECT_TRUE(originalsNotes(temp.file("tt"), temp.file("images"), names).isEmpty());
}
