// What an entry's metadata tells (the date, the camera, the place), whatever kind of file it is:
// the one reader that the place warning, the publish question and the pages' tokens use. Each
// kind has its own reader, and this is where they meet (the platform below knows neither HEIF
// nor clips): a HEIF's EXIF and XMP items are taken out through libheif and parsed by exiv2, a
// clip's location atoms are read through libavformat, every other picture is read by exiv2.
#pragma once

#include <QString>

#include "platform/picture_metadata.h"

namespace album {

// Which reader a file's metadata needs, told by its content, never its name.
enum class MetadataForm {
  Picture,  // what exiv2 reads: JPEG, PNG, WebP, TIFF …, and whatever is none of the others
  Heif,     // HEIC and AVIF, told by their brands
  Clip,     // MP4, MOV, M4V and 3GP that are clips the program takes
};
MetadataForm metadataFormOf(const QString& path);

// The metadata of the file at path (a missing or damaged file: none, with read saying why).
PictureMetadata entryMetadataOf(const QString& path);

// Where the file at path says it was taken (a missing or damaged file: nowhere).
PlaceFacts placeFactsOf(const QString& path);

}  // namespace album
