/*
 * Reads the file whole, cuts the bytes into lines and decodes each line from code page 932 in
 * order.
 */
#include "settings/list_file.h"

#include "platform/cp932.h"
#include "platform/text_file.h"

namespace album {

QStringList readListFile(const QString& path) {
  QStringList lines;
  const std::optional<QByteArray> bytes = readFileBytes(path);
  if (!bytes) return lines;
  for (const QByteArray& line : splitLines(*bytes)) lines << decodeCp932(line);
  return lines;
}

}  // namespace album
