// Where an entry's picture lies, and how big it looks: the picture-size probe through which the
// album asks for a picture's proportions without decoding it. Tests hand the album a fake.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace album {

// The size of a picture as it is shown, width by height.
class PictureProbe {
 public:
  virtual ~PictureProbe() = default;
  // The picture's displayed size, or none when the file cannot be read as a picture.
  virtual std::optional<QSize> size(const QString& path) = 0;
};

// The probe of the program: reads the picture's header only (QImageReader::size(), never a full
// decode) and honours the EXIF orientation: a picture stored 4032 × 3024 with the orientation
// "rotate 90°" is shown 3024 × 4032. A file the reader does not know, a damaged header, a folder,
// anything else that is no regular file (a pipe would block the reader), or a missing file give
// none. A clip (clips/clip_facts.h) gives its shown size.
class HeaderPictureProbe : public PictureProbe {
 public:
  std::optional<QSize> size(const QString& path) override;
};

}  // namespace album
