#include "platform/tiff_reader.h"

namespace album {

namespace {

bool isStandaloneMarker(quint8 marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

}  // namespace

QByteArrayView exifTiffBlock(QByteArrayView head) {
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
      return head.sliced(body + 6, end - body - 6);
    pos += length;
  }
  return {};
}

}  // namespace album
