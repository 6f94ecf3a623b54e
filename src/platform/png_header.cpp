/*
 * Reads the fixed 29 bytes at the start of a PNG into a PngHeader, whose two methods then judge
 * decoding cost from the depth, colour type and interlacing alone.
 */
#include "platform/png_header.h"

#include <QtEndian>
#include <cstring>

namespace album {

int PngHeader::decodedBytesPerPixel() const {
  // Depth is tested before colour type, or 16-bit grey would count as 1 byte.
  if (bitDepth == 16) return 8;
  if (colourType == 3 || colourType == 0) return 1;
  return 4;
}

bool PngHeader::shrinksWhileReading() const {
  return bitDepth <= 8 && colourType != 3 && colourType != 0 && !interlaced;
}

std::optional<PngHeader> readPngHeader(QIODevice& device, qint64 offset) {
  // Signature (8), IHDR's length (4) and type (4), then width, height, depth, colour type,
  // compression, filter, interlace.
  char head[8 + 8 + 13];
  if (offset < 0 || !device.seek(offset) || device.read(head, sizeof head) != sizeof head)
    return std::nullopt;
  if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const quint32 width = qFromBigEndian<quint32>(head + 16);
  const quint32 height = qFromBigEndian<quint32>(head + 20);
  // QSize holds signed ints, so a side above 0x7fffffff would turn negative in the casts below.
  if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
  PngHeader png;
  png.size = QSize(int(width), int(height));
  png.bitDepth = quint8(head[24]);
  png.colourType = quint8(head[25]);
  png.interlaced = head[28] != 0;
  return png;
}

}  // namespace album
