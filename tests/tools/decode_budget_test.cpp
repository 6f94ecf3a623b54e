// The memory budget of every picture decode: hostile headers are refused before the decode with
// a reason, whatever the format, and the process's peak memory shows it; large ordinary camera
// pictures still make thumbnails within the budget.
#include "tools/decode_budget.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "imagelist/album_paths.h"
#include "imagelist/picture_facts.h"
#include "platform/jpeg_frame.h"
#include "support/big_pictures.h"
#include "support/hostile_pictures.h"
#include "support/log_capture.h"
#include "support/peak_memory.h"
#include "support/phone_pictures.h"
#include "support/settings_text.h"
#include "tools/thumbnail_image.h"
#include "tools/thumbnail_maker.h"
#include "tools/thumbnail_size.h"
#include "tools/tools_log.h"

using namespace album;

namespace {

using namespace hostile_pictures;

constexpr qint64 kMiB = qint64(1) << 20;

struct Hostile {
  const char* name;
  std::function<QByteArray()> bytes;
};

// The pictures of the report: each one a few hundred bytes or kilobytes that declares gigabytes.
const Hostile kHostile[] = {
    {"progressive-20000.jpg", [] { return jpegDeclaring(20000, 20000); }},
    {"progressive-32768.jpg", [] { return jpegDeclaring(32768, 32768); }},
    {"progressive-65500.jpg", [] { return jpegDeclaring(65500, 65500); }},
    {"tiff-40000.tif", [] { return tiffDeclaring(40000, 40000); }},
    {"png-42000.png", [] { return pngDeclaring(42000, 42000); }},
};

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QImage camera(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, width / 2, height, Qt::darkGreen);
  p.fillRect(width / 2, 0, width - width / 2, height, Qt::darkYellow);
  return image;
}

// A photograph's worth of detail for a coder: gradients under fine noise, different per seed.
QImage noisyPhoto(int width, int height, int seed) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator noise{quint32(seed)};
  for (int y = 0; y < height; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int n = int(noise.bounded(8u));
      line[x] =
          qRgb((x * 200 / width + n) & 255, (y * 200 / height + n) & 255, (seed * 40 + n) & 255);
    }
  }
  return image;
}

// The growth of this process's peak memory while f runs.
qint64 peakGrowth(const std::function<void()>& f) {
  EXPECT_TRUE(peak_memory::reset());
  const qint64 before = peak_memory::residentBytes();
  f();
  return peak_memory::peakBytes() - before;
}

TEST(JpegFrame, HeaderTellsSizeProgressionAndCoefficientBuffer) {
  const std::optional<JpegFrame> progressive = parseJpegFrame(jpegDeclaring(20000, 20000));
  ASSERT_TRUE(progressive);
  EXPECT_EQ(progressive->width, 20000);
  EXPECT_EQ(progressive->height, 20000);
  EXPECT_TRUE(progressive->progressive);
  // 4:2:0: the luma plane whole, the two chroma planes at a quarter, 2 bytes per coefficient.
  EXPECT_EQ(progressive->coefficientBytes(), qint64(20000) * 20000 * 2 * 3 / 2);

  const std::optional<JpegFrame> baseline = parseJpegFrame(jpegDeclaring(20000, 20000, false));
  ASSERT_TRUE(baseline);
  EXPECT_FALSE(baseline->progressive);
  EXPECT_EQ(baseline->coefficientBytes(), 0);  // streamed

  const QByteArray whole = jpegDeclaring(100, 100);
  const qsizetype sof = whole.indexOf("\xFF\xC2");
  EXPECT_FALSE(parseJpegFrame(whole.left(sof + 6)));  // cut inside the frame header
  EXPECT_FALSE(parseJpegFrame(QByteArray("\xFF\xD8\xFF\xD9", 4)));
}

