// The screen-size copies of one picture: what a visitor's browser is sent instead of the
// camera's original. One decode serves every size and the thumbnail made beside them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

#include "platform/status.h"

namespace album {

struct ScreenCopyTarget {
  int side = 0;  // the longer side at most (one of kScreenCopySides)
  QString path;  // the copy's file, replaced atomically
};

// The copy of `upright` for `side`: scaled down smoothly to screenCopySize (never up), turned
// into sRGB when the picture carried another colour profile, with the sRGB profile kept in it.
QImage screenCopyImage(const QImage& upright, int side);

// The bytes of a copy: a JPEG progressive, optimised, quality 82 (where the copies of camera
// pictures stop looking different from the original at their size); other formats as their
// writer makes them. No EXIF, no comments (encodeThumbnail).
std::optional<QByteArray> encodeScreenCopy(const QImage& copy, const QByteArray& format,
                                           Status* error);

// Writes each target from `upright` (the picture decoded turned upright, at least as large as
// the largest target where the picture is). The first failure ends it and is returned; the
// copies written before it are whole.
Status writeScreenCopies(const QImage& upright, const QList<ScreenCopyTarget>& targets,
                         const QByteArray& format);

}  // namespace album
