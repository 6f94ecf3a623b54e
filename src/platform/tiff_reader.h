// The TIFF structure of a JPEG's EXIF block, read with every offset checked: offsets come from
// the file, so a damaged or hostile one yields "nothing found", never a read out of range.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace album {

inline constexpr quint16 kTiffTypeAscii = 2;
inline constexpr quint16 kTypeShort = 3;
inline constexpr quint16 kTypeLong = 4;
inline constexpr qint64 kIfdEntryBytes = 12;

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

  // An ASCII entry's text up to its first NUL, or empty when the entry is no ASCII or its text
  // does not lie inside the bytes (up to four bytes stand in the entry itself).
  QByteArray entryAscii(qint64 entry) const {
    quint16 type = 0;
    quint32 count = 0;
    if (!u16(entry + 2, &type) || type != kTiffTypeAscii || !u32(entry + 4, &count)) return {};
    qint64 at = entry + 8;
    if (count > 4) {
      quint32 offset = 0;
      if (!u32(entry + 8, &offset)) return {};
      at = offset;
    }
    if (at < 0 || qint64(count) > m_bytes.size() - at) return {};
    QByteArray text = m_bytes.sliced(at, count).toByteArray();
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0) text.truncate(nul);
    return text.trimmed();
  }

  QByteArrayView bytes() const { return m_bytes; }

 private:
  QByteArrayView m_bytes;
  bool m_bigEndian = false;
};

// The TIFF block of the first APP1 "Exif" segment of a JPEG's head (the markers from SOI up to
// the picture data), cut to the bytes at hand; empty when there is none.
QByteArrayView exifTiffBlock(QByteArrayView head);

}  // namespace album
