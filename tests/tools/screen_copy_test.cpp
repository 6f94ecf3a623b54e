// The screen-size copies made beside the thumbnails: their sizes, turned upright, in sRGB with
// the profile kept, progressive, made again only for a changed picture, and carrying nothing
// private (checked with exiftool, a reader of its own).
#include "tools/screen_copy.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>

#include "imagelist/album_paths.h"
#include "platform/exif_thumbnail.h"
#include "support/exif_jpeg.h"
#include "support/peak_memory.h"
#include "tools/decode_budget.h"
#include "tools/thumbnail_maker.h"

using namespace album;
using exif_jpeg::quadrantColours;
using exif_jpeg::quadrants;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

QByteArray jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(92);
  EXPECT_TRUE(writer.write(image));
  return bytes;
}

// An album with html/ and images/; the run makes thumbnails/ and the screen-size folders.
struct Album {
  QTemporaryDir dir;
  Album() { QDir(dir.path()).mkpath("html"), QDir(dir.path()).mkpath("images"); }
  AlbumPaths paths() const { return AlbumPaths::ofOutputFolder(dir.path() + "/html"); }
  QString picture(const QString& name) const { return paths().images() + '/' + name; }
  QString copy(int side, const QString& name) const {
    return paths().screenCopies(side) + '/' + name;
  }
  ThumbnailReport run(const QStringList& names, int threads = 2) const {
    const std::atomic<bool> cancel{false};
    return ThumbnailJob(paths().output, {}, names).run({}, cancel, threads);
  }
};

// exiftool's tags of a file, by "Group:Tag" (-G), as JSON.
QJsonObject exifTags(const QString& path) {
  QProcess tool;
  tool.start("exiftool", {"-j", "-G", "-a", "-u", path});
  EXPECT_TRUE(tool.waitForFinished(30000)) << "exiftool (libimage-exiftool-perl) is needed";
  const QJsonArray all = QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
  return all.isEmpty() ? QJsonObject() : all[0].toObject();
}

bool runExiftool(const QStringList& arguments) {
  QProcess tool;
  tool.start("exiftool", arguments);
  return tool.waitForFinished(30000) && tool.exitCode() == 0;
}

}  // namespace

// Stored shapes and all eight orientations: each copy is upright, its longer side the copy's
// side or the picture's own when that is smaller (never enlarged).
TEST(ScreenCopies, SizesAndAllEightOrientations_Upright) {
  Album album;
  QStringList names;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const QString name = QString("o%1.jpg").arg(orientation);
    // Stored so that turning it by its orientation shows quadrants() upright: turned by the
    // inverse orientation (6 and 8 undo each other, the others undo themselves).
    const int inverse[] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    const QImage stored = orientImage(quadrants(300, 200), inverse[orientation]);
    writeBytes(album.picture(name),
               exif_jpeg::withExifOrientation(jpegOf(stored), orientation));
    names << name;
  }
  writeBytes(album.picture("旅 😀#%.jpg"), jpegOf(quadrants(3000, 1500)));
  names << "旅 😀#%.jpg";
  const ThumbnailReport report = album.run(names);
  ASSERT_TRUE(report.complete()) << report.lines().join('\n').toStdString();
  EXPECT_EQ(report.screenMade, names.size());

  const QImage big1280(album.copy(1280, "旅 😀#%.jpg"));
  const QImage big2560(album.copy(2560, "旅 😀#%.jpg"));
  EXPECT_EQ(big1280.size(), QSize(1280, 640));
  EXPECT_EQ(big2560.size(), QSize(2560, 1280));
  EXPECT_EQ(quadrantColours(big1280), "RGBW");
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    for (const int side : kScreenCopySides) {
      const QString path = album.copy(side, QString("o%1.jpg").arg(orientation));
      QImageReader reader(path);
      EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone) << "no EXIF left";
      const QImage copy = reader.read();
      EXPECT_EQ(copy.size(), QSize(300, 200));
      EXPECT_EQ(quadrantColours(copy), "RGBW");
    }
  }
}

