// The image reader's handler for HEIC and AVIF: Qt's reader finds it through HeifImagePlugin,
// so every part of the program that reads pictures (thumbnails, screen-size copies, the decode
// budget, A.D.I.'s sizes, the thumbnail box) reads these files as it reads a JPEG.
#pragma once

#include <QImageIOHandler>
#include <memory>

#include "formats/heif_brands.h"

namespace album {

class HeifFile;

class HeifImageHandler : public QImageIOHandler {
 public:
  HeifImageHandler();
  ~HeifImageHandler() override;

  // Whether the device's first bytes (peeked, the device not moved) are a HEIF's ftyp box with
  // HEVC or AV1 brands; sets the format to "heic" or "avif" accordingly.
  bool canRead() const override;
  // The primary picture, turned as the container says (heif_file.h). False on damaged data,
  // with nothing written to *image.
  bool read(QImage* image) override;

  // Size (as shown, from the header alone) and ImageFormat. No ImageTransformation: the picture
  // comes turned already, and a reader told of a turn would turn it again. No ScaledSize:
  // libheif decodes only at full size, and a reader that says it shrinks is asked for the size
  // of the largest copy as if the shrinking were cheap (a JPEG's), which makes the whole picture
  // leave the decode budget. Unasked, the budget scales it (tools/decode_budget.h) and only the
  // scaled picture leaves; Qt's reader scales it for the callers that read it on their own.
  bool supportsOption(ImageOption option) const override;
  QVariant option(ImageOption option) const override;

  static HeifKind kindOf(QIODevice* device);

 private:
  HeifFile* file() const;  // opened on first use; null without a device

  mutable std::unique_ptr<HeifFile> m_file;
};

}  // namespace album
