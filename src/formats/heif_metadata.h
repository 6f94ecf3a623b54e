// The metadata a HEIF file (HEIC or AVIF) holds beside its pictures, read through libheif: the
// EXIF and XMP items of its pictures, as the blocks they are. Telling what they say is the
// platform's (picture_metadata.h, clean_copy.h); exiv2 there does not read this container.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace album {

struct HeifMetadata {
  // The EXIF items of every top-level picture (the primary first), each from its TIFF header on.
  QList<QByteArray> exif;
  // Their XMP packets (items of type "application/rdf+xml").
  QList<QByteArray> xmp;
  // Why the file could not be read as a HEIF, or a block not taken out; empty when all was.
  QString error;
};

// The metadata of the file at path when its content is a HEIF (told by its brands, never its
// name); none for any other file or none at all.
std::optional<HeifMetadata> readHeifMetadata(const QString& path);

}  // namespace album
