// The small picture a camera embeds in a JPEG's EXIF block, and the EXIF orientation: what the
// thumbnail boxes need to show a big photo the right way up without decoding it whole.
//
// Only the head of the file is read. Every offset in the EXIF block comes from the file and is
// checked against the bytes at hand before it is used, so a damaged or hostile file yields
// "nothing found", never a read out of range.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace album {

struct ExifThumbnail {
  // EXIF orientation 1..8 (1: as stored). 1 when the file has none or an invalid one.
  int orientation = 1;
  // The embedded JPEG thumbnail exactly as stored (it starts with FF D8), or empty. It is stored
  // the way the main picture's pixels are, so it needs the same orientation applied.
  QByteArray thumbnail;
};

// How many bytes of a file readExifThumbnail looks at: an APP1 segment can hold at most 64 KB.
constexpr qint64 kExifHeadBytes = 64 * 1024;

// Reads the first kExifHeadBytes of the file and parses them. A missing or unreadable file, or
// one that is no JPEG, gives the empty result.
ExifThumbnail readExifThumbnail(const QString& path);

// Parses the head of a JPEG: the markers from SOI up to the first APP1 "Exif" segment (or the
// start of the picture data), then IFD0 for the orientation and IFD1 for the thumbnail's place
// (JPEGInterchangeFormat, JPEGInterchangeFormatLength). A thumbnail that does not lie wholly
// inside both its segment and the bytes given is left out.
ExifThumbnail parseExifThumbnail(QByteArrayView head);

// The picture turned the right way up for an EXIF orientation (values outside 1..8 leave it).
QImage orientImage(const QImage& image, int orientation);
// A stored size as it stands once turned: width and height swap for orientations 5 to 8.
QSize orientedSize(QSize stored, int orientation);

}  // namespace album