TEST(DecodeBudget, HostilePictures_RefusedWithAReasonWithinTheBudget) {
  QTemporaryDir dir;
  const LogCapture log;
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const QString picture = dir.filePath(QString::fromLatin1(h.name));
    writeBytes(picture, h.bytes());
    const QString thumbnail = picture + QStringLiteral(".jpg");
    Status status;
    const qint64 growth = peakGrowth(
        [&] { status = makeThumbnailFile(picture, thumbnail, 160, QByteArrayLiteral("jpg")); });
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.kind, StatusKind::TooLarge) << status.message().toStdString();
    EXPECT_EQ(status.path, picture);
    EXPECT_FALSE(QFile::exists(thumbnail));
    EXPECT_LT(growth, kDecodeBudgetBytes) << growth / kMiB << " MiB";
    // Shown by default: a warning of the tools' log, naming the file and why.
    EXPECT_TRUE(lcTools().isWarningEnabled());
    EXPECT_TRUE(log.has(QtWarningMsg, u"fern.tools"_qs, {picture, u"TooLarge"_qs, status.reason}))
        << log.all();
  }
  // The readers' own limit is the budget's, not anything a header asked for.
  EXPECT_EQ(QImageReader::allocationLimit(), int(kDecodeBudgetBytes / kMiB));
}

TEST(DecodeBudget, LargeCameraPictures_StillMakeThumbnailsWithinTheBudget) {
  struct Case {
    const char* name;
    QSize size;
    const char* format;
    bool progressive;
  };
  const Case cases[] = {
      {"24mp.jpg", {6000, 4000}, "jpeg", false},
      {"24mp-progressive.jpg", {6000, 4000}, "jpeg", true},
      {"48mp.png", {8000, 6000}, "png", false},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString picture = dir.filePath(QString::fromLatin1(c.name));
    writeBytes(picture, encode(camera(c.size.width(), c.size.height()), c.format, c.progressive));
    const QString thumbnail = picture + QStringLiteral(".jpg");
    Status status;
    const qint64 growth = peakGrowth(
        [&] { status = makeThumbnailFile(picture, thumbnail, 160, QByteArrayLiteral("jpg")); });
    EXPECT_TRUE(status.ok) << status.reason.toStdString();
    EXPECT_EQ(QImageReader(thumbnail).size(), thumbnailSize(c.size, 160));
    EXPECT_LT(growth, kDecodeBudgetBytes) << growth / kMiB << " MiB";
  }
}

// What a picture's headers hide from the reader's size: an icon's directory says 256 x 256 for a
// PNG of any size, and a TIFF in one strip is decoded into a strip buffer as large as itself.
TEST(DecodeBudget, HiddenCosts_RefusedWithTheRealSize) {
  struct Case {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* size;
  };
  const Case cases[] = {
      {"icon-30000.ico", [] { return big_pictures::iconHolding(pngDeclaring(30000, 30000)); },
       "30000×30000"},
      {"two-strips.tif", [] { return big_pictures::uniformTiff({12000, 12000}, 6000); },
       "12000×12000"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString picture = dir.filePath(QString::fromLatin1(c.name));
    writeBytes(picture, c.bytes());
    const QString thumbnail = picture + QStringLiteral(".png");
    const Status status = makeThumbnailFile(picture, thumbnail, 160, QByteArrayLiteral("png"));
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.kind, StatusKind::TooLarge);
    EXPECT_TRUE(status.reason.contains(QString::fromUtf8(c.size))) << status.reason.toStdString();
    EXPECT_FALSE(QFile::exists(thumbnail));
  }
}

