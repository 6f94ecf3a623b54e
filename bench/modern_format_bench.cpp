// Which modern format, at which setting, the copies beside the JPEGs are written in: for
// camera-like pictures (6000 × 4000, drawn by ImageMagick: fractal plasma blurred to the
// scale of a scene, with a sensor's grain on top), each size the pages show (the
// thumbnails of 160 and 320, the copies of 1280, 1920 and 2560) is made as the thumbnails' run
// makes it and encoded as today's JPEG, as WebP (Qt's writer) and as AVIF (libheif, AV1) at
// several settings. Each row prints bytes, SSIM against `vips resize` (Lanczos) of the original
// at that size, and the encode time; the summary names per format the smallest setting whose
// SSIM is at least the JPEG's (and 0.97) on every picture and size, its bytes against the
// JPEGs', and the time it adds to today's work for the picture (decode, scaling, JPEGs).
//
//   modern_format_bench [--pictures N] [--grain G]
//
// --grain is ImageMagick's -attenuate for the Gaussian noise (0.08 unless told; 0 for none):
// the finding hangs on it, since AV1 and WebP smooth a grain that SSIM counts as detail.
#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "formats/avif_writer.h"
#include "imagelist/picture_facts.h"
#include "picture_similarity.h"
#include "tools/screen_copy.h"
#include "tools/thumbnail_image.h"
#include "tools/thumbnail_size.h"

using namespace album;

namespace {

struct Setting {
  QString format;  // "jpeg", "webp", "avif"
  int quality;
  int speed;  // AVIF only
  bool realtime = false;
  QString label() const {
    return format == u"avif" ? QStringLiteral("avif q%1 s%2%3")
                                   .arg(quality)
                                   .arg(speed)
                                   .arg(realtime ? "rt" : "")
                             : QStringLiteral("%1 q%2").arg(format).arg(quality);
  }
};

std::optional<QByteArray> encode(const QImage& image, const Setting& s, bool screen) {
  if (s.format == u"avif") return encodeAvif(image, {s.quality, s.speed, s.realtime, 1}, nullptr);
  if (s.format == u"jpeg") {
    Status error;
    return screen ? encodeScreenCopy(image, "jpeg", &error)
                  : encodeThumbnail(image, "jpeg", &error);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, s.format.toLatin1());
  writer.setQuality(s.quality);
  if (!writer.write(image)) return std::nullopt;
  return bytes;
}

struct Sum {
  qint64 bytes = 0;
  double ms = 0;
  double worstSsim = 1;
  bool belowJpeg = false;  // under the JPEG's SSIM (or 0.97) somewhere
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int pictures = 3;
  QString grain = QStringLiteral("0.08");
  for (int i = 1; i + 1 < argc; ++i) {
    if (QByteArray(argv[i]) == "--pictures") pictures = QByteArray(argv[i + 1]).toInt();
    if (QByteArray(argv[i]) == "--grain") grain = QString::fromLocal8Bit(argv[i + 1]);
  }
  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
  QString magick = QStringLiteral("/usr/bin/convert-im6.q16");
  if (!QFile::exists(magick)) magick = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (vips.isEmpty() || magick.isEmpty() || !avifEncoderAvailable()) {
    std::fprintf(stderr, "needs vips, ImageMagick's convert and libheif's AV1 encoder\n");
    return 1;
  }
  QTemporaryDir dir;
  QList<Setting> settings{{"jpeg", 0, 0}};
  for (int q : {80, 90, 95}) settings.append({"webp", q, 0});
  for (int q : {60, 70, 80, 85, 90})
    for (bool realtime : {false, true}) settings.append({"avif", q, 9, realtime});
  QMap<QString, Sum> sums;
  double todayMs = 0;  // decode, scaling and the JPEGs, as the run does it today
  std::printf("%-8s %5s %-14s %9s %7s %8s\n", "picture", "side", "setting", "bytes", "SSIM",
              "ms");
  for (int p = 0; p < pictures; ++p) {
    const QString original = dir.filePath(QStringLiteral("IMG_%1.jpg").arg(p));
    // A scene of coarser or finer detail per picture, with the same grain.
    QProcess draw;
    draw.start(magick, {QStringLiteral("-size"), QStringLiteral("6000x4000"),
                        QStringLiteral("-seed"), QString::number(p + 1),
                        QStringLiteral("plasma:fractal"), QStringLiteral("-blur"),
                        QStringLiteral("0x%1").arg(8 + 8 * p), QStringLiteral("-attenuate"),
                        grain, QStringLiteral("+noise"),
                        QStringLiteral("Gaussian"), QStringLiteral("-quality"),
                        QStringLiteral("92"), original});
    if (!draw.waitForFinished(-1) || draw.exitCode() != 0) return 1;
    QElapsedTimer clock;
    clock.start();
    Status error;
    const std::optional<QImage> upright = loadUprightImage(original, 2560, &error);
    if (!upright) return 1;
    todayMs += clock.nsecsElapsed() / 1e6;
    const QSize full = QImageReader(original).size();
    for (const int side : {160, 320, 1280, 1920, 2560}) {
      const bool screen = side >= 1280;
      clock.restart();
      const QImage copy =
          screen ? screenCopyImage(*upright, side)
                 : upright->scaled(thumbnailSize(upright->size(), side), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
      todayMs += clock.nsecsElapsed() / 1e6;
      const QImage reference = bench::lanczosTo(
          vips, original, screen ? screenCopySize(full, side).width() : copy.width(),
          dir.filePath(QStringLiteral("ref.png")));
      const QSize common = reference.size().boundedTo(copy.size());
      double jpegSsim = 0;
      for (const Setting& s : settings) {
        clock.restart();
        const std::optional<QByteArray> bytes = encode(copy, s, screen);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (!bytes) return 1;
        const QImage shown = QImage::fromData(*bytes);
        const double similarity = bench::ssim(reference.copy(QRect(QPoint(), common)),
                                              shown.copy(QRect(QPoint(), common)));
        if (s.format == u"jpeg") {
          jpegSsim = similarity;
          todayMs += ms;
        }
        Sum& sum = sums[s.label()];
        sum.bytes += bytes->size();
        sum.ms += ms;
        sum.worstSsim = std::min(sum.worstSsim, similarity);
        if (similarity + 1e-9 < std::max(jpegSsim, 0.97)) sum.belowJpeg = true;
        std::printf("%-8d %5d %-14s %9lld %7.4f %8.1f\n", p, side, qPrintable(s.label()),
                    qint64(bytes->size()), similarity, ms);
      }
    }
  }
  const Sum jpeg = sums.value(QStringLiteral("jpeg q0"));
  std::printf("\ntoday per picture: %.0f ms (decode, scaling, JPEGs), JPEG bytes %lld\n",
              todayMs / pictures, jpeg.bytes / pictures);
  std::printf("%-14s %9s %8s %10s %12s %s\n", "setting", "bytes", "vs JPEG", "worst SSIM",
              "time x today", "");
  for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
    if (it.key() == u"jpeg q0") continue;
    std::printf("%-14s %9lld %8.2f %10.4f %12.2f %s\n", qPrintable(it.key()),
                it->bytes / pictures, double(it->bytes) / jpeg.bytes, it->worstSsim,
                (todayMs + it->ms) / todayMs, it->belowJpeg ? "below the JPEG's SSIM" : "");
  }
  return 0;
}
