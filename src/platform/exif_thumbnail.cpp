/*
 * Finds the orientation and the embedded preview in an EXIF block, and applies an orientation to a
 * picture or a size. IFD0 gives the orientation, and the offset its walk returns leads to IFD1,
 * which locates the preview. The result is filled along the way, so an orientation already found
 * survives a missing or broken preview.
 */
#include "platform/exif_thumbnail.h"

#include <QFile>
#include <QTransform>

#include "platform/file_system.h"
#include "platform/tiff_reader.h"

namespace album {

namespace {

constexpr quint16 kTagOrientation = 0x0112;
constexpr quint16 kTagJpegOffset = 0x0201;  // JPEGInterchangeFormat
constexpr quint16 kTagJpegLength = 0x0202;  // JPEGInterchangeFormatLength
ExifThumbnail parseTiff(QByteArrayView tiff) {
  ExifThumbnail result;
  TiffReader reader(tiff);
  qint64 ifd0 = 0;
  if (!reader.readHeader(&ifd0)) return result;

  const quint32 ifd1 = reader.walkIfd(ifd0, [&](quint16 tag, qint64 entry) {
    quint32 v = 0;
    if (tag == kTagOrientation && reader.entryNumber(entry, &v) && v >= 1 && v <= 8)
      result.orientation = int(v);
  });
  // Zero means no second directory follows; a link back to IFD0 is not followed.
  if (ifd1 == 0 || qint64(ifd1) == ifd0) return result;

  quint32 offset = 0, length = 0;
  bool haveOffset = false, haveLength = false;
  reader.walkIfd(ifd1, [&](quint16 tag, qint64 entry) {
    if (tag == kTagJpegOffset) haveOffset = reader.entryNumber(entry, &offset);
    if (tag == kTagJpegLength) haveLength = reader.entryNumber(entry, &length);
  });
  // 64-bit sums: offset + length must not wrap around to pass the check.
  if (!haveOffset || !haveLength || length < 4 || offset == 0 ||
      qint64(offset) + qint64(length) > tiff.size())
    return result;
  // In range by the check above: in a block of 1000 bytes, offset 900 with length 100 passes and
  // length 101 does not. The minimum length of 4 also makes the two bytes read next exist.
  const QByteArrayView data = tiff.sliced(offset, length);
  if (quint8(data[0]) != 0xFF || quint8(data[1]) != 0xD8) return result;
  // A deep copy, because the view points into the caller's bytes, which readExifThumbnail drops on
  // return.
  result.thumbnail = data.toByteArray();
  return result;
}

}  // namespace

ExifThumbnail parseExifThumbnail(QByteArrayView head) {
  return parseTiff(exifTiffBlock(head));
}

ExifThumbnail readExifThumbnail(const QString& path) {
  if (!FileExists(path)) return {};  // a named pipe would block the read
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parseExifThumbnail(file.read(kExifHeadBytes));
}

QImage orientImage(const QImage& image, int orientation) {
  // Mirror or flip first, then turn clockwise: the order the orientation values are defined in.
  switch (orientation) {
    case 2:
      return image.mirrored(true, false);
    case 3:
      return image.mirrored(true, true);
    case 4:
      return image.mirrored(false, true);
    // With height h, pixel (x, y) goes to (x, h-1-y) and then to (y, x): a mirroring across the
    // diagonal from the top left.
    case 5:
      return image.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
      return image.transformed(QTransform().rotate(90));
    case 7:
      return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
      return image.transformed(QTransform().rotate(270));
    default:
      return image;
  }
}

// Must agree with orientImage, where 5 to 8 are the cases with a quarter turn: 4000x3000 under 6
// becomes 3000x4000.
QSize orientedSize(QSize stored, int orientation) {
  return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

}  // namespace album
