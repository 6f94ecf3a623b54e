// The head of a JPEG from any camera or download: the EXIF reader finds the orientation and the
// embedded thumbnail only inside the bytes given, and the frame reader gives sizes and sampling
// factors in range and a coefficient buffer that is what the header makes it, never a read out
// of range. The embedded thumbnail is read the same way, as the thumbnail boxes do.
#include <QSize>

#include "fuzz_support.h"
#include "platform/exif_thumbnail.h"
#include "platform/jpeg_frame.h"

using namespace album;

namespace {

void checkFrame(QByteArrayView bytes) {
  const std::optional<JpegFrame> frame = parseJpegFrame(bytes);
  if (!frame) return;
  const QString note = QStringLiteral("%1x%2").arg(frame->width).arg(frame->height);
  FUZZ_CHECK(frame->width >= 1 && frame->width <= 65535, note);
  FUZZ_CHECK(frame->height >= 1 && frame->height <= 65535, note);
  FUZZ_CHECK(!frame->components.isEmpty() && frame->components.size() <= 4, note);
  for (const JpegComponent& c : frame->components)
    FUZZ_CHECK(c.horizontal >= 1 && c.horizontal <= 4 && c.vertical >= 1 && c.vertical <= 4, note);
  FUZZ_CHECK(!frame->progressive || frame->wholeCoefficientBuffer, note);
  const qint64 bytesNeeded = frame->coefficientBytes();
  // At least 128 bytes per 8x8 block of the largest component, at most four components of
  // blocks padded by four in each direction.
  const qint64 blocks = ((frame->width + 31) / 8 + 4) * ((frame->height + 31) / 8 + 4);
  FUZZ_CHECK(bytesNeeded >= 0 && bytesNeeded <= blocks * 128 * 4, note);
  FUZZ_CHECK(!frame->wholeCoefficientBuffer || bytesNeeded >= 128, note);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const ExifThumbnail exif = parseExifThumbnail(bytes);
  FUZZ_CHECK(exif.orientation >= 1 && exif.orientation <= 8, QString::number(exif.orientation));
  if (!exif.thumbnail.isEmpty()) {
    FUZZ_CHECK(exif.thumbnail.size() >= 4 && quint8(exif.thumbnail[0]) == 0xFF &&
                   quint8(exif.thumbnail[1]) == 0xD8,
               QString::number(exif.thumbnail.size()));
    FUZZ_CHECK(bytes.indexOf(exif.thumbnail) >= 0, QStringLiteral("thumbnail not from the input"));
    checkFrame(exif.thumbnail);
  }
  const QSize turned = orientedSize(QSize(3, 2), exif.orientation);
  FUZZ_CHECK(turned == QSize(3, 2) || turned == QSize(2, 3), QString::number(exif.orientation));
  checkFrame(bytes);
  return 0;
}
