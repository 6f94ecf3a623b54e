// One HEIF file (HEIC or AVIF) read through libheif: the header of its primary picture without
// decoding it, and the decode, turned the way the container says.
//
// Orientation: libheif applies the container's own turns (`irot`, `imir`) and crop (`clap`)
// while decoding, and reports the size with them applied. The EXIF Orientation tag inside the
// file is ignored on purpose. An iPhone writes both: the picture stored as the sensor saw it,
// an `irot` that turns it upright, and an EXIF Orientation (6 for a picture held upright) that
// describes the same turn for readers of the EXIF alone. The HEIF rules (MIAF) say the
// container's transformations are the ones that count and the EXIF orientation is to be
// ignored; libheif and Apple's own viewers do so. Honouring both would turn such a picture
// twice, a quarter too far.
#pragma once

#include <QColorSpace>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "formats/heif_brands.h"

class QIODevice;

namespace album {

struct HeifHeader {
  QSize size;              // as shown: turned and cropped as the container says
  bool hasAlpha = false;
  int bitsPerSample = 8;   // of the coded picture (8, 10 or 12)
  qint64 fileBytes = 0;
  HeifKind kind = HeifKind::None;  // by the file's brands: which decoder libheif takes

  // The pixel format the decode gives: 8 bits a sample, RGBA or RGBX.
  QImage::Format imageFormat() const;
  // What libheif and its decoder hold beside the decoded picture at their peak, as measured
  // (VmHWM around one decode, libheif 1.15): the coded data twice (libheif's copy and the
  // decoder's), the decoder's own state, and the largest of three stages. The turn or crop the
  // container asks for: libheif's planes, at full colour resolution, beside their turned copy.
  // The interleaving: the planes beside the 8-bit picture, and above 8 bits also the planes
  // narrowed first. libde265's frames stay below that even at 4:4:4; dav1d's, on more than one
  // core, do not: its frame threads hold some five frames. The header does not tell the chroma,
  // so those count at 4:4:4, twice what a phone's 4:2:0 AVIF takes (measured: 8-bit 4032 x 3024
  // HEIC 4:2:0 86 MiB, counted 94; AVIF 4:2:0 94 and 4:4:4 176, counted 183 and 194).
  qint64 decoderBytes() const;
};

class HeifFile {
 public:
  // Reads the boxes of the file on `device` from its current position (the picture's data is
  // read when decoding). The device must stay open while this lives; others may move it, since
  // every read here seeks first. A device that cannot seek is read whole first.
  explicit HeifFile(QIODevice* device);
  ~HeifFile();
  HeifFile(const HeifFile&) = delete;
  HeifFile& operator=(const HeifFile&) = delete;

  // Whether the file could be read as a HEIF with a primary picture; else error() says why.
  bool isValid() const;
  QString error() const;
  const HeifHeader& header() const;
  // The colour space of the picture from its ICC profile or its nclx colour box; an invalid
  // one when the file names neither (the picture is then taken as sRGB).
  QColorSpace colourSpace() const;

  // The primary picture decoded at its shown size, its colour space set. A null image and
  // *error on a decoder failure (damaged data, a picture larger than
  // QImageReader::allocationLimit allows).
  QImage decode(QString* error) const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace album
