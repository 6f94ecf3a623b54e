// Damaged pictures of every format the program reads: cut short, a bit flipped in the header,
// noise where the data should be, no size, an absurd size. Each one is read as far as it can be
// or refused with a reason; a run over them names the refused ones and makes all the others.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include "imagelist/album_paths.h"
#include "imagelist/picture_facts.h"
#include "support/big_pictures.h"
#include "support/hostile_pictures.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "tools/thumbnail_image.h"
#include "tools/thumbnail_size.h"

using namespace album;
using namespace hostile_pictures;

namespace {

// What becomes of a damaged picture: the decoder makes a picture of what it could read (a JPEG
// or a TIFF whose data is noise is a picture of noise), or it cannot be read at all.
enum class Outcome { Made, Refused };

struct Damaged {
  QString name;
  QByteArray bytes;
  Outcome outcome;
};

QByteArray withLittle16(QByteArray bytes, qsizetype at, quint16 value) {
  qToLittleEndian<quint16>(value, bytes.data() + at);
  return bytes;
}

// A lossy WebP declaring width x height in its frame header (14 bits each).
QByteArray webpDeclaring(int width, int height) {
  const QByteArray webp = soundPicture("webp");
  return withLittle16(withLittle16(webp, 26, quint16(width)), 28, quint16(height));
}

// A GIF whose screen and image both declare width x height.
QByteArray gifDeclaring(int width, int height) {
  QByteArray gif = smallGif();
  for (const qsizetype at : {6, 24}) {
    gif = withLittle16(gif, at, quint16(width));
    gif = withLittle16(gif, at + 2, quint16(height));
  }
  return gif;
}

QList<Damaged> damagedPictures() {
  const QByteArray jpeg = soundPicture("jpeg");
  const QByteArray png = soundPicture("png");
  const QByteArray tiff = soundPicture("tiff");
  const QByteArray icon = soundPicture("ico");
  const QByteArray webp = soundPicture("webp");
  const QByteArray gif = smallGif();
  const qsizetype tiffDirectory = qFromLittleEndian<quint32>(tiff.constData() + 4);
  const qsizetype jpegScan = jpegMarker(jpeg, 0xDA);
  const auto d = [](const char* name, QByteArray bytes, Outcome outcome) {
    return Damaged{QString::fromLatin1(name), std::move(bytes), outcome};
  };
  using enum Outcome;
  return {
      d("jpeg-cut-in-header.jpg", cutAt(jpeg, jpegMarker(jpeg, 0xC0) + 10), Refused),
      d("jpeg-cut-in-data.jpg", cutAt(jpeg, jpegScan + (jpeg.size() - jpegScan) / 2), Made),
      // The reader answered a format it never set for this one.
      d("jpeg-flipped-marker.jpg", flipped(jpeg, jpegMarker(jpeg, 0xDB) + 1, 0xF7), Refused),
      d("jpeg-noise-data.jpg", noiseIn(jpeg, jpegScan + 14, jpeg.size() - 2), Made),
      d("jpeg-zero-size.jpg", jpegDeclaring(0, 0, false), Refused),
      d("jpeg-absurd-size.jpg", jpegDeclaring(65535, 65535), Refused),
      d("png-cut-in-data.png", cutAt(png, png.size() - 24), Refused),
      d("png-flipped-header.png", flipped(png, 24, 0x03), Refused),  // the bit depth
      d("png-noise-data.png", noiseIn(png, 33), Refused),
      d("png-zero-size.png", pngDeclaring(0, 0), Refused),
      d("png-absurd-size.png", pngDeclaring(0x7FFFFFFF, 0x7FFFFFFF), Refused),
      d("tiff-cut-before-directory.tif", cutAt(tiff, tiffDirectory), Refused),
      d("tiff-flipped-header.tif", flipped(tiff, 7, 0x40), Refused),  // the directory's place
      d("tiff-noise-data.tif", noiseIn(tiff, 8, tiffDirectory), Made),
      d("tiff-zero-size.tif", tiffDeclaring(0, 0), Refused),
      d("tiff-absurd-size.tif", tiffDeclaring(65535, 65535), Refused),
      d("icon-cut-in-data.ico", cutAt(icon, icon.size() / 2), Refused),
      d("icon-flipped-offset.ico", flipped(icon, 21, 0x40), Refused),
      d("icon-noise-data.ico", noiseIn(icon, 22), Refused),
      d("icon-empty.ico", QByteArray(), Refused),
      d("icon-absurd-size.ico", big_pictures::iconHolding(pngDeclaring(40000, 40000)), Refused),
      d("webp-cut-in-data.webp", cutAt(webp, webp.size() / 2), Refused),
      d("webp-flipped-start.webp", flipped(webp, 23, 0x10), Refused),  // the frame's start code
      d("webp-noise-data.webp", noiseIn(webp, 30), Refused),
      d("webp-zero-size.webp", webpDeclaring(0, 0), Refused),
      d("webp-absurd-size.webp", webpDeclaring(16383, 16383), Refused),
      d("gif-cut-in-data.gif", cutAt(gif, 30), Refused),
      d("gif-flipped-table-size.gif", flipped(gif, 10, 0x07), Refused),
      d("gif-noise-data.gif", noiseIn(gif, 30, gif.size() - 1), Made),
      d("gif-zero-size.gif", gifDeclaring(0, 0), Refused),
      d("gif-absurd-size.gif", gifDeclaring(65535, 65535), Refused),
  };
}

const char* const kFormats[] = {"jpeg", "png", "tiff", "ico", "webp", "gif"};

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

bool isThumbnailSized(QSize size) {
  return std::max(size.width(), size.height()) == kDefaultThumbnailSide &&
         std::min(size.width(), size.height()) >= 1;
}

TEST(DamagedPictures, FixturesAreWhatTheyClaim) {
  // The damage is made on the sound pictures; those read, and as their formats.
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    const QByteArray bytes = soundPicture(format);
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(QImageReader::imageFormat(&buffer), QByteArray(format));
    QImageReader reader(&buffer);
    EXPECT_FALSE(reader.read().isNull()) << reader.errorString().toStdString();
  }
  EXPECT_EQ(soundPicture("webp").mid(12, 4), "VP8 ");  // the lossy frame header patched above
}

