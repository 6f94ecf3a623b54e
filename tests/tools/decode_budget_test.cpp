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
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "platform/jpeg_frame.h"
#include "support/hostile_pictures.h"
#include "support/peak_memory.h"
#include "support/settings_text.h"
#include "tools/thumbnail_image.h"
#include "tools/thumbnail_maker.h"
#include "tools/thumbnail_size.h"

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
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const QString picture = dir.filePath(QString::fromLatin1(h.name));
    writeBytes(picture, h.bytes());
    const QString thumbnail = picture + QStringLiteral(".jpg");
    Status status;
    const qint64 growth = peakGrowth(
        [&] { status = makeThumbnailFile(picture, thumbnail, 160, QByteArrayLiteral("jpg")); });
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(status.reason.contains(QStringLiteral("大きすぎる")))
        << status.reason.toStdString();
    EXPECT_FALSE(QFile::exists(thumbnail));
    EXPECT_LT(growth, kDecodeBudgetBytes) << growth / kMiB << " MiB";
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

#ifdef FERN_BINARY
// The same pictures through --thumbnails: listed in the report with the reason, the others made,
// and the program's peak memory (the kernel's record of its children) within the budget.
TEST(ThumbnailsCommand, HostilePictures_ReportedAndThePeakStaysWithinTheBudget) {
  QTemporaryDir dir;
  const QString root = dir.path();
  for (const char* folder : {"app", "html", "images"}) QDir(root).mkpath(QLatin1String(folder));
  QStringList entries;
  for (const Hostile& h : kHostile) {
    writeBytes(root + QStringLiteral("/images/") + QLatin1String(h.name), h.bytes());
    entries << QString::fromLatin1(h.name);
  }
  writeBytes(root + QStringLiteral("/images/ordinary.jpg"), encode(camera(600, 400), "jpeg"));
  entries << QStringLiteral("ordinary.jpg");
  SettingsText project;
  project.header = QStringLiteral("trip");
  project.filePath = root + QStringLiteral("/html");
  project.templatePath = QStringLiteral("tt1");
  project.entries = entries;
  writeBytes(root + QStringLiteral("/app/album.frn"), project.bytes());

  QProcess run;
  run.setWorkingDirectory(root + QStringLiteral("/app"));
  run.start(QStringLiteral(FERN_BINARY),
            {QStringLiteral("--thumbnails"), QStringLiteral("album.frn")});
  ASSERT_TRUE(run.waitForFinished(120000));
  rusage children{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  EXPECT_EQ(run.exitCode(), 1);
  const QString err = QString::fromUtf8(run.readAllStandardError());
  for (const Hostile& h : kHostile)
    EXPECT_TRUE(err.contains(QLatin1String(h.name) + QStringLiteral(": 画像が大きすぎる")))
        << h.name << "\n"
        << err.toStdString();
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("/thumbnails/ordinary.jpg.jpg")));
  // ru_maxrss is in kilobytes: the largest of the children this test program has waited for.
  EXPECT_LT(qint64(children.ru_maxrss) * 1024, kDecodeBudgetBytes);
}
#endif

}  // namespace
