/*
 * Works out how much memory decoding one strip or tile of a TIFF takes. readTiffStrips checks the
 * header, then fetches each number through a DirectoryReader, which seeks and reads anew for each
 * one and answers nothing when the bytes are not there. The tags it knows fill a TiffStrips, from
 * whose fields alone decodeBufferBytes computes its answer. A tag that is absent leaves its
 * field's default, so only width and height are required.
 */
#include "platform/tiff_strips.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

namespace album {

namespace {

// More entries than a first directory needs; a directory claiming more is read no further.
constexpr quint64 kMostEntries = 1000;

class DirectoryReader {
 public:
  DirectoryReader(QIODevice& device, bool little, bool big)
      : m_device(device), m_little(little), m_big(big) {}

  // The buffer b holds eight bytes, so bytes must not exceed 8; a short read counts as failure.
  std::optional<quint64> number(qint64 offset, int bytes) {
    char b[8];
    if (offset < 0 || !m_device.seek(offset) || m_device.read(b, bytes) != bytes)
      return std::nullopt;
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i) {
      // The bytes 01 02 give 0x0201 in little-endian order (shifts 0, 8) and 0x0102 in big-endian
      // order (shifts 8, 0).
      const int shift = 8 * (m_little ? i : bytes - 1 - i);
      value |= quint64(quint8(b[i])) << shift;
    }
    return value;
  }
  int offsetBytes() const { return m_big ? 8 : 4; }
  int entryBytes() const { return m_big ? 20 : 12; }
  int countBytes() const { return m_big ? 8 : 2; }

  // The first value of the entry at `entry` (SHORT, LONG or LONG8), inline or where it points.
  std::optional<quint64> firstValue(qint64 entry) {
    const std::optional<quint64> type = number(entry + 2, 2);
    const std::optional<quint64> count = number(entry + 4, offsetBytes());
    if (!type || !count || *count == 0) return std::nullopt;
    const int size = *type == 3 ? 2 : *type == 4 ? 4 : *type == 16 ? 8 : 0;
    if (size == 0) return std::nullopt;
    const qint64 field = entry + 4 + offsetBytes();
    // In a classic file two SHORTs fit the four-byte field (4 / 2 = 2) and three do not. A LONG8
    // there gives 4 / 8 = 0, so it is always read through the offset.
    if (*count <= quint64(offsetBytes() / size)) return number(field, size);
    const std::optional<quint64> at = number(field, offsetBytes());
    if (!at || *at > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
    return number(qint64(*at), size);
  }

 private:
  QIODevice& m_device;
  bool m_little, m_big;
};

}  // namespace

qint64 TiffStrips::decodeBufferBytes() const {
  // In floating point: a hostile directory's numbers multiply past 64 bits.
  const double bitsPerPixel = double(bitsPerSample) * samplesPerPixel;
  double bytes = 0;
  if (tileWidth > 0 && tileLength > 0) {
    // A row is rounded up to whole bytes before it is multiplied: a 256 by 256 tile of three 8-bit
    // samples takes 768 * 256 = 196608 bytes.
    bytes = std::ceil(tileWidth * bitsPerPixel / 8) * double(tileLength);
  } else {
    const qint64 rows = std::min(rowsPerStrip, height);
    if (compression == 1 && rows >= height && !separatePlanes) return 0;
    bytes = std::ceil(width * bitsPerPixel / 8) * double(rows);
  }
  // The cap lies below the largest qint64, about 9.2e18, so the conversion from double stays
  // defined.
  return bytes >= 1e18 ? qint64(1e18) : qint64(bytes);
}

std::optional<TiffStrips> readTiffStrips(QIODevice& device) {
  char head[4];
  if (!device.seek(0) || device.read(head, 4) != 4) return std::nullopt;
  const bool little = head[0] == 'I' && head[1] == 'I';
  if (!little && !(head[0] == 'M' && head[1] == 'M')) return std::nullopt;
  const int magic = little ? quint8(head[2]) : quint8(head[3]);
  if (magic != 42 && magic != 43) return std::nullopt;
  DirectoryReader reader(device, little, magic == 43);
  const std::optional<quint64> directory = reader.number(magic == 43 ? 8 : 4, reader.offsetBytes());
  // Half the range leaves room for the entry offsets added below, at most some 20000 bytes.
  if (!directory || *directory > quint64(std::numeric_limits<qint64>::max() / 2))
    return std::nullopt;
  const std::optional<quint64> count = reader.number(qint64(*directory), reader.countBytes());
  if (!count) return std::nullopt;
  TiffStrips strips;
  // Without tag 278 this stays, and decodeBufferBytes cuts it down to the height: one strip for
  // the whole picture.
  strips.rowsPerStrip = std::numeric_limits<qint64>::max();
  // Values beyond 2^31 are kept out of every product below.
  const auto bounded = [](quint64 v) { return qint64(std::min<quint64>(v, 0x7fffffff)); };
  for (quint64 i = 0; i < std::min(*count, kMostEntries); ++i) {
    const qint64 entry = qint64(*directory) + reader.countBytes() + qint64(i) * reader.entryBytes();
    const std::optional<quint64> tag = reader.number(entry, 2);
    if (!tag) return std::nullopt;
    const std::optional<quint64> value = reader.firstValue(entry);
    // An entry whose value cannot be read is passed over, while an unreadable tag above gives up
    // the whole directory.
    if (!value) continue;
    switch (*tag) {
      case 256: strips.width = bounded(*value); break;
      case 257: strips.height = bounded(*value); break;
      case 258: strips.bitsPerSample = int(std::min<quint64>(*value, 128)); break;
      case 259: strips.compression = int(std::min<quint64>(*value, 0xffff)); break;
      case 277: strips.samplesPerPixel = int(std::min<quint64>(*value, 0xffff)); break;
      case 278: strips.rowsPerStrip = bounded(*value); break;
      case 284: strips.separatePlanes = *value == 2; break;
      case 322: strips.tileWidth = bounded(*value); break;
      case 323: strips.tileLength = bounded(*value); break;
      default: break;
    }
  }
  if (strips.width == 0 || strips.height == 0) return std::nullopt;
  return strips;
}

}  // namespace album
