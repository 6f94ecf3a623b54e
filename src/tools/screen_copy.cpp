#include "tools/screen_copy.h"

#include <QColorSpace>

#include "imagelist/picture_facts.h"
#include "platform/text_file.h"
#include "tools/thumbnail_image.h"

namespace album {

namespace {

constexpr int kScreenJpegQuality = 82;

}  // namespace

QImage screenCopyImage(const QImage& upright, int side) {
  const QSize size = screenCopySize(upright.size(), side);
  QImage copy = size == upright.size()
                    ? upright
                    : upright.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Browsers that manage no colour show every picture as sRGB; a picture in a wider space
  // would look dull there unless its pixels are turned into sRGB first.
  const QColorSpace srgb(QColorSpace::SRgb);
  if (copy.colorSpace().isValid() && copy.colorSpace() != srgb)
    copy.convertToColorSpace(srgb);
  copy.setColorSpace(srgb);
  return copy;
}

std::optional<QByteArray> encodeScreenCopy(const QImage& copy, const QByteArray& format,
                                           Status* error) {
  return encodeThumbnail(copy, format, error, {kScreenJpegQuality, true});
}

Status writeScreenCopies(const QImage& upright, const QList<ScreenCopyTarget>& targets,
                         const QByteArray& format) {
  for (const ScreenCopyTarget& target : targets) {
    Status error;
    const std::optional<QByteArray> bytes =
        encodeScreenCopy(screenCopyImage(upright, target.side), format, &error);
    if (!bytes) return Status::Error(error.kind, target.path, error.reason);
    const Status written = writeFileAtomic(target.path, *bytes);
    if (!written.ok)
      return Status::Error(written.kind, target.path,
                           QStringLiteral("書き込めません (%1)").arg(written.reason));
  }
  return {};
}

}  // namespace album
