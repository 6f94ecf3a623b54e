// Small picture files whose headers declare enormous sizes, made on the spot from real small
// pictures with the size fields patched: what a decoder believes before it reads any pixel.
// Header-only so that the album tests and the window tests can both use it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace hostile_pictures {

inline QByteArray encode(const QImage& image, const char* format, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

inline QImage smallPicture() {
  QImage image(32, 24, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return image;
}

// A JPEG whose frame header (SOF0 or SOF2) declares width x height.
inline QByteArray jpegDeclaring(int width, int height, bool progressive = true) {
  QByteArray bytes = encode(smallPicture(), "jpeg", progressive);
  const qsizetype sof = bytes.indexOf(QByteArray(progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
  if (sof < 0) return {};
  qToBigEndian<quint16>(quint16(height), bytes.data() + sof + 5);
  qToBigEndian<quint16>(quint16(width), bytes.data() + sof + 7);
  return bytes;
}

inline quint32 crc32(const char* data, qsizetype size) {
  quint32 crc = 0xFFFFFFFFu;
  for (qsizetype i = 0; i < size; ++i) {
    crc ^= quint8(data[i]);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// A PNG whose IHDR (its checksum made right) declares width x height.
inline QByteArray pngDeclaring(int width, int height) {
  QByteArray bytes = encode(smallPicture(), "png");
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., checksum after 13 bytes.
  qToBigEndian<quint32>(quint32(width), bytes.data() + 16);
  qToBigEndian<quint32>(quint32(height), bytes.data() + 20);
  qToBigEndian<quint32>(crc32(bytes.constData() + 12, 17), bytes.data() + 29);
  return bytes;
}

// A TIFF whose ImageWidth and ImageLength tags declare width x height.
inline QByteArray tiffDeclaring(int width, int height) {
  QByteArray bytes = encode(smallPicture(), "tiff");
  if (bytes.size() < 8 || bytes.left(2) != "II") return {};
  const quint32 ifd = qFromLittleEndian<quint32>(bytes.constData() + 4);
  const quint16 count = qFromLittleEndian<quint16>(bytes.constData() + ifd);
  for (int i = 0; i < count; ++i) {
    char* entry = bytes.data() + ifd + 2 + 12 * i;
    const quint16 tag = qFromLittleEndian<quint16>(entry);
    const quint16 type = qFromLittleEndian<quint16>(entry + 2);
    if (tag != 256 && tag != 257) continue;
    const quint32 value = quint32(tag == 256 ? width : height);
    if (type == 3)
      qToLittleEndian<quint16>(quint16(value), entry + 8);
    else
      qToLittleEndian<quint32>(value, entry + 8);
  }
  return bytes;
}

}  // namespace hostile_pictures
