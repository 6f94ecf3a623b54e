/*
 * Scales a decoded picture to exactly the given size, whatever its proportions, and turns a
 * picture by its stored transformation. readWithinBudget scales before turning, so the size counts
 * unturned pixels.
 */
#include "tools/shrunk_image.h"

#include <QTransform>

namespace album {

QImage shrunkImage(QImage image, QSize size) {
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
      break;
    default:
      // In place while this is the picture's only reference (to the same or fewer bytes).
      if (image.depth() >= 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
  }
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage turnedImage(QImage image, QImageIOHandler::Transformations transformation) {
  const bool mirror = transformation & QImageIOHandler::TransformationMirror;
  const bool flip = transformation & QImageIOHandler::TransformationFlip;
  // Mirroring must precede the quarter turn: a single mirror applied after it would act on the
  // other axis. A 270 degree turn arrives as mirror, flip and Rotate90 together.
  if (mirror || flip) image = std::move(image).mirrored(mirror, flip);
  if (transformation & QImageIOHandler::TransformationRotate90)
    image = image.transformed(QTransform().rotate(90));
  return image;
}

}  // namespace album
