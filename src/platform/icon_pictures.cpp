#include "platform/icon_pictures.h"

#include <QtEndian>

namespace album {

std::optional<PngHeader> firstIconPng(QIODevice& device) {
  // The directory (reserved 0, type 1 icon or 2 cursor, count), then 16 bytes an entry, whose
  // last four give the offset of its picture.
  char head[6 + 16];
  if (!device.seek(0) || device.read(head, sizeof head) != sizeof head) return std::nullopt;
  const quint16 reserved = qFromLittleEndian<quint16>(head);
  const quint16 type = qFromLittleEndian<quint16>(head + 2);
  const quint16 count = qFromLittleEndian<quint16>(head + 4);
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
  return readPngHeader(device, qFromLittleEndian<quint32>(head + 6 + 12));
}

}  // namespace album
