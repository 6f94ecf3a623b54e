/*
 * Turns a template folder's size file into a side in pixels, and a picture's size with such a side
 * into thumbnail dimensions. Reading the side has no failure result: every way out returns a
 * usable number, with a note only where a file exists but was not followed.
 */
#include "tools/thumbnail_size.h"

#include <algorithm>
#include <cmath>

#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/text_file.h"

namespace album {

const QString kThumbnailSizeFile = QStringLiteral("thumbnail-size.txt");

ThumbnailSide readThumbnailSide(const QString& templateFolder) {
  ThumbnailSide result;
  if (templateFolder.isEmpty()) return result;
  const QString path = joinPath(templateFolder, kThumbnailSizeFile);
  if (!FileExists(path)) return result;
  const QString fallback = QStringLiteral("%1ピクセルで作成します").arg(kDefaultThumbnailSide);
  Status error;
  const std::optional<QByteArray> bytes = readFileBytes(path, &error);
  if (!bytes) {
    result.note = QStringLiteral("%1を読めないため、%2 (%3)")
                      .arg(kThumbnailSizeFile, fallback, error.reason);
    return result;
  }
  const QString text = decodeCp932(*bytes).trimmed();
  bool ok = false;
  // An empty text, "160px" or a number too large for int leaves ok false, so it ends in the same
  // note as one out of range.
  const int pixels = text.toInt(&ok, 10);
  if (ok && pixels >= kMinThumbnailSide && pixels <= kMaxThumbnailSide) {
    result.pixels = pixels;
    return result;
  }
  // Shown whole in a message box or on one line of the terminal: keep a long file short.
  const QString shown = text.size() > 20 ? text.left(20) + QStringLiteral("…") : text;
  result.note = QStringLiteral("%1の「%2」は%3から%4までの整数ではないため、%5")
                    .arg(kThumbnailSizeFile, shown)
                    .arg(kMinThumbnailSide)
                    .arg(kMaxThumbnailSide)
                    .arg(fallback);
  return result;
}

QSize thumbnailSize(QSize upright, int side) {
  // Also keeps the division below from a zero longer side.
  if (upright.isEmpty() || side < 1) return {};
  const bool wide = upright.width() >= upright.height();
  const double longer = wide ? upright.width() : upright.height();
  const double shorter = wide ? upright.height() : upright.width();
  // 4000x3000 at side 160 gives 3000 * 160 / 4000 = 120; 10000x20 gives 0.32, which rounds to 0
  // and is raised to 1.
  const int other = std::max(1, int(std::lround(shorter * side / longer)));
  return wide ? QSize(side, other) : QSize(other, side);
}

}  // namespace album
