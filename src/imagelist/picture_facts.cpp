/*
 * Answers questions about a picture from its name or its header. The naming functions all rest on
 * copyWriteFormat, whose empty result means that no copy is made, so the file names agree with the
 * format written. The reading functions join the size probe with the metadata readers.
 */
#include "imagelist/picture_facts.h"

#include <algorithm>
#include <cmath>

#include <QImageReader>
#include <QImageWriter>
#include <QSet>

#include "formats/heif_brands.h"
#include "imagelist/entry_metadata.h"
#include "imagelist/picture_probe.h"
#include "platform/path_names.h"

namespace album {

QSize screenCopySize(QSize upright, int side) {
  if (upright.isEmpty() || side < 1) return {};
  const bool wide = upright.width() >= upright.height();
  const int longer = wide ? upright.width() : upright.height();
  if (longer <= side) return upright;
  // A double keeps the division from truncating: 4000 x 3000 with side 1600 gives 1600 x 1200. A
  // strip of 10000 x 2 with side 1000 would round to 0, hence the lower bound of 1.
  const double shorter = wide ? upright.height() : upright.width();
  const int other = std::max(1, int(std::lround(shorter * side / longer)));
  return wide ? QSize(side, other) : QSize(other, side);
}

namespace {

QByteArray lowerSuffix(QStringView name) { return GetExtensionName(name).toLower().toLatin1(); }

// Formats every browser shows whose copies stay in them: transparency and what the format does
// better than JPEG are kept.
bool keepsItsFormat(const QByteArray& suffix) {
  return suffix == "jpg" || suffix == "jpeg" || suffix == "png" || suffix == "webp";
}

}  // namespace

QByteArray copyWriteFormat(QStringView name) {
  const QByteArray suffix = lowerSuffix(name);
  if (suffix.isEmpty()) return {};
  static const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
  // The suffix itself is returned, so "jpg" and "jpeg" stay distinct and callers must accept both.
  if (keepsItsFormat(suffix)) return writable.contains(suffix) ? suffix : QByteArray();
  // A GIF keeps its frames only as a GIF, which no writer here makes: its pages show it as it is.
  if (suffix == "gif") return {};
  static const QList<QByteArray> readable = QImageReader::supportedImageFormats();
  // HEIF is accepted even where the reader's own list does not name it.
  if (readable.contains(suffix) || isHeifFormat(suffix)) return QByteArrayLiteral("jpeg");
  return {};
}

QString screenCopyFileName(const QString& pictureName) {
  const QByteArray format = copyWriteFormat(pictureName);
  // A format equal to the suffix means the copy keeps its format; "a.tiff" yields "jpeg" instead
  // and becomes "a.tiff.jpg".
  if (format.isEmpty() || format == lowerSuffix(pictureName)) return pictureName;
  return pictureName + QStringLiteral(".jpg");
}

QString screenAvifFileName(const QString& pictureName) {
  const QByteArray format = copyWriteFormat(pictureName);
  if (format != "jpeg" && format != "jpg") return {};
  return screenCopyFileName(pictureName) + QStringLiteral(".avif");
}

bool browsersShow(QStringView name) {
  const QByteArray suffix = lowerSuffix(name);
  return keepsItsFormat(suffix) || suffix == "gif" || suffix == "bmp" || suffix == "ico" ||
         suffix == "svg";
}

PictureFacts readPictureFacts(const QString& path) {
  PictureFacts facts;
  HeaderPictureProbe probe;
  facts.upright = probe.size(path);
  // Without a readable size the metadata stays default-constructed.
  if (facts.upright) facts.metadata = entryMetadataOf(path);
  return facts;
}

QStringList picturesWithPlace(const QString& images, const QStringList& names) {
  QStringList found;
  QSet<QString> seen;
  for (const QString& name : names) {
    if (!isPlainFileName(name) || seen.contains(name)) continue;
    // Marked before the header is read, so a repeated name without a place is not read again.
    seen.insert(name);
    if (placeFactsOf(joinPath(images, name)).any()) found << name;
  }
  return found;
}

}  // namespace album