// What the camera wrote about its owner and the place never reaches a copy or a thumbnail; the
// copy is a progressive JPEG whose pixels are sRGB and that says so in its profile.
TEST(ScreenCopies, PrivateMetadataStripped_SrgbProfileKept_Progressive) {
  Album album;
  QImage wide = quadrants(1600, 1000);
  wide.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
  const QString picture = album.picture("cam.jpg");
  writeBytes(picture, jpegOf(wide));
  const QString preview = album.dir.path() + "/preview.jpg";
  writeBytes(preview, jpegOf(quadrants(160, 100)));
  ASSERT_TRUE(runExiftool(
      {"-q", "-overwrite_original", "-GPSLatitude=35.6586", "-GPSLatitudeRef=N",
       "-GPSLongitude=139.7454", "-GPSLongitudeRef=E", "-SerialNumber=SN-12345",
       "-Artist=Yamada Taro", "-OwnerName=Yamada", "-Copyright=Yamada", "-Comment=Yamada's camera",
       "-DateTimeOriginal=2024:05:03 14:22:10", "-Model=FERN-1", "-XMP:Creator=Yamada",
       "-ThumbnailImage<=" + preview, picture}))
      << "exiftool (libimage-exiftool-perl) is needed";
  const QJsonObject original = exifTags(picture);
  ASSERT_TRUE(original.contains("EXIF:GPSLatitude") && original.contains("EXIF:ThumbnailImage"));
  const ThumbnailReport report = album.run({"cam.jpg"});
  ASSERT_TRUE(report.complete());
  EXPECT_TRUE(report.lines().join('\n').contains("位置情報 (撮影場所) を含む元の写真が 1 枚あります: cam.jpg"))
      << report.lines().join('\n').toStdString();

  const QStringList written = {album.copy(1280, "cam.jpg"), album.copy(2560, "cam.jpg"),
                               album.paths().thumbnails() + "/cam.jpg.jpg"};
  for (const QString& path : written) {
    SCOPED_TRACE(path.toStdString());
    const QJsonObject tags = exifTags(path);
    ASSERT_FALSE(tags.isEmpty());
    for (auto it = tags.begin(); it != tags.end(); ++it) {
      const QString group = it.key().section(':', 0, 0);
      EXPECT_FALSE(group == "EXIF" || group == "GPS" || group == "MakerNotes" ||
                   group == "XMP" || group == "IPTC" || group == "Photoshop")
          << it.key().toStdString();
      EXPECT_FALSE(it.value().toVariant().toString().contains("Yamada")) << it.key().toStdString();
    }
    EXPECT_FALSE(tags.contains("File:Comment"));
    EXPECT_TRUE(tags.contains("ICC_Profile:ProfileDescription"));
  }
  const QJsonObject copy = exifTags(written[0]);
  EXPECT_TRUE(copy.value("File:EncodingProcess").toString().startsWith("Progressive"));
  EXPECT_EQ(copy.value("File:ImageWidth").toInt(), 1280);
  const QImage decoded(written[0]);
  EXPECT_EQ(decoded.colorSpace(), QColorSpace(QColorSpace::SRgb));
  // Adobe RGB's pure green lies outside sRGB: turned into sRGB it stays the most saturated
  // green sRGB has, where a copy that merely dropped the profile would keep the numbers and
  // still show 255.
  const QColor green = decoded.pixelColor(3 * decoded.width() / 4, decoded.height() / 4);
  EXPECT_GT(green.green(), 200);
  EXPECT_LT(green.red(), 80);
}

// A rerun over unchanged pictures rewrites nothing; a changed picture gets new copies.
TEST(ScreenCopies, RerunMakesOnlyWhatChanged) {
  Album album;
  for (const char* name : {"a.jpg", "b.jpg"})
    writeBytes(album.picture(name), jpegOf(quadrants(1400, 900)));
  ASSERT_EQ(album.run({"a.jpg", "b.jpg"}).screenMade, 2);
  const QDateTime made = QFileInfo(album.copy(1280, "a.jpg")).lastModified();

  ThumbnailReport again = album.run({"a.jpg", "b.jpg"});
  EXPECT_EQ(again.screenMade, 0);
  EXPECT_EQ(again.screenSkipped, 2);
  EXPECT_EQ(again.made, 0);
  EXPECT_EQ(QFileInfo(album.copy(1280, "a.jpg")).lastModified(), made);

  // The picture replaced by a newer one: its copies follow, the other's stay.
  QFile b(album.picture("b.jpg"));
  ASSERT_TRUE(b.open(QIODevice::ReadWrite));
  ASSERT_TRUE(b.setFileTime(made.addSecs(60), QFileDevice::FileModificationTime));
  b.close();
  QFile::remove(album.copy(2560, "a.jpg"));
  again = album.run({"a.jpg", "b.jpg"});
  EXPECT_EQ(again.screenMade, 2) << "b changed, a lost one of its copies";
  EXPECT_EQ(again.made, 1) << "only b's thumbnail is older than its picture";
  EXPECT_EQ(QFileInfo(album.copy(1280, "a.jpg")).lastModified(), made)
      << "a copy that was there is not written again";
}

