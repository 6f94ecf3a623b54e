/*
 * Answers Qt's image reader for HEIC and AVIF pictures: the brands are peeked at first, and the
 * rest goes to one HeifFile, opened by the first call that needs it and kept for the later ones.
 * Size and pixel format come from its header, so a caller that asks only for these does not pay
 * for a decode.
 */
#include "formats/heif_image_handler.h"

#include <QIODevice>
#include <QImage>
#include <QVariant>

#include "formats/formats_log.h"
#include "formats/heif_file.h"

namespace album {

namespace {

// The ftyp box comes first and lists its brands in a few dozen bytes.
constexpr qint64 kHeadBytes = 64;

}  // namespace

HeifImageHandler::HeifImageHandler() = default;
HeifImageHandler::~HeifImageHandler() = default;

HeifKind HeifImageHandler::kindOf(QIODevice* device) {
  if (!device || !device->isReadable()) return HeifKind::None;
  return heifKindOf(device->peek(kHeadBytes));
}

bool HeifImageHandler::canRead() const {
  // Once the file is open libheif has moved the device: its boxes were read already.
  if (m_file && m_file->isValid()) return true;
  const HeifKind kind = kindOf(device());
  if (kind == HeifKind::None) return false;
  // Qt declares canRead const but setFormat not, hence the cast; it is reached only once the
  // brands have matched.
  const_cast<HeifImageHandler*>(this)->setFormat(heifFormatName(kind));
  return true;
}

HeifFile* HeifImageHandler::file() const {
  if (!m_file && device()) m_file = std::make_unique<HeifFile>(device());
  return m_file.get();
}

bool HeifImageHandler::read(QImage* image) {
  HeifFile* heif = file();
  if (!heif) return false;
  QString error;
  QImage picture = heif->decode(&error);
  if (picture.isNull()) {
    qCWarning(lcFormats).noquote() << "HEIF not decoded:" << error;
    return false;
  }
  *image = std::move(picture);
  return true;
}

bool HeifImageHandler::supportsOption(ImageOption option) const {
  return option == Size || option == ImageFormat;
}

QVariant HeifImageHandler::option(ImageOption option) const {
  if (option != Size && option != ImageFormat) return {};
  HeifFile* heif = file();
  if (!heif || !heif->isValid()) return {};
  if (option == Size) return heif->header().size;
  // Passed as a plain int, which Qt's reader turns back into a QImage::Format.
  return int(heif->header().imageFormat());
}

}  // namespace album
