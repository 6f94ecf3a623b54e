// How alike two pictures look, for the benchmarks that weigh a copy's bytes against what it
// shows: SSIM, and the Lanczos reference a copy is held against.
#pragma once

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QString>
#include <cmath>

namespace bench {

// The structural similarity of two pictures of one size, on their grey values: the mean over
// 8 x 8 windows, four pixels apart, with the constants of its authors (1 for the same picture).
inline double ssim(const QImage& first, const QImage& second) {
  const QImage a = first.convertToFormat(QImage::Format_Grayscale8);
  const QImage b = second.convertToFormat(QImage::Format_Grayscale8);
  const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
  double sum = 0;
  int windows = 0;
  for (int y = 0; y + 8 <= a.height(); y += 4)
    for (int x = 0; x + 8 <= a.width(); x += 4) {
      double ma = 0, mb = 0, va = 0, vb = 0, cov = 0;
      for (int j = 0; j < 8; ++j) {
        const uchar* la = a.constScanLine(y + j) + x;
        const uchar* lb = b.constScanLine(y + j) + x;
        for (int i = 0; i < 8; ++i) {
          ma += la[i], mb += lb[i];
          va += la[i] * la[i], vb += lb[i] * lb[i], cov += la[i] * lb[i];
        }
      }
      ma /= 64, mb /= 64;
      va = va / 64 - ma * ma, vb = vb / 64 - mb * mb, cov = cov / 64 - ma * mb;
      sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
      ++windows;
    }
  return windows ? sum / windows : std::nan("");
}

// `vips resize` (a Lanczos kernel) of a picture to `width` pixels, read back; null on failure.
inline QImage lanczosTo(const QString& vips, const QString& picture, int width, const QString& out) {
  const QSize size = QImageReader(picture).size();
  QProcess p;
  p.start(vips, {QStringLiteral("resize"), picture, out,
                 QString::number(double(width) / size.width(), 'g', 12)});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
  return QImage(out);
}

}  // namespace bench
