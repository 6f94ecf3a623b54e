#include "imagelist/admission.h"

#include <QImageReader>

#include "clips/clip_facts.h"

namespace album {

QString whyNotAdmitted(QIODevice& content) {
  // The format from the bytes alone, by the readers the program decodes with: what none of
  // them takes would give no thumbnail, no copy and no page picture.
  const qint64 at = content.pos();
  const QByteArray format = QImageReader::imageFormat(&content);
  content.seek(at);
  if (!format.isEmpty()) return {};
  // A clip: an ISO container (MP4, MOV, M4V, 3GP) whose header libavformat reads, with video in
  // one of the codecs the web copy is made from. Its header alone is read, never a frame.
  if (readClipFacts(content)) return {};
  return QStringLiteral("画像ファイルではありません (読める画像・動画の形式ではありません)");
}

}  // namespace album
