#include "imagelist/admission.h"

#include <QImageReader>

namespace album {

QString whyNotAdmitted(QIODevice& content) {
  // The format from the bytes alone, by the readers the program decodes with: what none of
  // them takes would give no thumbnail, no copy and no page picture.
  const qint64 at = content.pos();
  const QByteArray format = QImageReader::imageFormat(&content);
  content.seek(at);
  if (!format.isEmpty()) return {};
  return QStringLiteral("画像ファイルではありません (読める画像の形式ではありません)");
}

}  // namespace album
