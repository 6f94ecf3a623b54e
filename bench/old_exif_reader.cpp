/*
 * Takes a file path to a small set of facts by reading only the head of the file, finding the TIFF
 * block in it and walking its directories. The root directory has to be walked first, because its
 * entries give the offsets of the EXIF and GPS directories walked after it. Facts not found keep
 * their empty defaults.
 */
#include "old_exif_reader.h"

#include <QFile>
#include <QRegularExpression>

#include "platform/exif_thumbnail.h"
#include "platform/file_system.h"
#include "platform/tiff_reader.h"

namespace album::old {

namespace {

constexpr quint16 kTagModel = 0x0110;
constexpr quint16 kTagExifIfd = 0x8769;
constexpr quint16 kTagGpsIfd = 0x8825;
constexpr quint16 kTagDateTimeOriginal = 0x9003;
constexpr quint16 kTagGpsLatitude = 0x0002;
constexpr quint16 kTagGpsLongitude = 0x0004;

// "2024:05:03 14:22:10" as the page shows it; cameras without a clock write blanks or zeros.
QString dateText(const QByteArray& exifDate) {
  // Not anchored at the end, so seconds are ignored: "2024:05:03 14:22:10" gives "2024/05/03
  // 14:22".
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4}):(\\d{2}):(\\d{2})[ T](\\d{2}):(\\d{2})"));
  const QRegularExpressionMatch m = form.match(QString::fromLatin1(exifDate));
  // Blanks fail the pattern, but "0000:00:00 00:00" matches it, hence the separate test of the
  // year.
  if (!m.hasMatch() || m.captured(1) == u"0000") return {};
  return QStringLiteral("%1/%2/%3 %4:%5")
      .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5));
}

// Printable ASCII only: the text goes into pages.
QString plainText(const QByteArray& bytes) {
  QString out;
  // Bytes from 0x80 up are dropped whether char is signed (negative, below 0x20) or unsigned
  // (above 0x7F).
  for (char c : bytes)
    if (c >= 0x20 && c < 0x7F) out += QLatin1Char(c);
  return out.trimmed();
}

}  // namespace

ExifFacts parseExifFacts(QByteArrayView head) {
  ExifFacts facts;
  TiffReader reader(exifTiffBlock(head));
  qint64 ifd0 = 0;
  if (!reader.readHeader(&ifd0)) return facts;
  quint32 exifIfd = 0, gpsIfd = 0;
  reader.walkIfd(ifd0, [&](quint16 tag, qint64 entry) {
    if (tag == kTagModel) facts.cameraModel = plainText(reader.entryAscii(entry));
    if (tag == kTagExifIfd) reader.entryNumber(entry, &exifIfd);
    if (tag == kTagGpsIfd) reader.entryNumber(entry, &gpsIfd);
  });
  // Zero means no offset was obtained; one equal to ifd0 would walk the root directory again.
  if (exifIfd != 0 && qint64(exifIfd) != ifd0)
    reader.walkIfd(exifIfd, [&](quint16 tag, qint64 entry) {
      if (tag == kTagDateTimeOriginal) facts.dateTaken = dateText(reader.entryAscii(entry));
    });
  if (gpsIfd != 0 && qint64(gpsIfd) != ifd0)
    reader.walkIfd(gpsIfd, [&](quint16 tag, qint64) {
      // Either tag's presence is enough; the coordinate itself is not read.
      if (tag == kTagGpsLatitude || tag == kTagGpsLongitude) facts.hasPlace = true;
    });
  return facts;
}

ExifFacts readExifFacts(const QString& path) {
  if (!FileExists(path)) return {};  // a named pipe would block the read
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parseExifFacts(file.read(kExifHeadBytes));
}

}  // namespace album::old
