#include "platform/exif_thumbnail.h"

#include <QFile>
#include <QTransform>

#include "platform/file_system.h"

namespace album {

namespace {

constexpr quint16 kTagOrientation = 0x0112;
constexpr quint16 kTagJpegOffset = 0x0201;  // JPEGInterchangeFormat
constexpr quint16 kTagJpegLength = 0x0202;  // JPEGInterchangeFormatLength
constexpr quint16 kTypeShort = 3;
constexpr quint16 kTypeLong = 4;
constexpr qint64 kIfdEntryBytes = 12;

// The TIFF structure inside the APP1 segment. Every read goes through u16/u32, which answer
// nothing for an offset that does not leave room for the value: offsets come from the file.
class TiffReader {
 public:
  explicit TiffReader(QByteArrayView bytes) : m_bytes(bytes) {}

  bool readHeader(qint64* firstIfd) {
    if (m_bytes.size() < 8) return false;
    if (m_bytes[0] == 'I' && m_bytes[1] == 'I')
      m_bigEndian = false;
    else if (m_bytes[0] == 'M' && m_bytes[1] == 'M')
      m_bigEndian = true;
    else
      return false;
    quint16 magic = 0;
    quint32 ifd = 0;
    if (!u16(2, &magic) || magic != 42 || !u32(4, &ifd)) return false;
    *firstIfd = ifd;
    return true;
  }

  bool u16(qint64 at, quint16* out) const {
    if (at < 0 || at > m_bytes.size() - 2) return false;
    const auto b = [&](qint64 i) { return quint16(quint8(m_bytes[at + i])); };
    *out = m_bigEndian ? quint16(b(0) << 8 | b(1)) : quint16(b(1) << 8 | b(0));
    return true;
  }

  bool u32(qint64 at, quint32* out) const {
    if (at < 0 || at > m_bytes.size() - 4) return false;
    const auto b = [&](qint64 i) { return quint32(quint8(m_bytes[at + i])); };
    *out = m_bigEndian ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3))
                       : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    return true;
  }

  // A SHORT or LONG value of count 1 stands in the entry's value field itself.
  bool entryNumber(qint64 entry, quint32* out) const {
    quint16 type = 0;
    if (!u16(entry + 2, &type)) return false;
    if (type == kTypeShort) {
      quint16 v = 0;
      if (!u16(entry + 8, &v)) return false;
      *out = v;
      return true;
    }
    return type == kTypeLong && u32(entry + 8, out);
  }

  // Calls visit(tag, entryOffset) for each entry of the IFD at offset, and gives the offset of
  // the next IFD (0 when there is none). A directory whose entries do not all lie inside the
  // bytes is damaged and visited not at all.
  template <typename Visit>
  quint32 walkIfd(qint64 offset, Visit visit) const {
    quint16 count = 0;
    if (offset <= 0 || !u16(offset, &count)) return 0;
    const qint64 first = offset + 2;
    if (first + count * kIfdEntryBytes > m_bytes.size()) return 0;
    for (qint64 i = 0; i < count; ++i) {
      const qint64 entry = first + i * kIfdEntryBytes;
      quint16 tag = 0;
      if (u16(entry, &tag)) visit(tag, entry);
    }
    quint32 next = 0;
    return u32(first + count * kIfdEntryBytes, &next) ? next : 0;
  }

  QByteArrayView bytes() const { return m_bytes; }

 private:
  QByteArrayView m_bytes;
  bool m_bigEndian = false;
};

ExifThumbnail parseTiff(QByteArrayView tiff) {
  ExifThumbnail result;
  TiffReader reader(tiff);
  qint64 ifd0 = 0;
  if (!reader.readHeader(&ifd0)) return result;

  const quint32 ifd1 = reader.walkIfd(ifd0, [&](quint16 tag, qint64 entry) {
    quint32 v = 0;
    if (tag == kTagOrientation && reader.entryNumber(entry, &v) && v >= 1 && v <= 8)
      result.orientation = int(v);
  });
  if (ifd1 == 0 || qint64(ifd1) == ifd0) return result;

  quint32 offset = 0, length = 0;
  bool haveOffset = false, haveLength = false;
  reader.walkIfd(ifd1, [&](quint16 tag, qint64 entry) {
    if (tag == kTagJpegOffset) haveOffset = reader.entryNumber(entry, &offset);
    if (tag == kTagJpegLength) haveLength = reader.entryNumber(entry, &length);
  });
  // 64-bit sums: offset + length must not wrap around to pass the check.
  if (!haveOffset || !haveLength || length < 4 || offset == 0 ||
      qint64(offset) + qint64(length) > tiff.size())
    return result;
  const QByteArrayView data = tiff.sliced(offset, length);
  if (quint8(data[0]) != 0xFF || quint8(data[1]) != 0xD8) return result;
  result.thumbnail = data.toByteArray();
  return result;
}

bool isStandaloneMarker(quint8 marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

}  // namespace

ExifThumbnail parseExifThumbnail(QByteArrayView head) {
  const qint64 size = head.size();
  if (size < 4 || quint8(head[0]) != 0xFF || quint8(head[1]) != 0xD8) return {};
  qint64 pos = 2;
  while (pos < size) {
    if (quint8(head[pos]) != 0xFF) return {};               // lost the marker chain: damaged file
    while (pos < size && quint8(head[pos]) == 0xFF) ++pos;  // fill bytes
    if (pos >= size) return {};
    const quint8 marker = quint8(head[pos++]);
    if (isStandaloneMarker(marker)) continue;
    if (marker == 0xDA || marker == 0xD9) return {};  // picture data or end: no EXIF before it
    if (pos + 2 > size) return {};
    const qint64 length = qint64(quint8(head[pos])) << 8 | quint8(head[pos + 1]);
    if (length < 2) return {};
    const qint64 body = pos + 2;
    const qint64 end = qMin(pos + length, size);  // a segment may run past the bytes read
    static constexpr char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (marker == 0xE1 && end - body >= 6 && head.sliced(body, 6) == QByteArrayView(kExif, 6))
      return parseTiff(head.sliced(body + 6, end - body - 6));
    pos += length;
  }
  return {};
}

ExifThumbnail readExifThumbnail(const QString& path) {
  if (!FileExists(path)) return {};  // a named pipe would block the read
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parseExifThumbnail(file.read(kExifHeadBytes));
}

QImage orientImage(const QImage& image, int orientation) {
  // Mirror or flip first, then turn clockwise: the order the orientation values are defined in.
  switch (orientation) {
    case 2:
      return image.mirrored(true, false);
    case 3:
      return image.mirrored(true, true);
    case 4:
      return image.mirrored(false, true);
    case 5:
      return image.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
      return image.transformed(QTransform().rotate(90));
    case 7:
      return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
      return image.transformed(QTransform().rotate(270));
    default:
      return image;
  }
}

QSize orientedSize(QSize stored, int orientation) {
  return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

}  // namespace album
