// The image-format plugin that brings HeifImageHandler to Qt's image reader. It is linked into
// every program statically (the formats library imports it), since Debian's Qt reads no HEIF.
#pragma once

#include <QImageIOPlugin>

namespace album {

class HeifImagePlugin : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif_image_plugin.json")

 public:
  Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
  QImageIOHandler* create(QIODevice* device, const QByteArray& format = {}) const override;
};

}  // namespace album
