#include "imagelist/picture_probe.h"

#include <QImageIOHandler>
#include <QImageReader>

#include "clips/clip_facts.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace album {

std::optional<QSize> HeaderPictureProbe::size(const QString& path) {
  // Only regular files are opened: a pipe or a device under a picture's name would block the
  // reader, and a folder holds no picture.
  if (!FileExists(path)) return std::nullopt;
  // A clip is as large as it is shown, its display matrix applied: A.D.I. rows it as it looks.
  if (isClipName(path)) {
    const std::optional<ClipFacts> clip = readClipFacts(path);
    if (clip) return clip->shown;
  }
  QImageReader reader(path);
  // Only the header is read: size() asks the format's handler for the stored dimensions, and
  // transformation() for the EXIF orientation parsed with it. Neither decodes the picture, so
  // no allocation limit applies here.
  const QSize stored = reader.size();
  if (!stored.isValid() || stored.isEmpty()) return std::nullopt;
  // Every orientation that turns the picture a quarter (with or without a mirror) carries the
  // Rotate90 bit; the picture is then shown with width and height exchanged.
  if (reader.transformation() & QImageIOHandler::TransformationRotate90) return stored.transposed();
  return stored;
}

}  // namespace album
