// The place (and the date and camera) read from every kind of file a phone gives, through the
// one reader the warning and the publish question use: HEIC and AVIF (their EXIF and XMP items),
// MOV and MP4 (their location atoms), each with a place and without, made at test time.
#include "imagelist/entry_metadata.h"

#include <gtest/gtest.h>

#include "imagelist/picture_facts.h"
#include "support/placed_files.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

TEST(EntryMetadata, ThePlaceOfEveryKindIsFoundAndNamed) {
  if (!placed_files::toolsPresent()) GTEST_SKIP() << "vips, exiftool and ffmpeg are needed";
  TempFolder temp;
  const QList<placed_files::Placed> files = placed_files::write(temp.path());
  ASSERT_FALSE(files.isEmpty());
  QStringList names, expected;
  for (const placed_files::Placed& f : files) {
    SCOPED_TRACE(f.name.toStdString());
    const QString path = temp.file(f.name);
    EXPECT_EQ(metadataFormOf(path), f.clip ? MetadataForm::Clip : MetadataForm::Heif);
    const PictureMetadata facts = entryMetadataOf(path);
    EXPECT_TRUE(facts.read.ok) << facts.read.message().toStdString();
    EXPECT_EQ(facts.hasPlace(), f.place) << facts.place.keys.join(u' ').toStdString();
    EXPECT_EQ(placeFactsOf(path).any(), f.place);
    names << f.name;
    if (f.place) expected << f.name;
  }
  // The warning's list: the placed ones, in the list's order, every kind among them.
  EXPECT_EQ(picturesWithPlace(temp.path(), names), expected);
  // The form each place was found in.
  EXPECT_TRUE(placeFactsOf(temp.file(u"gps.heic"_qs)).keys.contains(u"Exif.GPSInfo.GPSLatitude"_qs));
  EXPECT_EQ(placeFactsOf(temp.file(u"city.heic"_qs)).keys, QStringList{u"Xmp.photoshop.City"_qs});
  EXPECT_TRUE(placeFactsOf(temp.file(u"iso6709.mov"_qs))
                  .keys.contains(u"com.apple.quicktime.location.ISO6709"_qs));
  // A HEIC's date and camera reach the pages as a JPEG's do.
  const PictureMetadata camera = entryMetadataOf(temp.file(u"camera.heic"_qs));
  EXPECT_EQ(camera.dateTaken, u"2024/05/03 14:22"_qs);
  EXPECT_EQ(camera.cameraModel, u"Fern Phone"_qs);
  EXPECT_EQ(readPictureFacts(temp.file(u"camera.heic"_qs)).metadata.cameraModel, u"Fern Phone"_qs);
}

// A file that only starts like a HEIF or a clip, or holds a damaged EXIF item, tells no place and
// says it could not be read; a JPEG still goes to exiv2.
TEST(EntryMetadata, DamagedOrMisleadingFilesTellNoPlace) {
  TempFolder temp;
  QByteArray heifHead("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);
  const QString fakeHeif = temp.write(u"a.heic"_qs, heifHead + QByteArray(200, '\xFF'));
  const QString fakeClip = temp.write(u"b.mov"_qs, QByteArray("\0\0\0\x08wide", 8) + "junk");
  const QString jpeg =
      temp.write(u"c.jpg"_qs, exif_jpeg::encodeJpeg(exif_jpeg::quadrants(16, 16)));
  EXPECT_EQ(metadataFormOf(fakeHeif), MetadataForm::Heif);
  EXPECT_FALSE(entryMetadataOf(fakeHeif).read.ok);
  EXPECT_FALSE(placeFactsOf(fakeHeif).any());
  EXPECT_EQ(metadataFormOf(fakeClip), MetadataForm::Picture);
  EXPECT_FALSE(placeFactsOf(fakeClip).any());
  EXPECT_EQ(metadataFormOf(jpeg), MetadataForm::Picture);
  EXPECT_TRUE(entryMetadataOf(jpeg).read.ok);
  EXPECT_FALSE(placeFactsOf(temp.file(u"missing.heic"_qs)).any());

  // An EXIF block that is no TIFF is no block read; a TIFF header is.
  EXPECT_FALSE(parseMetadataBlocks("not a tiff header", {}).read.ok);
  exif_jpeg::Options o;
  o.orientation = 6;
  EXPECT_TRUE(parseMetadataBlocks(exif_jpeg::tiffBlock(o), {}).read.ok);
}

}  // namespace
