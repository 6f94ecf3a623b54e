// Real, well-formed pictures of many megapixels made in a moment and in little memory: every row
// is the same colour, so the rows are compressed as they are made and the pixels are never held.
// What a decoder makes of them is the full size, so they show what a decode really costs.
// Header-only, like hostile_pictures.h.
#pragma once

#include <zlib.h>

#include <QByteArray>
#include <QSize>
#include <QtEndian>

#include "support/hostile_pictures.h"

namespace big_pictures {

// `rows` copies of `row` through zlib, as one stream.
inline QByteArray deflateRows(const QByteArray& row, int rows) {
  z_stream z{};
  deflateInit(&z, Z_BEST_SPEED);
  QByteArray out;
  char buffer[1 << 16];
  for (int y = 0; y < rows; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
    z.avail_in = uInt(row.size());
    const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
  }
  deflateEnd(&z);
  return out;
}

inline void appendBig32(QByteArray& bytes, quint32 value) {
  char b[4];
  qToBigEndian(value, b);
  bytes.append(b, 4);
}

inline void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
  appendBig32(png, quint32(data.size()));
  const QByteArray typed = QByteArray(type, 4) + data;
  png += typed;
  appendBig32(png, hostile_pictures::crc32(typed.constData(), typed.size()));
}

// A non-interlaced RGBA PNG of `size`, 8 or 16 bits a channel, half transparent grey.
inline QByteArray uniformPng(QSize size, int bitDepth) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  appendBig32(header, quint32(size.width()));
  appendBig32(header, quint32(size.height()));
  header += char(bitDepth);
  header += char(6);  // RGBA
  header += QByteArray(3, '\0');
  appendChunk(png, "IHDR", header);
  const qsizetype pixelBytes = 4 * (bitDepth / 8);
  QByteArray row(1 + size.width() * pixelBytes, char(0x80));
  row[0] = 0;  // no filter
  appendChunk(png, "IDAT", deflateRows(row, size.height()));
  appendChunk(png, "IEND", {});
  return png;
}

// An icon file whose one entry is `png`, its directory saying what icon directories can say at
// most: 256 x 256.
inline QByteArray iconHolding(const QByteArray& png) {
  QByteArray ico;
  auto little16 = [&ico](quint16 v) { ico += char(v & 0xff), ico += char(v >> 8); };
  auto little32 = [&](quint32 v) { little16(quint16(v & 0xffff)), little16(quint16(v >> 16)); };
  little16(0), little16(1), little16(1);  // reserved, icon, one entry
  ico += char(0), ico += char(0), ico += char(0), ico += char(0);  // 256 x 256, no palette
  little16(1), little16(32);                                      // planes, bits
  little32(quint32(png.size()));
  little32(6 + 16);
  return ico + png;
}

// An RGBA TIFF of `size`, 8 bits a channel, in deflated strips of `rowsPerStrip` rows that all
// share one compressed block (at least two strips).
inline QByteArray uniformTiff(QSize size, int rowsPerStrip) {
  const int strips = (size.height() + rowsPerStrip - 1) / rowsPerStrip;
  const QByteArray block = deflateRows(QByteArray(size.width() * 4, char(0x80)), rowsPerStrip);
  QByteArray tiff("II*\0", 4);
  auto little16 = [](QByteArray& b, quint16 v) { b += char(v & 0xff), b += char(v >> 8); };
  auto little32 = [&](QByteArray& b, quint32 v) {
    little16(b, quint16(v & 0xffff)), little16(b, quint16(v >> 16));
  };
  // Layout: header, the block, bits per sample, strip offsets, strip counts, then the directory.
  const quint32 blockAt = 8, bitsAt = blockAt + quint32(block.size());
  const quint32 offsetsAt = bitsAt + 8, countsAt = offsetsAt + 4 * quint32(strips);
  const quint32 directoryAt = countsAt + 4 * quint32(strips);
  little32(tiff, directoryAt);
  tiff += block;
  for (int i = 0; i < 4; ++i) little16(tiff, 8);
  for (int i = 0; i < strips; ++i) little32(tiff, blockAt);
  for (int i = 0; i < strips; ++i) little32(tiff, quint32(block.size()));
  struct Entry {
    quint16 tag, type;
    quint32 count, value;
  };
  const Entry entries[] = {
      {256, 4, 1, quint32(size.width())}, {257, 4, 1, quint32(size.height())},
      {258, 3, 4, bitsAt},                {259, 3, 1, 8},  // deflate
      {262, 3, 1, 2},                                      // RGB
      {273, 4, quint32(strips), offsetsAt}, {277, 3, 1, 4},
      {278, 4, 1, quint32(rowsPerStrip)},           {279, 4, quint32(strips), countsAt},
      {284, 3, 1, 1},                       {338, 3, 1, 2},  // unassociated alpha
  };
  little16(tiff, quint16(std::size(entries)));
  for (const Entry& e : entries) {
    little16(tiff, e.tag), little16(tiff, e.type), little32(tiff, e.count);
    if (e.type == 3 && e.count == 1)
      little16(tiff, quint16(e.value)), little16(tiff, 0);
    else
      little32(tiff, e.value);
  }
  little32(tiff, 0);
  return tiff;
}

}  // namespace big_pictures
