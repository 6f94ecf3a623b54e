// How large a thumbnail is and what it is called: the size rule of the template folder and the
// thumbnail file name the list page refers to.
#pragma once

#include <QSize>
#include <QString>

namespace album {

inline constexpr int kDefaultThumbnailSide = 160;
inline constexpr int kMinThumbnailSide = 16;
inline constexpr int kMaxThumbnailSide = 1024;

// The optional file of a template folder that names the longer side of its thumbnails: the
// template knows how large it shows them.
extern const QString kThumbnailSizeFile;  // "thumbnail-size.txt"

struct ThumbnailSide {
  int pixels = kDefaultThumbnailSide;
  // Empty when the default or the file's number was taken as it stands; otherwise a sentence for
  // the user saying why the file was not followed (not a whole number, out of range, unreadable).
  QString note;
};

// The longer side for the thumbnails of a template folder: the whole number that
// kThumbnailSizeFile holds (blanks and line ends around it allowed) when it lies in
// kMinThumbnailSide..kMaxThumbnailSide, else kDefaultThumbnailSide. No file, or an empty folder
// name, gives the default without a note.
ThumbnailSide readThumbnailSide(const QString& templateFolder);

// The size of the upright picture scaled so that its longer side is `side` (smaller pictures are
// scaled up); the shorter side is rounded and never below 1. An empty size gives an empty size.
QSize thumbnailSize(QSize upright, int side);

}  // namespace album
