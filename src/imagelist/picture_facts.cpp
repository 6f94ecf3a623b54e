#include "imagelist/picture_facts.h"

#include <algorithm>
#include <cmath>

#include <QImageWriter>
#include <QSet>

#include "imagelist/picture_probe.h"
#include "platform/path_names.h"

namespace album {

QSize screenCopySize(QSize upright, int side) {
  if (upright.isEmpty() || side < 1) return {};
  const bool wide = upright.width() >= upright.height();
  const int longer = wide ? upright.width() : upright.height();
  if (longer <= side) return upright;
  const double shorter = wide ? upright.height() : upright.width();
  const int other = std::max(1, int(std::lround(shorter * side / longer)));
  return wide ? QSize(side, other) : QSize(other, side);
}

QByteArray copyWriteFormat(QStringView name) {
  const QByteArray suffix = GetExtensionName(name).toLower().toLatin1();
  if (suffix.isEmpty()) return {};
  static const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
  return writable.contains(suffix) ? suffix : QByteArray();
}

PictureFacts readPictureFacts(const QString& path) {
  PictureFacts facts;
  HeaderPictureProbe probe;
  facts.upright = probe.size(path);
  if (facts.upright) facts.metadata = readPictureMetadata(path);
  return facts;
}

QStringList picturesWithPlace(const QString& images, const QStringList& names) {
  QStringList found;
  QSet<QString> seen;
  for (const QString& name : names) {
    if (!isPlainFileName(name) || seen.contains(name)) continue;
    seen.insert(name);
    if (placeFactsOf(joinPath(images, name)).any()) found << name;
  }
  return found;
}

}  // namespace album
