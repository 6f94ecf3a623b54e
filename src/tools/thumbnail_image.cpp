#include "tools/thumbnail_image.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

#include "platform/text_file.h"
#include "tools/decode_budget.h"
#include "tools/thumbnail_size.h"

namespace album {

namespace {

bool isJpeg(const QByteArray& format) { return format == "jpg" || format == "jpeg"; }

// The reduced size to ask the reader for: the raw size divided by the largest of 2, 4 and 8
// that keeps the longer side at or above `side`. JPEG decoders shrink by exactly these factors
// almost for free; asking for the floor of the division makes the reader pick that factor
// rather than the next smaller one. The raw (stored) size is used because the reader scales
// before it turns the picture upright.
QSize reducedDecodeSize(QSize raw, int side) {
  const int longer = std::max(raw.width(), raw.height());
  const int shorter = std::min(raw.width(), raw.height());
  int factor = 1;
  while (factor < 8 && longer / (factor * 2) >= side && shorter / (factor * 2) >= 1) factor *= 2;
  if (factor == 1) return {};
  return QSize(raw.width() / factor, raw.height() / factor);
}


// The pixels alone with the colour profile: an image over the same pixels, carrying none of the
// texts the reader found in the file. No copy is made (a copy of a screen-size copy, on every
// worker at once, is a large part of the run's memory), so it is valid while `image` lives
// unchanged; it is only read.
QImage pixelsOnly(const QImage& image) {
  QImage view(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
              image.format());
  view.setColorTable(image.colorTable());
  view.setColorSpace(image.colorSpace());
  return view;
}

}  // namespace

std::optional<QImage> loadThumbnailImage(const QString& path, int side, Status* error) {
  std::optional<QImage> image = loadUprightImage(path, side, error);
  if (!image) return image;
  const QSize target = thumbnailSize(image->size(), side);
  if (image->size() != target)
    *image = image->scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

std::optional<QImage> loadUprightImage(const QString& path, int side, Status* error) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QFile header(path);
  header.open(QIODevice::ReadOnly);
  const QSize raw = decodedSize(reader, header);
  if (raw.isValid() && !raw.isEmpty()) {
    // A reader that cannot shrink the picture decodes it whole either way; it is scaled straight
    // to the size wanted, within the budget, rather than handed over whole.
    const QSize reduced =
        reader.supportsOption(QImageIOHandler::ScaledSize) ? reducedDecodeSize(raw, side)
        : std::max(raw.width(), raw.height()) > side       ? thumbnailSize(raw, side)
                                                            : QSize();
    if (reduced.isValid()) reader.setScaledSize(reduced);
  }
  Status failure;
  QImage image = readWithinBudget(reader, header, &failure);
  if (image.isNull()) {
    if (error) *error = Status::Error(failure.kind, path, failure.reason);
    return std::nullopt;
  }
  return image;
}

std::optional<QByteArray> encodeThumbnail(const QImage& image, const QByteArray& format,
                                          Status* error, EncodeStyle style) {
  QImage toWrite = pixelsOnly(image);
  if (isJpeg(format) && image.hasAlphaChannel()) {
    toWrite = QImage(image.size(), QImage::Format_RGB32);
    toWrite.fill(Qt::white);
    QPainter painter(&toWrite);
    painter.drawImage(0, 0, image);
    toWrite.setColorSpace(image.colorSpace());
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (isJpeg(format)) {
    writer.setQuality(style.quality);
    writer.setProgressiveScanWrite(style.progressive);
    writer.setOptimizedWrite(style.progressive);
  }
  if (!writer.write(toWrite)) {
    if (error)
      *error = Status::Error(StatusKind::Other, {},
                             QStringLiteral("書き出せません (%1)").arg(writer.errorString()));
    return std::nullopt;
  }
  return bytes;
}

Status writeThumbnailFile(const QImage& image, const QString& path, const QByteArray& format) {
  Status error;
  const std::optional<QByteArray> bytes = encodeThumbnail(image, format, &error);
  if (!bytes) return Status::Error(error.kind, path, error.reason);
  const Status written = writeFileAtomic(path, *bytes);
  if (!written.ok)
    return Status::Error(written.kind, path,
                         QStringLiteral("書き込めません (%1)").arg(written.reason));
  return written;
}

Status makeThumbnailFile(const QString& picturePath, const QString& thumbnailPath, int side,
                         const QByteArray& format) {
  Status error;
  const std::optional<QImage> image = loadThumbnailImage(picturePath, side, &error);
  if (!image) return error;
  return writeThumbnailFile(*image, thumbnailPath, format);
}

}  // namespace album
