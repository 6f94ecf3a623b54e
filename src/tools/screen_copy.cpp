#include "tools/screen_copy.h"

#include <QColorSpace>
#include <utility>

#include "imagelist/picture_facts.h"
#include "platform/text_file.h"
#include "tools/thumbnail_image.h"

namespace album {

namespace {

constexpr int kScreenJpegQuality = 82;

}  // namespace

namespace {

// `source` scaled to `size` and turned into sRGB: browsers that manage no colour show every
// picture as sRGB, and a picture in a wider space would look dull there unless its pixels are
// turned into sRGB first.
QImage srgbCopy(const QImage& source, QSize size) {
  QImage copy = size == source.size()
                    ? source
                    : source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QColorSpace srgb(QColorSpace::SRgb);
  if (copy.colorSpace().isValid() && copy.colorSpace() != srgb)
    copy.convertToColorSpace(srgb);
  copy.setColorSpace(srgb);
  return copy;
}

}  // namespace

QImage screenCopyImage(const QImage& upright, int side) {
  return srgbCopy(upright, screenCopySize(upright.size(), side));
}

std::optional<QByteArray> encodeScreenCopy(const QImage& copy, const QByteArray& format,
                                           Status* error) {
  return encodeThumbnail(copy, format, error, {kScreenJpegQuality, true});
}

Status writeScreenCopies(QImage upright, const QList<ScreenCopyTarget>& targets,
                         const QByteArray& format, AvifStyle avifStyle) {
  const auto write = [](const QString& path, const QByteArray& bytes) {
    const Status written = writeFileAtomic(path, bytes);
    if (written.ok) return written;
    return Status::Error(written.kind, path,
                         QStringLiteral("書き込めません (%1)").arg(written.reason));
  };
  const QSize uprightSize = upright.size();
  // Each copy is scaled from the one before it, the largest from the picture, which is let go
  // as soon as that copy is made: a worker holds the decoded picture only while it scales it,
  // not while it encodes, and each later scaling reads fewer pixels. The sizes are still those
  // of the picture's own size.
  QImage source = std::move(upright);
  for (const ScreenCopyTarget& target : targets) {
    // One scaled image for both files: the AVIF shows exactly the JPEG's pixels.
    source = srgbCopy(source, screenCopySize(uprightSize, target.side));
    const QImage& copy = source;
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
