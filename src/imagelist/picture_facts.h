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
// in, taken from its extension (case ignored): a JPEG, PNG or WebP stays in its format, any other
// picture the image reader reads (TIFF, BMP, an icon, HEIC, AVIF …) gets JPEG, which every
// browser shows. Empty for a GIF (its frames would be lost), a name without extension and one
// no reader knows: such a picture gets no copy.
QByteArray copyWriteFormat(QStringView name);

// The file name of a picture's screen-size copies (in each copies' folder): the picture's own
// name where the copy keeps its format, else the name and ".jpg" ("IMG_0001.HEIC.jpg"), so that
// IMG_0001.HEIC and IMG_0001.JPG of one album keep copies apart. (The thumbnail keeps its
// thumbnailFileName whatever it holds.)
QString screenCopyFileName(const QString& pictureName);

// The file name of the AVIF made beside a screen-size copy written as JPEG: the copy's name and
// ".avif" ("IMG_0001.JPG.avif"), which no picture's copy can bear. Empty for a copy in any other
// format (a PNG, a WebP keep theirs alone) and for a picture that gets no copy.
QString screenAvifFileName(const QString& pictureName);

// Whether browsers show a picture of this name as it is (JPEG, PNG, WebP, GIF, BMP, an icon,
// SVG): a page may show the original of such a picture when it has no copy, never of another.
bool browsersShow(QStringView name);

// The header of the picture at path, never its pixels (a few hundredths of a millisecond).
PictureFacts readPictureFacts(const QString& path);

// The pictures of the images folder in `images` whose header tells where they were taken, each
// name once, in the order given; names that are no plain file name or name no file are passed
// over. Only headers are read (a few milliseconds for a thousand pictures).
QStringList picturesWithPlace(const QString& images, const QStringList& names);

}  // namespace album
