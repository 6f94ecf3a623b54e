// Scaling a large decoded picture down without a second picture of its size. The smooth scaler
// works in a few 32-bit formats (and two 64-bit ones) and copies any other picture into one of
// them first: for a picture near the memory budget that copy alone passes it.
#pragma once

#include <QImage>
#include <QImageIOHandler>
#include <QSize>

namespace album {

// `image` scaled smoothly to `size` (proportions as given). A picture of 32 bits a pixel or more
// is first turned in place into 8 bits a sample, premultiplied where it has alpha: the scaled
// picture is shown in 8 bits anyway. Smaller pixels cannot be widened in place; the scaler copies
// them.
QImage shrunkImage(QImage image, QSize size);

// `image` turned by a reader's transformation (mirrored and flipped, then turned a quarter
// clockwise), as a reader that turns pictures does after scaling.
QImage turnedImage(QImage image, QImageIOHandler::Transformations transformation);

}  // namespace album
