// The pictures a phone or a download gives (HEIC, AVIF, TIFF, BMP) through a thumbnails run:
// each gets JPEG thumbnails under the thumbnails' own names and JPEG screen-size copies named by
// what they hold, upright and at their sizes, beside a JPEG of the same base name that keeps its
// own; a rerun makes nothing and the tidy-up finds every copy by its name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <atomic>

#include "imagelist/album_paths.h"
#include "imagelist/image_list.h"
#include "imagelist/list_procedures.h"
#include "imagelist/picture_facts.h"
#include "support/exif_jpeg.h"
#include "support/fake_prompt.h"
#include "support/phone_pictures.h"
#include "tools/image_tidy.h"
#include "tools/thumbnail_maker.h"

using namespace album;
using phone_pictures::Codec;

namespace {

struct PhonePicture {
  QString name;
  QByteArray bytes;
  QSize shown;          // turned upright
  const char* colours;  // of the quadrants, shown upright
};

class PhoneAlbum {
 public:
  PhoneAlbum() {
    QDir(m_dir.path()).mkpath(QStringLiteral("html"));
    QDir(m_dir.path()).mkpath(QStringLiteral("images"));
  }
  AlbumPaths paths() const { return AlbumPaths::ofOutputFolder(m_dir.filePath("html")); }
  QString path(const QString& relative) const { return m_dir.filePath(relative); }
  void add(const QString& name, const QByteArray& bytes) const {
    QFile file(paths().images() + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A picture written by `vips copy` from a JPEG of the quadrants.
  QByteArray byVips(QSize size, const QString& extension) const {
    const QString jpeg = m_dir.filePath("source.jpg");
    const QString out = m_dir.filePath("source." + extension);
    QFile source(jpeg);
    EXPECT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(exif_jpeg::encodeJpeg(exif_jpeg::quadrants(size.width(), size.height()), 95));
    source.close();
    EXPECT_TRUE(phone_pictures::vipsCopy(jpeg, out)) << "vips (libvips-tools) is needed";
    QFile made(out);
    EXPECT_TRUE(made.open(QIODevice::ReadOnly));
    return made.readAll();
  }
  ThumbnailReport run(const QStringList& names) const {
    const std::atomic<bool> cancel{false};
    return ThumbnailJob(paths().output, QString(), names).run({}, cancel, 4);
  }

 private:
  QTemporaryDir m_dir;
};

// Whether the file holds a JPEG of this size whose quadrants are as expected.
void expectJpeg(const QString& path, QSize size, const char* colours) {
  SCOPED_TRACE(path.toStdString());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(3) == QByteArray("\xFF\xD8\xFF"));
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  EXPECT_EQ(reader.format(), "jpeg");
  const QImage image = reader.read();
  EXPECT_EQ(image.size(), size);
  EXPECT_EQ(exif_jpeg::quadrantColours(image), colours);
}

}  // namespace

TEST(PhoneFormats, EveryFormatGetsJpegThumbnailsAndCopies_UprightNamedByContent) {
  PhoneAlbum album;
  phone_pictures::HeifShot upright;
  upright.stored = exif_jpeg::quadrants(1600, 1200);
  upright.orientation = 6;  // held upright: irot turns it, and the EXIF says so too
  upright.exif = exif_jpeg::tiffBlock({.orientation = 6, .thumbnail = {}, .bigEndian = false});
  const QImage landscape = exif_jpeg::quadrants(1600, 1200);
  const PhonePicture pictures[] = {
      {"IMG_0001.HEIC", album.byVips({1600, 1200}, "heic"), {1600, 1200}, "RGBW"},
      {"IMG_0001.JPG", exif_jpeg::encodeJpeg(landscape), {1600, 1200}, "RGBW"},
      {"IMG_0002.avif", album.byVips({1600, 1200}, "avif"), {1600, 1200}, "RGBW"},
      {"IMG_0003.HEIC", phone_pictures::heifBytes(upright), {1200, 1600}, "WRGB"},
      {"scan.tif", phone_pictures::encoded(landscape, "tiff"), {1600, 1200}, "RGBW"},
      {"icon.bmp", phone_pictures::encoded(landscape, "bmp"), {1600, 1200}, "RGBW"},
  };
  QStringList names;
  for (const PhonePicture& p : pictures) {
    ASSERT_FALSE(p.bytes.isEmpty()) << p.name.toStdString();
    album.add(p.name, p.bytes);
    names << p.name;
  }
  const ThumbnailReport report = album.run(names);
  ASSERT_TRUE(report.complete()) << report.lines().join(u'\n').toStdString();
  EXPECT_EQ(report.made, 6);
  EXPECT_EQ(report.screenMade, 6);
  const AlbumPaths paths = album.paths();
  for (const PhonePicture& p : pictures) {
    SCOPED_TRACE(p.name.toStdString());
    const bool wide = p.shown.width() > p.shown.height();
    expectJpeg(paths.thumbnails() + u'/' + thumbnailFileName(p.name),
               wide ? QSize(160, 120) : QSize(120, 160), p.colours);
    expectJpeg(paths.smallThumbnails() + u'/' + thumbnailFileName(p.name),
               wide ? QSize(80, 60) : QSize(60, 80), p.colours);
    expectJpeg(paths.screenCopies(1280) + u'/' + screenCopyFileName(p.name),
               wide ? QSize(1280, 960) : QSize(960, 1280), p.colours);
    expectJpeg(paths.screenCopies(2560) + u'/' + screenCopyFileName(p.name), p.shown, p.colours);
  }
  // The HEIC and the JPEG of one base name keep their copies apart.
  EXPECT_EQ(screenCopyFileName("IMG_0001.HEIC"), "IMG_0001.HEIC.jpg");
  EXPECT_EQ(screenCopyFileName("IMG_0001.JPG"), "IMG_0001.JPG");
  EXPECT_EQ(thumbnailFileName(u"IMG_0001.HEIC"), "IMG_0001.HEIC.HEIC");

  const ThumbnailReport rerun = album.run(names);
  EXPECT_EQ(rerun.made, 0);
  EXPECT_EQ(rerun.screenMade, 0);
  EXPECT_EQ(rerun.skipped, 6);

  // The tidy-up sets aside the copies of the pictures no page uses, by their new names.
  ImageList list;
  for (const char* name : {"IMG_0001.JPG", "IMG_0003.HEIC"})
    appendInRowForm(list, QString::fromLatin1(name), 2);
  FakePrompt prompt;
  ASSERT_TRUE(tidyImages(list, paths.output, prompt).ran);
  for (const PhonePicture& p : pictures) {
    SCOPED_TRACE(p.name.toStdString());
    const bool used = p.name == "IMG_0001.JPG" || p.name == "IMG_0003.HEIC";
    for (const int side : kScreenCopySides) {
      const QString copy = screenCopyFileName(p.name);
      EXPECT_EQ(QFile::exists(paths.screenCopies(side) + u'/' + copy), used);
      EXPECT_EQ(QFile::exists(paths.screenCopiesSetAside(side) + u'/' + copy), !used);
    }
  }
}

// A picture named like another's copy cannot have copies of its own; it is named, the rest made.
TEST(PhoneFormats, PictureNamedLikeAnothersCopy_NamedNotWrittenOver) {
  PhoneAlbum album;
  album.add("IMG_0001.HEIC", phone_pictures::heifBytes(exif_jpeg::quadrants(320, 240)));
  album.add("IMG_0001.HEIC.jpg", exif_jpeg::encodeJpeg(exif_jpeg::quadrants(320, 240)));
  const ThumbnailReport report = album.run({"IMG_0001.HEIC", "IMG_0001.HEIC.jpg"});
  ASSERT_EQ(report.failed.size(), 1) << report.lines().join(u'\n').toStdString();
  EXPECT_EQ(report.failed[0].name, "IMG_0001.HEIC.jpg");
  EXPECT_EQ(report.made, 2);
  EXPECT_EQ(report.screenMade, 1);
}
