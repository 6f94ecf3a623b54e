#include "platform/jpeg_frame.h"

#include <QBuffer>
#include <algorithm>

namespace album {

namespace {

// Enough for the segments a camera or an editor writes before the picture (EXIF, ICC profiles in
// parts, XMP, tables); a file with more is not worth walking.
constexpr int kMaxSegments = 4096;

bool isFrameMarker(quint8 marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressiveFrame(quint8 marker) {
  return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

bool isStandaloneMarker(quint8 marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

bool readExactly(QIODevice& device, char* out, qint64 count) {
  return device.read(out, count) == count;
}

int u16(const char* p) { return quint8(p[0]) << 8 | quint8(p[1]); }

qint64 ceilDiv(qint64 a, qint64 b) { return (a + b - 1) / b; }

}  // namespace

qint64 JpegFrame::coefficientBytes() const {
  if (!wholeCoefficientBuffer || components.isEmpty()) return 0;
  int maxH = 1, maxV = 1;
  for (const JpegComponent& c : components) {
    maxH = std::max(maxH, c.horizontal);
    maxV = std::max(maxV, c.vertical);
  }
  qint64 total = 0;
  for (const JpegComponent& c : components) {
    // The decoder rounds each component's blocks up to whole MCUs of its own sampling factors.
    const qint64 blocksWide =
        ceilDiv(ceilDiv(qint64(width) * c.horizontal, qint64(maxH) * 8), c.horizontal) *
        c.horizontal;
    const qint64 blocksHigh =
        ceilDiv(ceilDiv(qint64(height) * c.vertical, qint64(maxV) * 8), c.vertical) * c.vertical;
    total += blocksWide * blocksHigh * 64 * 2;
  }
  return total;
}

std::optional<JpegFrame> readJpegFrame(QIODevice& device) {
  char head[2];
  if (!readExactly(device, head, 2) || quint8(head[0]) != 0xFF || quint8(head[1]) != 0xD8)
    return std::nullopt;
  std::optional<JpegFrame> frame;
  for (int segment = 0; segment < kMaxSegments; ++segment) {
    char byte = 0;
    if (!readExactly(device, &byte, 1) || quint8(byte) != 0xFF) return std::nullopt;
    while (quint8(byte) == 0xFF) {  // fill bytes
      if (!readExactly(device, &byte, 1)) return std::nullopt;
    }
    const quint8 marker = quint8(byte);
    if (isStandaloneMarker(marker)) continue;
    if (marker == 0xD9) return std::nullopt;  // the end before any picture data
    char lengthBytes[2];
    if (!readExactly(device, lengthBytes, 2)) return std::nullopt;
    const int length = u16(lengthBytes);
    if (length < 2) return std::nullopt;
    const int bodyLength = length - 2;
    if (isFrameMarker(marker) || marker == 0xDA) {
      QByteArray body(bodyLength, Qt::Uninitialized);
      if (!readExactly(device, body.data(), bodyLength)) return std::nullopt;
      if (marker == 0xDA) {
        // The first scan: its component count tells whether the decode can stream.
        if (!frame || bodyLength < 1) return std::nullopt;
        const int inScan = quint8(body[0]);
        if (inScan < frame->components.size()) frame->wholeCoefficientBuffer = true;
        return frame;
      }
      if (frame || bodyLength < 6) return std::nullopt;  // a second frame: damaged
      const int count = quint8(body[5]);
      if (count < 1 || count > 4 || bodyLength < 6 + 3 * count) return std::nullopt;
      JpegFrame f;
      f.height = u16(body.constData() + 1);
      f.width = u16(body.constData() + 3);
      f.progressive = isProgressiveFrame(marker);
      f.wholeCoefficientBuffer = f.progressive;
      for (int i = 0; i < count; ++i) {
        const quint8 sampling = quint8(body[6 + 3 * i + 1]);
        const JpegComponent c{sampling >> 4, sampling & 0x0F};
        if (c.horizontal < 1 || c.horizontal > 4 || c.vertical < 1 || c.vertical > 4)
          return std::nullopt;
        f.components.append(c);
      }
      // A height of 0 leaves it to a DNL marker after the data: no size to check, so no frame.
      if (f.width <= 0 || f.height <= 0) return std::nullopt;
      frame = f;
      continue;
    }
    if (device.skip(bodyLength) != bodyLength) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<JpegFrame> parseJpegFrame(QByteArrayView bytes) {
  QByteArray view = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer buffer(&view);
  buffer.open(QIODevice::ReadOnly);
  return readJpegFrame(buffer);
}

}  // namespace album