// A picture its reader cannot shrink is scaled here and then turned upright: each orientation a
// file can carry comes out as the reader itself would turn it.
TEST(DecodeBudget, ScaledAfterDecoding_TurnedAsTheReaderTurns) {
  QImage quarters(400, 200, QImage::Format_RGB32);
  QPainter(&quarters).fillRect(0, 0, 200, 100, Qt::red);
  QPainter(&quarters).fillRect(200, 0, 200, 100, Qt::green);
  QPainter(&quarters).fillRect(0, 100, 200, 100, Qt::blue);
  QPainter(&quarters).fillRect(200, 100, 200, 100, Qt::yellow);
  const QImageIOHandler::Transformations turns[] = {
      QImageIOHandler::TransformationNone, QImageIOHandler::TransformationMirror,
      QImageIOHandler::TransformationRotate90, QImageIOHandler::TransformationRotate270,
      QImageIOHandler::TransformationFlipAndRotate90};
  QTemporaryDir dir;
  for (const auto turn : turns) {
    SCOPED_TRACE(int(turn));
    const QString picture = dir.filePath(QStringLiteral("turned-%1.tif").arg(int(turn)));
    QImageWriter writer(picture, "tiff");
    writer.setTransformation(turn);
    ASSERT_TRUE(writer.write(quarters));
    QImageReader whole(picture);
    whole.setAutoTransform(true);
    const QImage expected = whole.read();
    Status error;
    const std::optional<QImage> thumbnail = loadThumbnailImage(picture, 100, &error);
    ASSERT_TRUE(thumbnail) << error.reason.toStdString();
    ASSERT_EQ(thumbnail->size(), thumbnailSize(expected.size(), 100));
    for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75)}) {
      const QPoint mine(int(at.x() * thumbnail->width()), int(at.y() * thumbnail->height()));
      const QPoint theirs(int(at.x() * expected.width()), int(at.y() * expected.height()));
      EXPECT_EQ(thumbnail->pixelColor(mine).rgb(), expected.pixelColor(theirs).rgb())
          << at.x() << "," << at.y();
    }
  }
}

#ifdef FERN_BINARY
struct ThumbnailsRun {
  QString root;  // the album's folder: app, html, images, thumbnails
  int exitCode = -1;
  QString err;
  qint64 peakBytes = 0;  // the largest child this test program has waited for
};

// --thumbnails over a new album of `pictures` (name, bytes), listed in that order.
ThumbnailsRun runThumbnails(const QTemporaryDir& dir,
                            const QList<std::pair<QString, QByteArray>>& pictures) {
  ThumbnailsRun result;
  result.root = dir.path();
  for (const char* folder : {"app", "html", "images"})
    QDir(result.root).mkpath(QLatin1String(folder));
  SettingsText project;
  project.header = QStringLiteral("trip");
  project.filePath = result.root + QStringLiteral("/html");
  project.templatePath = QStringLiteral("tt1");
  for (const auto& [name, bytes] : pictures) {
    writeBytes(result.root + QStringLiteral("/images/") + name, bytes);
    project.entries << name;
  }
  writeBytes(result.root + QStringLiteral("/app/album.frn"), project.bytes());
  QProcess run;
  run.setWorkingDirectory(result.root + QStringLiteral("/app"));
  run.start(QStringLiteral(FERN_BINARY),
            {QStringLiteral("--thumbnails"), QStringLiteral("album.frn")});
  EXPECT_TRUE(run.waitForFinished(300000));
  rusage children{};
  EXPECT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  result.exitCode = run.exitCode();
  result.err = QString::fromUtf8(run.readAllStandardError());
  // ru_maxrss is in kilobytes.
  result.peakBytes = qint64(children.ru_maxrss) * 1024;
  return result;
}

// The same pictures through --thumbnails: listed in the report with the reason, the others made,
// and the program's peak memory (the kernel's record of its children) within the budget.
TEST(ThumbnailsCommand, HostilePictures_ReportedAndThePeakStaysWithinTheBudget) {
  QList<std::pair<QString, QByteArray>> pictures;
  for (const Hostile& h : kHostile) pictures.append({QString::fromLatin1(h.name), h.bytes()});
  pictures.append({QStringLiteral("ordinary.jpg"), encode(camera(600, 400), "jpeg")});
  QTemporaryDir dir;
  const ThumbnailsRun run = runThumbnails(dir, pictures);
  EXPECT_EQ(run.exitCode, 1);
  for (const Hostile& h : kHostile)
    EXPECT_TRUE(run.err.contains(QLatin1String(h.name) + QStringLiteral(": 画像が大きすぎる")))
        << h.name << "\n"
        << run.err.toStdString();
  EXPECT_TRUE(QFile::exists(run.root + QStringLiteral("/thumbnails/ordinary.jpg.jpg")));
  EXPECT_LT(run.peakBytes, kDecodeBudgetBytes);
}

