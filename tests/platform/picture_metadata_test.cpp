// The place, date and camera read through exiv2 in every form a file carries them, from real
// files whose metadata exiftool wrote.
#include "platform/picture_metadata.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/exiftool.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

QString writePicture(const TempFolder& temp, const QString& name) {
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const QString path = temp.file(name);
  EXPECT_TRUE(image.save(path)) << name.toStdString();
  return path;
}

// `segments` APP9 segments of 60 kB each right after the start of the picture: the EXIF block
// that follows then stands far from the head of the file.
QByteArray afterPadding(const QByteArray& jpeg, int segments) {
  QByteArray padding;
  for (int i = 0; i < segments; ++i) {
    const int length = 60000;
    padding += "\xFF\xE9";
    padding += char(length >> 8);
    padding += char(length & 0xFF);
    padding += QByteArray(length - 2, 'p');
  }
  return jpeg.left(2) + padding + jpeg.mid(2);
}

const QStringList kExifGps = {"-GPSLatitude=35.6", "-GPSLatitudeRef=N", "-GPSLongitude=139.7",
                              "-GPSLongitudeRef=E"};

}  // namespace

TEST(PictureMetadata, PlaceInEveryForm) {
  const struct {
    const char* label;
    const char* name;
    QStringList tags;
    int paddingSegments;  // 60 kB APP segments put before the metadata
    const char* placeKey;  // one key expected among the place facts; nullptr: no place
  } cases[] = {
      {"a clean JPEG", "clean.jpg", {"-Model=FERN-1"}, 0, nullptr},
      {"EXIF GPS in a JPEG", "exif.jpg", kExifGps, 0, "Exif.GPSInfo.GPSLatitude"},
      {"GPS in XMP only", "xmp.jpg", {"-XMP:GPSLatitude=35.6", "-XMP:GPSLongitude=139.7"}, 0,
       "Xmp.exif.GPSLatitude"},
      {"an IPTC city", "iptc.jpg", {"-IPTC:City=京都", "-IPTC:CodedCharacterSet=UTF8"}, 0,
       "Iptc.Application2.City"},
      {"an IPTC location", "location.jpg", {"-IPTC:Sub-location=Kiyomizu"}, 0,
       "Iptc.Application2.SubLocation"},
      {"an XMP city in a WebP", "city.webp", {"-XMP-photoshop:City=Kyoto"}, 0,
       "Xmp.photoshop.City"},
      {"EXIF GPS in a PNG's eXIf chunk", "gps.png", kExifGps, 0, "Exif.GPSInfo.GPSLongitude"},
      {"GPS in a TIFF", "gps.tif", kExifGps, 0, "Exif.GPSInfo.GPSLatitude"},
      {"GPS in a WebP", "gps.webp", kExifGps, 0, "Exif.GPSInfo.GPSLatitude"},
      {"EXIF after 130 kB of other segments", "far.jpg", kExifGps, 3,
       "Exif.GPSInfo.GPSLatitude"},
      {"a clean PNG", "clean.png", {"-XMP-dc:Title=夏"}, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder temp;
    const QString path = writePicture(temp, c.name);
    ASSERT_TRUE(exiftool::write(path, c.tags)) << "exiftool (libimage-exiftool-perl) is needed";
    if (c.paddingSegments) temp.write(c.name, afterPadding(temp.read(c.name), c.paddingSegments));
    const PictureMetadata facts = readPictureMetadata(path);
    EXPECT_TRUE(facts.read.ok) << facts.read.message().toStdString();
    if (c.placeKey)
      EXPECT_TRUE(facts.place.keys.contains(QString::fromLatin1(c.placeKey)))
          << facts.place.keys.join(u' ').toStdString();
    else
      EXPECT_FALSE(facts.hasPlace()) << facts.place.keys.join(u' ').toStdString();
    EXPECT_EQ(readPictureMetadata(path).hasPlace(), c.placeKey != nullptr);
  }
}

TEST(PictureMetadata, DateAndCameraAsThePagesShowThem) {
  TempFolder temp;
  const QString path = writePicture(temp, "a.jpg");
  ASSERT_TRUE(exiftool::write(path, {"-DateTimeOriginal=2024:05:03 14:22:10",
                                     "-Model=FERN\x01 Mark II "}));
  const PictureMetadata facts = readPictureMetadata(path);
  EXPECT_EQ(facts.dateTaken, QString("2024/05/03 14:22"));
  EXPECT_EQ(facts.cameraModel, QString("FERN Mark II"));
}

// A damaged or foreign file is a file without facts, never a throw or a crash.
TEST(PictureMetadata, DamagedFilesReadAsNoFacts) {
  TempFolder temp;
  const QString good = writePicture(temp, "good.jpg");
  ASSERT_TRUE(exiftool::write(good, kExifGps));
  const QByteArray bytes = temp.read("good.jpg");
  QByteArray lyingLength = bytes;
  lyingLength[4] = char(0xFF);  // the first segment claims 65 kB more than the file holds
  const struct {
    const char* label;
    QByteArray bytes;
    StatusKind kind;
  } cases[] = {
      {"empty", {}, StatusKind::BadData},
      {"not a picture", "hello, world", StatusKind::BadData},
      {"cut inside its metadata", bytes.left(60), StatusKind::BadData},
      {"a segment longer than the file", lyingLength.left(300), StatusKind::BadData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const QString path = temp.write("bad.jpg", c.bytes);
    const PictureMetadata facts = readPictureMetadata(path);
    EXPECT_FALSE(facts.hasPlace());
    EXPECT_FALSE(facts.read.ok);
    EXPECT_EQ(facts.read.kind, c.kind) << kindName(facts.read.kind);
    EXPECT_FALSE(parsePictureMetadata(c.bytes).hasPlace());
  }
  EXPECT_EQ(readPictureMetadata(temp.file("missing.jpg")).read.kind, StatusKind::NotFound);
}