// Beside each copy written as JPEG its AVIF, of the same size and look, checked like the copy:
// a rerun makes nothing, a lost AVIF is made alone; a PNG's copies get none.
TEST(ScreenCopies, AvifBesideEachJpegCopy_MadeOnceAndAloneWhenLost) {
  if (!avifEncoderAvailable()) GTEST_SKIP() << "libheif writes no AVIF here";
  Album album;
  writeBytes(album.picture("a.jpg"), jpegOf(quadrants(1400, 900)));
  ASSERT_TRUE(quadrants(300, 200).save(album.picture("p.png")));
  const auto run = [&] {
    const std::atomic<bool> cancel{false};
    ThumbnailJob job(album.paths().output, {}, {"a.jpg", "p.png"});
    job.setAvifStyle(kScreenAvifStyle);
    return job.run({}, cancel, 2);
  };
  ThumbnailReport report = run();
  ASSERT_TRUE(report.complete()) << report.lines().join('\n').toStdString();
  EXPECT_EQ(report.screenMade, 2);
  for (const int side : kScreenCopySides) {
    SCOPED_TRACE(side);
    const QImage avif(album.copy(side, "a.jpg.avif"));
    EXPECT_EQ(avif.size(), QImage(album.copy(side, "a.jpg")).size());
    EXPECT_EQ(quadrantColours(avif), "RGBW");
    EXPECT_FALSE(QFileInfo::exists(album.copy(side, "p.png.avif")));
  }
  const QDateTime made = QFileInfo(album.copy(1280, "a.jpg")).lastModified();
  report = run();
  EXPECT_EQ(report.screenMade, 0);
  EXPECT_EQ(report.screenSkipped, 2);
  ASSERT_TRUE(QFile::remove(album.copy(1920, "a.jpg.avif")));
  report = run();
  EXPECT_EQ(report.screenMade, 1);
  EXPECT_TRUE(QFileInfo::exists(album.copy(1920, "a.jpg.avif")));
  EXPECT_EQ(QFileInfo(album.copy(1280, "a.jpg")).lastModified(), made)
      << "the copy beside the lost AVIF is not written again";
}

// A camera's 24-megapixel picture is decoded at half its size for the copies, on every worker
// at once, within the budget.
TEST(ScreenCopies, CameraPictures_PeakMemoryWithinTheBudget) {
  if (!peak_memory::kFreedMemoryIsReused) GTEST_SKIP() << "freed memory is quarantined here";
  Album album;
  QImage camera(6000, 4000, QImage::Format_RGB32);
  camera.fill(QColor(90, 140, 60));
  const QByteArray bytes = jpegOf(camera);
  for (const char* name : {"a.jpg", "b.jpg"}) writeBytes(album.picture(name), bytes);
  ASSERT_TRUE(peak_memory::reset());
  const qint64 before = peak_memory::residentBytes();
  ASSERT_TRUE(album.run({"a.jpg", "b.jpg"}, 2).complete());
  const qint64 growth = peak_memory::peakBytes() - before;
  EXPECT_EQ(QImage(album.copy(2560, "a.jpg")).size(), QSize(2560, 1707));
  // A whole decode alone would be 96 MB per picture; at half size it is 24 MB, and the copies
  // and their encoding a little more.
  EXPECT_LT(growth, qint64(160) << 20) << growth;
  EXPECT_LT(growth, kDecodeBudgetBytes);
}