// Each damaged picture of each format, read for a thumbnail: a thumbnail of the thumbnail's size
// of what could be read, or none and a reason.
TEST(DamagedPictures, EachReadAsFarAsItCanBeOrRefusedWithAReason) {
  QTemporaryDir dir;
  for (const Damaged& damaged : damagedPictures()) {
    SCOPED_TRACE(damaged.name.toStdString());
    const QString path = dir.filePath(damaged.name);
    writeBytes(path, damaged.bytes);
    Status error;
    const std::optional<QImage> thumbnail =
        loadThumbnailImage(path, kDefaultThumbnailSide, &error);
    if (damaged.outcome == Outcome::Made) {
      ASSERT_TRUE(thumbnail) << error.reason.toStdString();
      EXPECT_TRUE(isThumbnailSized(thumbnail->size()));
    } else {
      EXPECT_FALSE(thumbnail);
      EXPECT_FALSE(error.ok);
      EXPECT_FALSE(error.reason.isEmpty());
    }
  }
}

#ifdef FERN_BINARY
// The whole table in one --thumbnails run beside a sound picture of each format: the run ends
// by itself, names each refused picture with its reason and makes everything else. GIF is read
// but written by no writer of the toolkit, so no run makes its thumbnail; it is left out.
TEST(DamagedPictures, ThumbnailsRun_NamesTheRefusedAndMakesTheRest) {
  QTemporaryDir dir;
  const QString root = dir.path();
  for (const char* folder : {"app", "html", "images"}) QDir(root).mkpath(QLatin1String(folder));
  QList<Damaged> pictures;
  for (const char* format : kFormats)
    if (qstrcmp(format, "gif") != 0)
      pictures.append({QStringLiteral("sound.") + QLatin1String(format), soundPicture(format),
                       Outcome::Made});
  for (const Damaged& damaged : damagedPictures())
    if (!damaged.name.endsWith(QStringLiteral(".gif"))) pictures.append(damaged);
  SettingsText project;
  project.header = QStringLiteral("trip");
  project.filePath = root + QStringLiteral("/html");
  project.templatePath = QStringLiteral("tt1");
  for (const Damaged& picture : pictures) {
    writeBytes(root + QStringLiteral("/images/") + picture.name, picture.bytes);
    project.entries << picture.name;
  }
  writeBytes(root + QStringLiteral("/app/album.frn"), project.bytes());

  const ProgramOutcome run =
      runProgram(root + QStringLiteral("/app"), {QStringLiteral("--thumbnails"),
                                                 QStringLiteral("album.frn")});
  ASSERT_EQ(run.exitCode, 1) << run.err.toStdString();  // not 0: some were refused
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(project.filePath);
  const QStringList lines = run.err.split(u'\n');
  int refused = 0;
  for (const Damaged& picture : pictures) {
    SCOPED_TRACE(picture.name.toStdString());
    const QString thumbnail = paths.thumbnails() + u'/' + thumbnailFileName(picture.name);
    const bool named = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
      return line.startsWith(picture.name + QStringLiteral(": ")) &&
             line.size() > picture.name.size() + 2;
    });
    if (picture.outcome == Outcome::Made) {
      EXPECT_TRUE(isThumbnailSized(QImageReader(thumbnail).size())) << run.err.toStdString();
      EXPECT_TRUE(QFile::exists(paths.screenCopies(1280) + u'/' + screenCopyFileName(picture.name)));
      EXPECT_FALSE(named) << run.err.toStdString();
    } else {
      ++refused;
      EXPECT_FALSE(QFile::exists(thumbnail));
      EXPECT_TRUE(named) << run.err.toStdString();
    }
  }
  EXPECT_TRUE(run.err.contains(QStringLiteral("作成できず %1").arg(refused)))
      << run.err.toStdString();
}
#endif

}  // namespace
