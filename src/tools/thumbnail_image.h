// One thumbnail: the picture read turned the right way up, scaled, encoded and written whole.
// Safe to call from several threads at once, each for its own picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "platform/status.h"

namespace album {

// The picture at path, turned upright by its EXIF orientation and scaled smoothly so that its
// longer side is `side` pixels. Large JPEGs are decoded at a reduced size first (a power-of-two
// shrink that stays above `side`), which is most of the saving. Nothing, and *error says why,
// when the file cannot be read as a picture or its decode would pass the memory budget
// (decode_budget.h).
std::optional<QImage> loadThumbnailImage(const QString& path, int side, Status* error);

// The picture at path turned upright, decoded at a reduced size where the reader can do so
// cheaply while the longer side stays at or above `side`; a picture its reader cannot shrink is
// scaled to `side` on its longer side when it is larger. Fails as loadThumbnailImage does.
std::optional<QImage> loadUprightImage(const QString& path, int side, Status* error);

// How a picture is encoded: JPEG quality, and whether a JPEG is written progressive (its coarse
// whole shows first while a phone loads it) with optimised tables.
struct EncodeStyle {
  int quality = 85;
  bool progressive = false;
};

// The image encoded in `format` (one that copyWriteFormat gave), a JPEG flattened onto
// white, since JPEG keeps no transparency. Only the pixels and the colour profile are written:
// texts the picture carried (comments, which may name its owner) are not, and no EXIF block is.
// Nothing, and *error says why, when the writer refuses.
std::optional<QByteArray> encodeThumbnail(const QImage& image, const QByteArray& format,
                                          Status* error, EncodeStyle style = {});

// Encodes the image as encodeThumbnail does and replaces path with it atomically; the error
// names the file and says why, for the user.
Status writeThumbnailFile(const QImage& image, const QString& path, const QByteArray& format);

// Reads picturePath, makes its thumbnail and replaces thumbnailPath with it atomically: a
// failure or a crash at any point leaves the old thumbnail (or none) and never a part of a file.
Status makeThumbnailFile(const QString& picturePath, const QString& thumbnailPath, int side,
                         const QByteArray& format);

}  // namespace album
