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

// The image encoded in `format` (one that thumbnailWriteFormat gave): JPEG at quality 85 and
// flattened onto white, since JPEG keeps no transparency. Nothing, and *error says why, when the
// writer refuses.
std::optional<QByteArray> encodeThumbnail(const QImage& image, const QByteArray& format,
                                          Status* error);

// Reads picturePath, makes its thumbnail and replaces thumbnailPath with it atomically: a
// failure or a crash at any point leaves the old thumbnail (or none) and never a part of a file.
Status makeThumbnailFile(const QString& picturePath, const QString& thumbnailPath, int side,
                         const QByteArray& format);

}  // namespace album
