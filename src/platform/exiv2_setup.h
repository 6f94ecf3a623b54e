// exiv2, the library that reads and rewrites the pictures' metadata (EXIF, XMP, IPTC), set up
// once for the process before any use: its XMP toolkit under a lock, since pictures are read on
// many threads at once, and its own messages sent to the platform log at debug level, since a
// damaged file is the user's and no fault of the program.
#pragma once

#include <QString>
#include <string>

namespace album {

// Idempotent and thread-safe; every function that calls into exiv2 calls it first.
void setUpExiv2();

// Whether exiv2 is asked about a file of this type (Exiv2::ImageType): the picture formats it
// reads in full (JPEG, PNG, WebP, TIFF and its own EXV). Its readers of video containers and of
// other kinds are left alone: on a damaged file that begins as a HEIF picture its QuickTime
// reader ran for more than a minute without an end. Clips and HEIF tell their place through
// readers of their own.
bool exiv2ReadsSafely(int imageType);

// A path as exiv2 opens it (the file system's own bytes).
std::string exiv2Path(const QString& path);

}  // namespace album
