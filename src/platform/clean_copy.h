// A copy of a picture that tells no more than the picture: without the place it was taken, the
// camera's and lens's serial numbers, the owner and artist, the maker notes, the embedded
// previews, and without IPTC and XMP at all, which carry places and names in many forms. The
// pixels stay as they are (a JPEG's compressed data byte for byte: only the metadata segments are
// rewritten), and so do the colour profile, the orientation, the date and the camera's settings.
// Made through exiv2 in memory; the original is never touched.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/status.h"

namespace album {

struct CleanCopy {
  // Ok, or why no clean copy could be made (BadData: exiv2 could not read or rewrite the
  // metadata of a file in a format it writes; NotFound, Permission: the file could not be read).
  Status status;
  // True when bytes hold the cleaned picture. False with an Ok status for a picture that holds
  // none of it, or whose format carries no metadata that exiv2 writes (GIF, BMP, ICO …): the
  // picture goes as it is.
  bool cleaned = false;
  QByteArray bytes;
};

// The clean copy of a whole picture file held in memory; name is for the log and the status.
CleanCopy cleanCopyOf(QByteArrayView picture, const QString& name);
// The same for the file at path.
CleanCopy cleanCopyOfFile(const QString& path);

// Whether metadata blocks held apart from a picture (a HEIF's EXIF item from its TIFF header on,
// its XMP packet; either may be empty) hold anything a clean copy leaves out: any XMP, or an EXIF
// entry that tells too much. A block that cannot be parsed counts as telling, since what it holds
// is unknown.
bool blocksTellTooMuch(QByteArrayView exif, QByteArrayView xmp);

}  // namespace album
