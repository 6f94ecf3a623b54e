// HEIC and AVIF through Qt's image reader, as every part of the program reads them: told by their
// brands, sized from the header, turned as the container says, their colour space kept, and
// damaged files refused without a crash.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "formats/heif_brands.h"
#include "formats/heif_file.h"
#include "imagelist/picture_probe.h"
#include "platform/large_buffers.h"
#include "support/exif_jpeg.h"
#include "support/peak_memory.h"
#include "support/phone_pictures.h"
#include "tools/decode_budget.h"
#include "tools/screen_copy.h"
#include "tools/thumbnail_image.h"

using namespace album;
using phone_pictures::Codec;
using phone_pictures::HeifShot;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

}  // namespace

// Each codec under its own name, under the other's and under a JPEG's: the brands decide.
TEST(HeifReader, ToldByBrandsSizedFromTheHeaderDecodedUpright) {
  struct Case {
    const char* label;
    Codec codec;
    const char* name;
    QByteArray format;  // what the reader calls it
  };
  const Case cases[] = {
      {"HEIC", Codec::Hevc, "IMG_0001.HEIC", "heic"},
      {"AVIF", Codec::Av1, "IMG_0002.avif", "avif"},
      {"AVIF named .heic", Codec::Av1, "renamed.heic", "avif"},
      {"HEIC named .jpg", Codec::Hevc, "renamed.jpg", "heic"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QByteArray bytes = phone_pictures::heifBytes(exif_jpeg::quadrants(96, 64), c.codec);
    ASSERT_FALSE(bytes.isEmpty()) << "libheif has no encoder for this codec";
    EXPECT_EQ(heifFormatName(heifKindOf(bytes.left(64))), c.format);
    const QString path = writeFile(dir, QString::fromLatin1(c.name), bytes);
    QImageReader reader(path);
    // A name of the other HEIF still reaches this reader; a JPEG's name only by the content.
    reader.setDecideFormatFromContent(QByteArray(c.name).endsWith(".jpg"));
    EXPECT_EQ(reader.format(), c.format);
    EXPECT_EQ(reader.size(), QSize(96, 64));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(96, 64));
    EXPECT_EQ(exif_jpeg::quadrantColours(image), "RGBW");
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 255);
  }
  EXPECT_EQ(heifKindOf(exif_jpeg::encodeJpeg(exif_jpeg::quadrants(8, 8))), HeifKind::None);
}

// An iPhone stores a picture held upright as the sensor saw it, with irot turning it and an
// EXIF Orientation 6 saying the same: turned once, by the container alone. A file whose EXIF
// says 6 without any irot is shown as stored, as libheif and Apple's viewers show it.
TEST(HeifReader, TurnedByTheContainerOnceExifOrientationIgnored) {
  struct Case {
    const char* label;
    int irot;          // the turn written into the container
    int exif;          // the EXIF Orientation beside it (0: no EXIF block)
    QSize shown;
    const char* colours;
  };
  const Case cases[] = {
      {"held upright, as an iPhone writes it", 6, 6, {64, 96}, "WRGB"},
      {"turned a half", 3, 3, {96, 64}, "BWRG"},
      {"mirrored", 2, 0, {96, 64}, "GRWB"},
      {"EXIF alone", 1, 6, {96, 64}, "RGBW"},
  };
  QTemporaryDir dir;
  HeaderPictureProbe probe;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HeifShot shot;
    shot.stored = exif_jpeg::quadrants(96, 64);
    shot.orientation = c.irot;
    if (c.exif) shot.exif = exif_jpeg::tiffBlock({.orientation = c.exif, .thumbnail = {}, .bigEndian = false});
    const QString path = writeFile(dir, "turned.heic", phone_pictures::heifBytes(shot));
    EXPECT_EQ(probe.size(path), std::optional<QSize>(c.shown));
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), c.shown);
    EXPECT_EQ(exif_jpeg::quadrantColours(image), c.colours);
  }
}

// A Display P3 picture keeps its profile through the reader, and its screen-size copy is turned
// into sRGB: sRGB's pure green, written in P3 numbers, comes out pure green again.
TEST(HeifReader, DisplayP3ProfileKeptThenCopyTurnedIntoSrgb) {
  QImage p3Green(64, 64, QImage::Format_RGB32);
  p3Green.fill(QColor(117, 251, 76));
  HeifShot shot;
  shot.stored = p3Green;
  shot.icc = QColorSpace(QColorSpace::DisplayP3).iccProfile();
  QTemporaryDir dir;
  const QString path = writeFile(dir, "p3.heic", phone_pictures::heifBytes(shot));
  QImageReader reader(path);
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.colorSpace().primaries(), QColorSpace::Primaries::DciP3D65);
  const QImage copy = screenCopyImage(image, 1280);
  EXPECT_EQ(copy.colorSpace(), QColorSpace(QColorSpace::SRgb));
  const QColor c = copy.pixelColor(32, 32);
  EXPECT_LT(c.red(), 40) << c.name().toStdString();
  EXPECT_GT(c.green(), 235) << c.name().toStdString();
  EXPECT_LT(c.blue(), 40) << c.name().toStdString();
}

