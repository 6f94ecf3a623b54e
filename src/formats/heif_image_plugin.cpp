#include "formats/heif_image_plugin.h"

#include <QIODevice>

#include "formats/heif_brands.h"
#include "formats/heif_image_handler.h"

namespace album {

QImageIOPlugin::Capabilities HeifImagePlugin::capabilities(QIODevice* device,
                                                           const QByteArray& format) const {
  // Named by its suffix: ours to read, whatever the bytes say (the reader asks canRead next).
  if (isHeifFormat(format)) return CanRead;
  if (!format.isEmpty() || !device || !device->isOpen()) return {};
  // A picture under another name (or none) is taken by its brands.
  return HeifImageHandler::kindOf(device) != HeifKind::None ? CanRead : Capabilities();
}

QImageIOHandler* HeifImagePlugin::create(QIODevice* device, const QByteArray& format) const {
  auto* handler = new HeifImageHandler;
  handler->setDevice(device);
  const HeifKind kind = HeifImageHandler::kindOf(device);
  handler->setFormat(kind != HeifKind::None ? heifFormatName(kind) : format.toLower());
  return handler;
}

}  // namespace album
