#include "tools/decode_budget.h"

#include <QIODevice>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/jpeg_frame.h"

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

qint64 bytesPerPixel(QImage::Format format) {
  if (format == QImage::Format_Invalid) return 4;  // what most readers give
  return std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

QString tooLarge(QSize raw, qint64 bytes) {
  return QStringLiteral("画像が大きすぎるため読み込みません (%1×%2、展開に約%3 MB、上限%4 MB)")
      .arg(raw.width())
      .arg(raw.height())
      .arg(ceilDiv(bytes, qint64(1) << 20))
      .arg(kBudgetMegabytes);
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

}  // namespace

DecodeCost decodeCost(QImageReader& reader, QIODevice& jpegHeader) {
  DecodeCost cost;
  const QSize raw = reader.size();
  if (!raw.isValid() || raw.isEmpty()) {
    // Nothing to work out: the decode runs alone, under the readers' own limit.
    cost.bytes = kDecodeBudgetBytes;
    return cost;
  }
  const QSize scaled = reader.scaledSize();
  const bool scaling = scaled.isValid() && !scaled.isEmpty() && scaled != raw;
  // The scaled picture, and its copy when it is turned upright.
  const qint64 scaledBytes = scaling ? qint64(scaled.width()) * scaled.height() * 4 * 2 : 0;
  const QByteArray format = reader.format();
  if (format == "jpeg" || format == "jpg") {
    const std::optional<JpegFrame> frame = readJpegFrame(jpegHeader);
    if (!frame) {
      cost.refusal = QStringLiteral("JPEGの見出しが壊れているため読み込みません");
      return cost;
    }
    const QSize declared(frame->width, frame->height);
    const int scale = jpegDecodeScale(declared, scaled);
    cost.bytes = ceilDiv(declared.width(), scale) * ceilDiv(declared.height(), scale) * 4 +
                 scaledBytes + frame->coefficientBytes();
    if (cost.bytes > kDecodeBudgetBytes) cost.refusal = tooLarge(declared, cost.bytes);
    return cost;
  }
  // The other readers decode the whole picture and scale it afterwards.
  cost.bytes =
      qint64(raw.width()) * raw.height() * bytesPerPixel(reader.imageFormat()) + scaledBytes;
  if (cost.bytes > kDecodeBudgetBytes) cost.refusal = tooLarge(raw, cost.bytes);
  return cost;
}

QImage readWithinBudget(QImageReader& reader, QIODevice& jpegHeader, QString* reason,
                        const std::function<bool()>& stillWanted) {
  limitReaderAllocations();
  const DecodeCost cost = decodeCost(reader, jpegHeader);
  if (!cost.refusal.isEmpty()) {
    if (reason) *reason = cost.refusal;
    return {};
  }
  const Reservation reservation(cost.bytes, stillWanted);
  if (!reservation.held()) {
    if (reason) *reason = QStringLiteral("読み込みを取りやめました");
    return {};
  }
  QImage image = reader.read();
  if (image.isNull() && reason)
    *reason = QStringLiteral("画像を読み込めません (%1)").arg(reader.errorString());
  return image;
}

}  // namespace album
