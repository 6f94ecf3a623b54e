// How a TIFF's first picture is cut into strips or tiles, from its directory. A reader that goes
// through libtiff's RGBA interface decodes a whole strip (or tile) into a buffer of its own
// before it copies the rows out: for a picture stored as one strip that buffer is the size of the
// picture again, outside any image allocation.
//
// Every offset comes from the file and is checked before it is used; a damaged file gives
// "no layout", never a read out of range.
#pragma once

#include <QIODevice>
#include <optional>

namespace album {

struct TiffStrips {
  qint64 width = 0, height = 0;
  int bitsPerSample = 1;
  int samplesPerPixel = 1;
  int compression = 1;      // 1: none
  bool separatePlanes = false;
  qint64 rowsPerStrip = 0;  // the height when the file names none
  qint64 tileWidth = 0, tileLength = 0;  // 0 when stored in strips

  // The bytes of the buffer one strip or tile is decoded into. libtiff cuts a single
  // uncompressed strip into small ones itself, so that one needs none of its size.
  qint64 decodeBufferBytes() const;
};

// The layout of the first directory of the classic or big TIFF on device; none when the device
// holds no TIFF or its directory is damaged. Moves the device's position.
std::optional<TiffStrips> readTiffStrips(QIODevice& device);

}  // namespace album
