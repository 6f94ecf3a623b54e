#include "tools/decode_budget.h"

#include <QFileDevice>
#include <QIODevice>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "formats/heif_brands.h"
#include "formats/heif_file.h"
#include "platform/icon_pictures.h"
#include "platform/jpeg_frame.h"
#include "platform/png_header.h"
#include "platform/tiff_strips.h"
#include "tools/shrunk_image.h"
#include "tools/tools_log.h"

namespace album {

namespace {

constexpr int kBudgetMegabytes = int(kDecodeBudgetBytes >> 20);

// The budget held by the decodes under way.
std::mutex g_mutex;
std::condition_variable g_released;
qint64 g_held = 0;

qint64 ceilDiv(qint64 a, qint64 b) { return (a + b - 1) / b; }

// The shrink Qt's JPEG reader asks the decoder for: the largest of 1, 2, 4 and 8 that keeps the
// output at or above the scaled size.
int jpegDecodeScale(QSize raw, QSize scaled) {
  if (!scaled.isValid() || scaled.isEmpty()) return 1;
  const int s = std::min(raw.width() / scaled.width(), raw.height() / scaled.height());
  return s >= 8 ? 8 : s >= 4 ? 4 : s >= 2 ? 2 : 1;
}

// The format the reader says it will make, when it can say. A reader that could not read the
// header may answer a value it never set (a JPEG with a damaged marker: any number at all), and
// Qt's tables are indexed by the answer unchecked. No answer when the reader knows no size.
QImage::Format readerFormat(QImageReader& reader, QSize size) {
  if (!size.isValid()) return QImage::Format_Invalid;
  const int format = reader.imageFormat();
  return format > QImage::Format_Invalid && format < QImage::NImageFormats ? QImage::Format(format)
                                                                           : QImage::Format_Invalid;
}

qint64 bytesPerPixel(QImage::Format format) {
  if (format == QImage::Format_Invalid) return 4;  // what most readers give
  return std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

DecodeCost tooLarge(QSize raw, qint64 bytes) {
  return {bytes,
          QStringLiteral("画像が大きすぎるため読み込みません (%1×%2、展開に約%3 MB、上限%4 MB)")
              .arg(raw.width())
              .arg(raw.height())
              .arg(ceilDiv(bytes, qint64(1) << 20))
              .arg(kBudgetMegabytes),
          StatusKind::TooLarge};
}

// The file a reader reads, for the failure and the log: its name, or the name of the file
// device it was given; a picture read from memory has none.
QString pictureName(const QImageReader& reader) {
  if (!reader.fileName().isEmpty()) return reader.fileName();
  if (const auto* file = qobject_cast<const QFileDevice*>(reader.device())) return file->fileName();
  return {};
}

// The decoders' own allocation check, set once to the same fixed budget: a reader that tells no
// size in advance is still stopped by it.
void limitReaderAllocations() {
  static std::once_flag once;
  std::call_once(once, [] { QImageReader::setAllocationLimit(kBudgetMegabytes); });
}

class Reservation {
 public:
  Reservation(qint64 bytes, const std::function<bool()>& stillWanted) : m_bytes(bytes) {
    std::unique_lock lock(g_mutex);
    // Alone, a decode always gets its part: its cost was checked against the whole budget.
    while (g_held > 0 && g_held + bytes > kDecodeBudgetBytes) {
      if (stillWanted && !stillWanted()) return;
      g_released.wait_for(lock, std::chrono::milliseconds(50));
    }
    g_held += bytes;
    m_held = true;
  }
  ~Reservation() {
    if (!m_held) return;
    {
      std::lock_guard lock(g_mutex);
      g_held -= m_bytes;
    }
    g_released.notify_all();
  }
  bool held() const { return m_held; }

 private:
  qint64 m_bytes;
  bool m_held = false;
};

bool isJpeg(const QByteArray& format) { return format == "jpeg" || format == "jpg"; }
bool isIcon(const QByteArray& format) { return format == "ico" || format == "cur"; }

// What the reader will make of the picture, as far as the headers tell.
struct DecodeShape {
  QSize size;  // of the picture the decoder makes, before any scaling
  qint64 bytesPerPixel = 4;
  // Whether the decoder reads straight into a smaller size when one is asked (JPEG by its
  // transform, an 8-bit PNG row by row); any other picture is decoded whole and scaled after.
  bool shrinksWhileReading = false;
  qint64 decoderBytes = 0;  // the decoder's own buffers, beside the picture
};

// Whether the TIFF reader reads pictures of this format through libtiff's RGBA interface, which
// decodes a whole strip or tile at a time; the others it reads row by row.
bool readThroughRgba(QImage::Format format) {
  switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
      return false;
    default:
      return true;
  }
}

DecodeShape decodeShape(QImageReader& reader, QIODevice& header) {
  DecodeShape shape;
  shape.size = reader.size();
  const QImage::Format imageFormat = readerFormat(reader, shape.size);
  shape.bytesPerPixel = bytesPerPixel(imageFormat);
  const QByteArray format = reader.format();
  if (isJpeg(format)) {
    shape.shrinksWhileReading = true;
  } else if (format == "png") {
    const std::optional<PngHeader> png = readPngHeader(header);
    shape.shrinksWhileReading = png && png->shrinksWhileReading();
  } else if (format.isEmpty() || isIcon(format)) {
    // The icon reader (which names no format) hands a PNG entry to the PNG reader whole, at the
    // PNG's own size.
    if (const std::optional<PngHeader> png = firstIconPng(header)) {
      shape.size = png->size;
      shape.bytesPerPixel = png->decodedBytesPerPixel();
    }
  } else if (format == "tiff" || format == "tif") {
    const std::optional<TiffStrips> strips = readTiffStrips(header);
    if (strips && readThroughRgba(imageFormat))
      shape.decoderBytes = strips->decodeBufferBytes();
  } else if (isHeifFormat(format)) {
    // Decoded whole (libheif has no scaled decode) beside the decoder's planes; the header
    // tells the size turned as shown, and the reader turns nothing after.
    header.seek(0);
    const HeifFile heif(&header);
    if (heif.isValid()) shape.decoderBytes = heif.header().decoderBytes();
  } else if (format.startsWith("svg")) {
    shape.shrinksWhileReading = true;  // drawn at the size asked
  }
  return shape;
}

// The scaled size asked of the reader, when the picture is to be decoded whole and scaled after:
// then this file does the scaling (shrunkImage) instead of the reader, which would make a
// full-size copy of the picture first.
QSize scaledAfterDecoding(QImageReader& reader, const DecodeShape& shape) {
  const QSize scaled = reader.scaledSize();
  if (shape.shrinksWhileReading || !shape.size.isValid() || shape.size.isEmpty() ||
      !scaled.isValid() || scaled.isEmpty() || scaled == shape.size)
    return {};
  return scaled;
}

DecodeCost costOf(QImageReader& reader, QIODevice& header, const DecodeShape& shape) {
  DecodeCost cost;
  const QSize raw = shape.size;
  if (!raw.isValid() || raw.isEmpty()) {
    // Nothing to work out: the decode runs alone, under the readers' own limit.
    cost.bytes = kDecodeBudgetBytes;
    return cost;
  }
  const QSize scaled = reader.scaledSize();
  const bool scaling = scaled.isValid() && !scaled.isEmpty() && scaled != raw;
  // The scaled picture, and its copy when it is turned upright.
  const qint64 scaledBytes = scaling ? qint64(scaled.width()) * scaled.height() * 4 * 2 : 0;
  const qint64 pixels = qint64(raw.width()) * raw.height();
  if (isJpeg(reader.format())) {
    header.seek(0);
    const std::optional<JpegFrame> frame = readJpegFrame(header);
    if (!frame) {
      cost.kind = StatusKind::BadData;
      cost.refusal = QStringLiteral("JPEGの見出しが壊れているため読み込みません");
      return cost;
    }
    const QSize declared(frame->width, frame->height);
    const int scale = jpegDecodeScale(declared, scaled);
    cost.bytes = ceilDiv(declared.width(), scale) * ceilDiv(declared.height(), scale) * 4 +
                 scaledBytes + frame->coefficientBytes();
    if (cost.bytes > kDecodeBudgetBytes) cost = tooLarge(declared, cost.bytes);
    return cost;
  }
  const qint64 decoded = pixels * shape.bytesPerPixel + shape.decoderBytes;
  if (scaledAfterDecoding(reader, shape).isValid()) {
    // Decoded whole; then, one after the other: the picture at 8 bits a sample beside its
    // scaled copy (a picture of fewer than 32 bits a pixel cannot be widened in place, so the
    // scaler makes a 32-bit copy of it), and the scaled copy beside its upright one.
    const qint64 widened = shape.bytesPerPixel >= 4 ? 0 : pixels * shape.bytesPerPixel;
    cost.bytes = std::max({decoded, widened + pixels * 4 + scaledBytes / 2, scaledBytes});
  } else {
    cost.bytes = decoded + scaledBytes;
  }
  if (cost.bytes > kDecodeBudgetBytes) cost = tooLarge(raw, cost.bytes);
  return cost;
}

}  // namespace

QSize decodedSize(QImageReader& reader, QIODevice& header) {
  return decodeShape(reader, header).size;
}

DecodeCost decodeCost(QImageReader& reader, QIODevice& header) {
  return costOf(reader, header, decodeShape(reader, header));
}

QImage readWithinBudget(QImageReader& reader, QIODevice& header, Status* failure,
                        const std::function<bool()>& stillWanted) {
  limitReaderAllocations();
  const auto fail = [&](StatusKind kind, const QString& reason) {
    const QString name = pictureName(reader);
    if (kind == StatusKind::Cancelled)
      qCDebug(lcTools) << "decode given up:" << name << "is no longer wanted";
    else
      qCWarning(lcTools).noquote()
          << "decode refused:" << (name.isEmpty() ? u"(in memory)"_qs : name) << "-"
          << kindName(kind) << "-" << reason;
    if (failure) *failure = Status::Error(kind, name, reason);
    return QImage();
  };
  const DecodeShape shape = decodeShape(reader, header);
  const DecodeCost cost = costOf(reader, header, shape);
  if (!cost.refusal.isEmpty()) return fail(cost.kind, cost.refusal);
  const Reservation reservation(cost.bytes, stillWanted);
  if (!reservation.held())
    return fail(StatusKind::Cancelled, QStringLiteral("読み込みを取りやめました"));
  const QSize scaled = scaledAfterDecoding(reader, shape);
  const bool turn = reader.autoTransform();
  if (scaled.isValid()) {
    // Read whole and unturned; scaled and turned below, while the budget is still held.
    reader.setScaledSize({});
    reader.setAutoTransform(false);
  }
  QImage image = reader.read();
  if (image.isNull())
    return fail(reader.error() == QImageReader::FileNotFoundError ? StatusKind::NotFound
                                                                  : StatusKind::BadData,
                QStringLiteral("画像を読み込めません (%1)").arg(reader.errorString()));
  if (!scaled.isValid()) return image;
  image = shrunkImage(std::move(image), scaled);
  return turn ? turnedImage(std::move(image), reader.transformation()) : image;
}

}  // namespace album
