// The clean copy of an original, checked by exiftool: nothing that tells the place, the camera's
// serial numbers, the owner, the artist, the maker notes or a preview is left, the colour profile
// stays, and the pixels are the original's (a JPEG's compressed data byte for byte).
#include "platform/clean_copy.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QJsonObject>

#include "platform/picture_metadata.h"
#include "support/exiftool.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

QImage sample() {
  QImage image(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
  image.setColorSpace(QColorSpace::DisplayP3);  // a profile the copy must keep
  return image;
}

// The compressed data of a JPEG: everything from its first start of scan on, found by walking
// the segments (an embedded thumbnail holds markers of its own).
QByteArray scanData(const QByteArray& jpeg) {
  qsizetype at = 2;
  while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
    if (quint8(jpeg[at + 1]) == 0xDA) return jpeg.mid(at);
    at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
  }
  return {};
}

// The tags exiftool reads that tell too much; each name as exiftool's group:tag.
QStringList tellingTags(const QJsonObject& tags) {
  static const QStringList kTelling = {
      "GPSLatitude", "GPSLongitude", "SerialNumber", "LensSerialNumber", "CameraSerialNumber",
      "OwnerName",   "Artist",       "Creator",      "By-line",          "City",
      "Sub-location", "MakerNoteUnknownText", "ThumbnailImage", "PreviewImage"};
  QStringList found;
  for (auto it = tags.begin(); it != tags.end(); ++it) {
    const QString tag = it.key().section(u':', -1);
    const QString group = it.key().section(u':', 0, 0);
    if (kTelling.contains(tag) || group.startsWith(u"IPTC") || group.startsWith(u"XMP") ||
        group == u"MakerNotes")
      found << it.key();
  }
  return found;
}

}  // namespace

TEST(CleanCopy, KeepsThePixelsAndTheProfileAndNothingThatTellsTooMuch) {
  const QStringList common = {
      "-GPSLatitude=35.6", "-GPSLatitudeRef=N", "-GPSLongitude=139.7", "-GPSLongitudeRef=E",
      "-SerialNumber=SN-0042", "-LensSerialNumber=LS-7", "-OwnerName=Fern Owner",
      "-Artist=Fern Artist", "-Model=FERN-1", "-DateTimeOriginal=2024:05:03 14:22:10",
      "-XMP:GPSLatitude=35.6", "-XMP:GPSLongitude=139.7", "-XMP-photoshop:City=Kyoto",
      "-XMP-dc:Creator=Fern Artist", "-XMP-aux:SerialNumber=SN-0042"};
  const struct {
    const char* label;
    const char* name;
    QStringList extra;  // what only this format carries
  } cases[] = {
      {"JPEG", "a.jpg",
       {"-IPTC:City=Kyoto", "-IPTC:By-line=Fern Artist", "-MakerNoteUnknownText=FERN-SERIAL",
        "-ThumbnailImage<=THUMB"}},
      {"PNG", "a.png", {}},
      {"WebP", "a.webp", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder temp;
    const QString original = temp.file(c.name);
    ASSERT_TRUE(sample().save(original, nullptr, 95));
    QByteArray thumb;
    QBuffer buffer(&thumb);
    buffer.open(QIODevice::WriteOnly);
    sample().scaled(16, 12).save(&buffer, "JPEG");
    const QString thumbPath = temp.write("thumb.jpg", thumb);
    QStringList tags = common;
    for (QString t : c.extra) tags << t.replace(QStringLiteral("THUMB"), thumbPath);
    ASSERT_TRUE(exiftool::write(original, tags)) << "exiftool (libimage-exiftool-perl) is needed";
    const QByteArray before = temp.read(c.name);
    ASSERT_FALSE(tellingTags(exiftool::read(original)).isEmpty());

    const CleanCopy copy = cleanCopyOfFile(original);
    ASSERT_TRUE(copy.status.ok) << copy.status.message().toStdString();
    ASSERT_TRUE(copy.cleaned);
    EXPECT_EQ(temp.read(c.name), before) << "the original changed";
    const QString cleaned = temp.write(QStringLiteral("clean-") + c.name, copy.bytes);
    const QJsonObject after = exiftool::read(cleaned);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(tellingTags(after), QStringList());
    EXPECT_FALSE(readPictureMetadata(cleaned).hasPlace());
    // What the picture is stays: the camera, the date, the colour profile, the pixels.
    EXPECT_EQ(after.value("IFD0:Model").toString(), QString("FERN-1"));
    EXPECT_EQ(readPictureMetadata(cleaned).dateTaken, QString("2024/05/03 14:22"));
    QImage was(original), is(cleaned);
    EXPECT_EQ(is.colorSpace(), was.colorSpace());
    EXPECT_TRUE(is.colorSpace().isValid());
    EXPECT_EQ(is, was) << "the pixels changed";
    if (QString(c.name).endsWith(".jpg")) {
      EXPECT_TRUE(scanData(copy.bytes) == scanData(before) && !scanData(before).isEmpty())
          << "the compressed data changed";
    }
  }
}

TEST(CleanCopy, WhatHoldsNothingToRemoveGoesAsItIs) {
  TempFolder temp;
  const struct {
    const char* label;
    QByteArray bytes;
    bool ok;
  } cases[] = {
      {"a JPEG without metadata", [] {
         QByteArray out;
         QBuffer b(&out);
         b.open(QIODevice::WriteOnly);
         sample().save(&b, "JPEG");
         return out;
       }(), true},
      {"a GIF, whose metadata exiv2 does not write", [] {
         QFile gif(FERN_TEST_DATA "/pictures/blue-40x30.gif");
         return gif.open(QIODevice::ReadOnly) ? gif.readAll() : QByteArray("unread");
       }(), true},
      {"no picture at all", "hello", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const CleanCopy copy = cleanCopyOf(c.bytes, QStringLiteral("x"));
    EXPECT_EQ(copy.status.ok, c.ok) << copy.status.message().toStdString();
    EXPECT_FALSE(copy.cleaned);
  }
  // A JPEG whose metadata segment is cut off cannot be cleaned, and says so.
  ASSERT_TRUE(sample().save(temp.file("g.jpg")));
  ASSERT_TRUE(exiftool::write(temp.file("g.jpg"), {"-GPSLatitude=35.6", "-GPSLatitudeRef=N"}));
  const QByteArray jpeg = temp.read("g.jpg");
  const CleanCopy cut = cleanCopyOf(jpeg.left(200), QStringLiteral("g.jpg"));
  EXPECT_FALSE(cut.status.ok);
  EXPECT_EQ(cut.status.kind, StatusKind::BadData);
  EXPECT_FALSE(cut.cleaned);

  // exiv2 rewrites a TIFF's tags but keeps its XMP block: such a copy is refused, never sent.
  ASSERT_TRUE(sample().save(temp.file("t.tif")));
  ASSERT_TRUE(exiftool::write(temp.file("t.tif"), {"-XMP-photoshop:City=Kyoto"}));
  const CleanCopy tiff = cleanCopyOfFile(temp.file("t.tif"));
  EXPECT_EQ(tiff.status.kind, StatusKind::BadData) << tiff.status.message().toStdString();
  EXPECT_FALSE(tiff.cleaned);
}