// Real pictures whose decode costs more than their headers tell the reader: an icon holding a
// 13000 x 13000 PNG, a 16-bit RGBA PNG (twice the bytes a pixel, and a premultiplied copy to
// scale it), an RGBA TIFF, and one in two strips, each strip decoded whole. All in one run, on
// every core: those that fit make their thumbnails and screen copies, the last is refused, and
// the program's peak stays within the budget.
TEST(ThumbnailsCommand, BigPictures_MadeOrRefusedWithinTheBudget) {
  if (!peak_memory::kFreedMemoryIsReused) GTEST_SKIP() << "freed memory is quarantined here";
  using namespace big_pictures;
  const QList<std::pair<QString, QByteArray>> pictures = {
      {QStringLiteral("icon.ico"), iconHolding(uniformPng({13000, 13000}, 8))},
      {QStringLiteral("deep.png"), uniformPng({9500, 9500}, 16)},
      {QStringLiteral("rgba.tif"), uniformTiff({12000, 12000}, 64)},
      {QStringLiteral("two-strips.tif"), uniformTiff({12000, 12000}, 6000)},
  };
  const QString refused = QStringLiteral("two-strips.tif");
  QTemporaryDir dir;
  const ThumbnailsRun run = runThumbnails(dir, pictures);
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name.toStdString());
    const bool made = name != refused;
    const QString thumbnail = run.root + QStringLiteral("/thumbnails/") + thumbnailFileName(name);
    EXPECT_EQ(QFile::exists(thumbnail), made) << run.err.toStdString();
    if (made) {
      EXPECT_EQ(QImageReader(thumbnail).size(), QSize(160, 160));
    }
    EXPECT_EQ(run.err.contains(name + QStringLiteral(": 画像が大きすぎる")), !made)
        << run.err.toStdString();
  }
  EXPECT_LT(run.peakBytes, kDecodeBudgetBytes) << run.peakBytes / kMiB << " MiB";
}

// A phone's folder: twice as many 4032 x 3024 HEIC pictures as there are cores, one stored
// turned as an iPhone stores a picture held upright, decoded one a core at once. What libheif
// and its decoder allocate (the coded data, the decoder's frame, libheif's planes and the
// picture it hands over) is what the budget holds for each, so that the program's peak over
// what it holds with nothing to decode stays within the budget.
TEST(ThumbnailsCommand, PhonePictures_OnEveryCorePeakWithinTheBudget) {
  if (!peak_memory::kFreedMemoryIsReused) GTEST_SKIP() << "freed memory is quarantined here";
  // The process with nothing to decode but one small picture: its libraries, its settings.
  QTemporaryDir idle;
  const qint64 baseline =
      runThumbnails(idle, {{QStringLiteral("small.jpg"), encode(camera(600, 400), "jpeg")}})
          .peakBytes;
  QList<QByteArray> shots;
  for (const int orientation : {1, 6}) {
    phone_pictures::HeifShot shot;
    shot.stored = noisyPhoto(4032, 3024, orientation);
    shot.orientation = orientation;
    shots << phone_pictures::heifBytes(shot);
    ASSERT_FALSE(shots.last().isEmpty()) << "libheif's HEVC encoder is missing";
  }
  QList<std::pair<QString, QByteArray>> pictures;
  const int count = 2 * std::max(2, QThread::idealThreadCount());
  for (int i = 0; i < count; ++i)
    pictures.append(
        {QStringLiteral("IMG_%1.HEIC").arg(i, 4, 10, QLatin1Char('0')), shots[i % shots.size()]});
  QTemporaryDir dir;
  const ThumbnailsRun run = runThumbnails(dir, pictures);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  for (const int i : {0, 1}) {
    const QString name = pictures[i].first;
    const QSize upright = i == 0 ? QSize(4032, 3024) : QSize(3024, 4032);
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(
        QImageReader(run.root + QStringLiteral("/thumbnails/") + thumbnailFileName(name)).size(),
        thumbnailSize(upright, 160));
    const int side = kScreenCopySides[std::size(kScreenCopySides) - 1];
    EXPECT_EQ(QImageReader(run.root + u'/' + screenCopiesFolderName(side) + u'/' +
                           screenCopyFileName(name))
                  .size(),
              screenCopySize(upright, side));
  }
  EXPECT_LT(run.peakBytes - baseline, kDecodeBudgetBytes)
      << run.peakBytes / kMiB << " MiB at the peak, " << baseline / kMiB << " MiB idle";
}
#endif

}  // namespace
