// What a picture's metadata tells about where, when and with what it was taken: the date, the
// camera and its settings for the pages, the place for the warning and the question before
// anything is published.
// EXIF, XMP and IPTC in JPEG, PNG (eXIf and text chunks), WebP and TIFF, read through exiv2;
// only the metadata is read, never the pixels. The blocks of containers exiv2 does not read (a
// HEIF's EXIF and XMP items) are parsed here too once their reader has taken them out; which
// reader a file needs is decided above (imagelist/entry_metadata.h), where every kind is known.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "platform/shot_facts.h"
#include "platform/status.h"

namespace album {

// Where a picture or clip says it was taken.
struct PlaceFacts {
  // The metadata that names the place, as exiv2 keys it: "Exif.GPSInfo.GPSLatitude",
  // "Xmp.exif.GPSLongitude", "Iptc.Application2.City", "Xmp.photoshop.City" …, or as
  // libavformat keys a clip's ("location", "com.apple.quicktime.location.ISO6709"). Empty: none.
  QStringList keys;
  bool any() const { return !keys.isEmpty(); }
};

struct PictureMetadata {
  // DateTimeOriginal as "2024/05/03 14:22", or empty when the file has none or a malformed one.
  QString dateTaken;
  QString cameraModel;  // Model, as the camera wrote it (printable ASCII); empty when none
  ShotFacts shot;       // the maker, the lens and the exposure, each empty when not told
  PlaceFacts place;
  bool hasPlace() const { return place.any(); }
  // Ok, or why nothing could be read: NotFound for a missing file (or no plain file), BadData
  // for one exiv2 cannot read (a damaged file, a format it does not know). The facts are empty
  // then; the reason is logged at debug level.
  Status read;
};

// The metadata of the file at path. Never throws.
PictureMetadata readPictureMetadata(const QString& path);
// The same for a whole file held in memory.
PictureMetadata parsePictureMetadata(QByteArrayView bytes);
// The same for the metadata blocks a container holds apart from its picture: `exif` from its
// TIFF header on ("II*\0", "MM\0*"), `xmp` the packet; either may be empty. A block exiv2
// cannot parse leaves read BadData with what the other told.
PictureMetadata parseMetadataBlocks(QByteArrayView exif, QByteArrayView xmp);

}  // namespace album
