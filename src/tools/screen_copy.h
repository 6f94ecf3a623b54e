// The screen-size copies of one picture: what a visitor's browser is sent instead of the
// camera's original. One decode serves every size and the thumbnail made beside them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

#include "formats/avif_writer.h"
#include "platform/status.h"

namespace album {

struct ScreenCopyTarget {
  int side = 0;  // the longer side at most (one of kScreenCopySides)
  QString path;  // the copy's file, replaced atomically; empty when it is up to date
  QString avif;  // the AVIF beside it, made from the same pixels; empty when none is to be made
};

// How the AVIFs beside the screen-size copies are encoded: the fastest speed of the AV1 encoder
// at a quality whose copies look as alike to the picture as the JPEG's (SSIM 0.97 or more at
// the shown size) in a quarter to a third of its bytes (bench/thumbnail_bench,
// bench/modern_format_bench).
inline constexpr AvifStyle kScreenAvifStyle{60, 9, false, 1};

// The copy of `upright` for `side`: scaled down smoothly to screenCopySize (never up), turned
// into sRGB when the picture carried another colour profile, with the sRGB profile kept in it.
QImage screenCopyImage(const QImage& upright, int side);

// The bytes of a copy: a JPEG progressive, optimised, quality 82 (where the copies of camera
// pictures stop looking different from the original at their size); other formats as their
// writer makes them. No EXIF, no comments (encodeThumbnail).
std::optional<QByteArray> encodeScreenCopy(const QImage& copy, const QByteArray& format,
                                           Status* error);

// Writes each target's files from `upright` (the picture decoded turned upright, at least as large as
// the largest target where the picture is), the targets largest first; each copy after the
// first is scaled from the one before, at the size screenCopyImage gives it. `upright` is taken
// over and freed once the first copy is made. The first failure ends it and is returned; the
// copies written before it are whole.
Status writeScreenCopies(QImage upright, const QList<ScreenCopyTarget>& targets,
                         const QByteArray& format, AvifStyle avifStyle = kScreenAvifStyle);

}  // namespace album
