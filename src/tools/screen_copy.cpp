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
                         const QByteArray& format, AvifStyle avifStyle) {
  const auto write = [](const QString& path, const QByteArray& bytes) {
    const Status written = writeFileAtomic(path, bytes);
    if (written.ok) return written;
    return Status::Error(written.kind, path,
                         QStringLiteral("書き込めません (%1)").arg(written.reason));
  };
  for (const ScreenCopyTarget& target : targets) {
    // One scaled image for both files: the AVIF shows exactly the JPEG's pixels.
    const QImage copy = screenCopyImage(upright, target.side);
    if (!target.path.isEmpty()) {
      Status error;
      const std::optional<QByteArray> bytes = encodeScreenCopy(copy, format, &error);
      if (!bytes) return Status::Error(error.kind, target.path, error.reason);
      if (const Status written = write(target.path, *bytes); !written.ok) return written;
    }
    if (!target.avif.isEmpty()) {
      QString why;
      const std::optional<QByteArray> bytes = encodeAvif(copy, avifStyle, &why);
      if (!bytes)
        return Status::Error(StatusKind::Other, target.avif,
                             QStringLiteral("AVIF形式で書き出せません (%1)").arg(why));
      if (const Status written = write(target.avif, *bytes); !written.ok) return written;
    }
  }
  return {};
}

}  // namespace album
