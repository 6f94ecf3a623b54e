// The EXIF reader the program had before it read metadata through exiv2 (JPEG's first EXIF block
// within the first 64 KB only), kept as the baseline of bench/metadata_bench.cpp alone.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace album::old {

struct ExifFacts {
  // DateTimeOriginal as "2024/05/03 14:22", or empty when the header has none or a malformed one.
  QString dateTaken;
  QString cameraModel;  // Model, as the camera wrote it (ASCII); empty when none
  bool hasPlace = false;  // a GPS directory with a latitude or a longitude in it
};

// Parses the head of a JPEG (see exifTiffBlock); anything damaged gives the empty facts.
ExifFacts parseExifFacts(QByteArrayView head);
// The first bytes of the file (kExifHeadBytes), parsed. A missing file or no JPEG: empty facts.
ExifFacts readExifFacts(const QString& path);

}  // namespace album::old
