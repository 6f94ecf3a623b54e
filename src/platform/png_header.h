// What a PNG's first chunk (IHDR) says before any pixel is decoded: the size, the depth and kind
// of its samples, and whether it is interlaced. Enough to know the picture the decoder will make
// and whether it can shrink the picture while reading it.
#pragma once

#include <QIODevice>
#include <QSize>
#include <optional>

namespace album {

struct PngHeader {
  QSize size;
  int bitDepth = 8;
  int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;

  // The bytes a pixel of the decoded picture takes: 8 for 16 bits a sample (with alpha or
  // colour), 1 for a palette or 8-bit grey, 4 otherwise. 16-bit grey counts 8, since a
  // transparent colour (not in IHDR) turns it into 16-bit RGBA.
  int decodedBytesPerPixel() const;
  // Whether the decoder reads the picture row by row into a smaller size when one is asked:
  // 8-bit (or less) colour with or without alpha, not interlaced.
  bool shrinksWhileReading() const;
};

// The header of the PNG that starts at `offset` of device; none when there is no PNG signature
// and IHDR there, or its sizes are 0 or beyond 2^31 - 1. Moves the device's position.
std::optional<PngHeader> readPngHeader(QIODevice& device, qint64 offset = 0);

}  // namespace album
