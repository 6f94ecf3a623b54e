// Small picture files whose headers declare enormous sizes, made on the spot from real small
// pictures with the size fields patched: what a decoder believes before it reads any pixel; and
// small pictures cut short, with flipped bits or with noise for data.
// Header-only so that the album tests and the window tests can both use it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>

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

// A 2 x 2 GIF with a global colour table of two entries, written out by hand: Qt writes no GIF.
inline QByteArray smallGif() {
  static const unsigned char kGif[] = {
      'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0,  // screen 2 x 2, table of 2
      0x00, 0x80, 0x80, 0xFF, 0xFF, 0xFF,                     // dark cyan, white
      0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0,                        // the image, 2 x 2 at 0,0
      2, 4, 0x04, 0xC3, 0x10, 0x05, 0,  // LZW of 2 bits: a clear before each of 0 1 1 0, end
      0x3B};
  return QByteArray(reinterpret_cast<const char*>(kGif), qsizetype(sizeof kGif));
}

// The sound small picture in `format` ("jpeg", "png", "tiff", "ico", "webp", "gif").
inline QByteArray soundPicture(const char* format) {
  return qstrcmp(format, "gif") == 0 ? smallGif() : encode(smallPicture(), format);
}

// The damage a card, a disk or a download leaves in a picture file.

// The first `keep` bytes only.
inline QByteArray cutAt(QByteArray bytes, qsizetype keep) {
  bytes.truncate(keep);
  return bytes;
}

// The byte at `at` with `bits` flipped.
inline QByteArray flipped(QByteArray bytes, qsizetype at, quint8 bits) {
  if (at >= 0 && at < bytes.size()) bytes[at] = char(quint8(bytes[at]) ^ bits);
  return bytes;
}

// The bytes from `from` to `to` (the end when negative) overwritten with noise: a header that
// reads, data that does not. The noise is the same on every run.
inline QByteArray noiseIn(QByteArray bytes, qsizetype from, qsizetype to = -1) {
  quint32 state = 0x2545F491u;
  const qsizetype end = to < 0 ? bytes.size() : std::min(to, bytes.size());
  for (qsizetype i = std::max<qsizetype>(from, 0); i < end; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    bytes[i] = char(state);
  }
  return bytes;
}

// Where the first `marker` (two bytes) of a JPEG begins; -1 when there is none.
inline qsizetype jpegMarker(const QByteArray& jpeg, quint8 marker) {
  return jpeg.indexOf(QByteArray("\xFF", 1) + char(marker));
}

}  // namespace hostile_pictures
