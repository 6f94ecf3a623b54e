// What the pages and the warnings need to know of a picture without decoding it: its size as
// shown, the sizes of its screen-size copies, and what its metadata says (date, camera,
// place).
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/picture_metadata.h"

namespace album {

// The size of the screen-size copy of a picture shown `upright` whose longer side is at most
// `side`: the picture's own size when it is no larger, else scaled down so its longer side is
// `side` (the shorter one rounded, never below 1). An empty size gives an empty size.
QSize screenCopySize(QSize upright, int side);

struct PictureFacts {
  std::optional<QSize> upright;  // none when the file cannot be read as a picture
  PictureMetadata metadata;
};

// The image format a copy of a picture (a thumbnail, a screen-size copy) named `name` is written
// in, taken from its extension (case ignored), or empty when the image writers cannot write that
// format (a GIF, or no extension at all): such a picture gets no copy.
QByteArray copyWriteFormat(QStringView name);

// The header of the picture at path, never its pixels (a few hundredths of a millisecond).
PictureFacts readPictureFacts(const QString& path);

// The pictures of the images folder in `images` whose header tells where they were taken, each
// name once, in the order given; names that are no plain file name or name no file are passed
// over. Only headers are read (a few milliseconds for a thousand pictures).
QStringList picturesWithPlace(const QString& images, const QStringList& names);

}  // namespace album
