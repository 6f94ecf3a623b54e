// What a JPEG's headers promise before any pixel is decoded: the frame's size and components,
// and whether the decoder must hold every coefficient of the picture at once (a progressive
// file, or one whose first scan does not carry all components). That buffer is the decoder's
// own, outside any image allocation, and for a hostile header it is gigabytes: it has to be
// known before the decode starts.
//
// Every length comes from the file and is checked before it is used; a damaged or hostile file
// gives "no frame", never a read out of range.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <optional>

namespace album {

struct JpegComponent {
  int horizontal = 1;  // sampling factors, 1..4
  int vertical = 1;
};

struct JpegFrame {
  int width = 0;
  int height = 0;
  bool progressive = false;
  // True when the decoder keeps the whole coefficient buffer: progressive, or a sequential file
  // whose first scan carries fewer components than the frame.
  bool wholeCoefficientBuffer = false;
  QList<JpegComponent> components;

  // The bytes of that buffer (0 when the decode streams): 64 coefficients of 2 bytes per block of
  // every component, the blocks padded to whole MCUs as the decoder allocates them.
  qint64 coefficientBytes() const;
};

// Walks the markers from SOI to the first SOS, skipping every other segment by its length, reading
// at most a few bytes at a time. None when the device holds no JPEG or its headers are damaged.
std::optional<JpegFrame> readJpegFrame(QIODevice& device);
std::optional<JpegFrame> parseJpegFrame(QByteArrayView bytes);

}  // namespace album