// The budget knows a HEIF's cost from its header, before anything is decoded, and reads it
// within the budget at a scaled size; a damaged file is refused, never crashed on.
TEST(HeifReader, CostFromTheHeaderDamagedFilesRefused) {
  const QByteArray bytes = phone_pictures::heifBytes(exif_jpeg::quadrants(400, 300));
  {
    QBuffer data, header;
    data.setData(bytes);
    header.setData(bytes);
    header.open(QIODevice::ReadOnly);
    QImageReader reader(&data);
    EXPECT_EQ(decodedSize(reader, header), QSize(400, 300));
    const DecodeCost cost = decodeCost(reader, header);
    header.seek(0);
    const HeifFile heif(&header);
    ASSERT_TRUE(heif.isValid());
    EXPECT_GE(cost.bytes, 400 * 300 * 4 + heif.header().decoderBytes());
    reader.setScaledSize({200, 150});
    Status failure;
    const QImage scaled = readWithinBudget(reader, header, &failure);
    EXPECT_EQ(scaled.size(), QSize(200, 150)) << failure.reason.toStdString();
  }
  // Cut short inside the coded picture, and inside the boxes; every byte of the head damaged.
  QList<QByteArray> damaged = {bytes.left(bytes.size() - 200), bytes.left(60), bytes.left(300)};
  QByteArray flipped = bytes;
  for (int i = 16; i < std::min<qsizetype>(flipped.size(), 700); i += 7) flipped[i] = char(~flipped[i]);
  damaged << flipped;
  for (const QByteArray& broken : damaged) {
    SCOPED_TRACE(broken.size());
    QBuffer data, header;
    data.setData(broken);
    header.setData(broken);
    header.open(QIODevice::ReadOnly);
    QImageReader reader(&data, "heic");
    Status failure;
    const QImage image = readWithinBudget(reader, header, &failure);
    if (image.isNull()) {
      EXPECT_NE(failure.kind, StatusKind::Ok);
    }
  }
}

// What the budget holds for a phone's picture is what its decode takes at the peak (the kernel's
// high-water mark around it), for either decoder, and for libde265 not far above it: a count too
// high keeps cores idle. (dav1d's frames count at 4:4:4, twice a 4:2:0 picture's.) Before the
// larger decodes of the tests below: memory they leave in the heaps would be taken again here
// and not show.
TEST(HeifReader, CostCoversTheDecodesPeakMemory) {
  if (!peak_memory::kFreedMemoryIsReused) GTEST_SKIP() << "freed memory is quarantined here";
  // As the program runs: freed pictures go back at once, and the readers' limit is the budget.
  returnLargeBuffersWhenFreed();
  const int limit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(int(kDecodeBudgetBytes >> 20));
  for (const Codec codec : {Codec::Hevc, Codec::Av1}) {
    SCOPED_TRACE(codec == Codec::Hevc ? "HEVC" : "AV1");
    QBuffer device;
    device.setData(phone_pictures::heifBytes(exif_jpeg::quadrants(4032, 3024), codec));
    ASSERT_GT(device.size(), 0) << "libheif's encoder is missing";
    device.open(QIODevice::ReadOnly);
    const HeifFile heif(&device);
    ASSERT_TRUE(heif.isValid()) << heif.error().toStdString();
    const qint64 cost = qint64(4032) * 3024 * 4 + heif.header().decoderBytes();
    ASSERT_TRUE(peak_memory::reset());
    const qint64 before = peak_memory::residentBytes();
    QString error;
    const QImage picture = heif.decode(&error);
    const qint64 growth = peak_memory::peakBytes() - before;
    ASSERT_EQ(picture.size(), QSize(4032, 3024)) << error.toStdString();
    EXPECT_LE(growth, cost) << growth / 1024 << " KiB";
    if (codec == Codec::Hevc) {
      EXPECT_GT(growth, cost * 8 / 10) << growth / 1024 << " KiB of " << cost / 1024;
    }
  }
  QImageReader::setAllocationLimit(limit);
}

// A HEIF is decoded whole whatever size is asked: read for the largest screen copy, it leaves the
// budget already scaled to that copy's size, never at full size for the caller to scale.
TEST(HeifReader, ReadForACopy_LeavesTheBudgetScaled) {
  QTemporaryDir dir;
  for (const Codec codec : {Codec::Hevc, Codec::Av1}) {
    SCOPED_TRACE(codec == Codec::Hevc ? "HEVC" : "AV1");
    const QByteArray bytes = phone_pictures::heifBytes(exif_jpeg::quadrants(3000, 2000), codec);
    const QString path =
        writeFile(dir, codec == Codec::Hevc ? u"big.heic"_qs : u"big.avif"_qs, bytes);
    Status error;
    const std::optional<QImage> upright = loadUprightImage(path, 2560, &error);
    ASSERT_TRUE(upright) << error.reason.toStdString();
    EXPECT_EQ(upright->size(), QSize(2560, 1707));
    EXPECT_EQ(exif_jpeg::quadrantColours(*upright), "RGBW");
  }
}
