// AVIF written through libheif: read back by the program's own reader at its size, its colours
// near the original's, its transparency kept, and nothing but the pixels in the file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdlib>

#include "formats/avif_writer.h"

using namespace album;

namespace {

// Four flat quarters, so that a colour swapped or a channel lost shows at once, whatever the
// encoder does at their edges.
QImage quarters(QSize size, bool alpha) {
  QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const QRgb colours[4] = {qRgba(200, 30, 30, 255), qRgba(30, 180, 40, alpha ? 128 : 255),
                           qRgba(20, 40, 220, 255), qRgba(240, 240, 60, alpha ? 0 : 255)};
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, colours[(x * 2 / size.width()) + 2 * (y * 2 / size.height())]);
  return image;
}

}  // namespace

TEST(AvifWriter, ReadsBackAtItsSizeWithItsColours) {
  ASSERT_TRUE(avifEncoderAvailable());
  struct Case {
    QSize size;
    bool alpha;
  } cases[] = {{{64, 48}, false}, {{33, 17}, false}, {{40, 40}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height()
                                    << (c.alpha ? " alpha" : ""));
    const QImage original = quarters(c.size, c.alpha);
    QString error;
    const std::optional<QByteArray> bytes = encodeAvif(original, {80, 9, false, 1}, &error);
    ASSERT_TRUE(bytes) << error.toStdString();
    EXPECT_EQ(bytes->mid(4, 8), QByteArray("ftypavif"));
    // Nothing beside the pixels: no EXIF or XMP item of any kind.
    EXPECT_FALSE(bytes->contains("Exif"));
    EXPECT_FALSE(bytes->contains("mime"));
    QBuffer buffer(const_cast<QByteArray*>(&*bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(read.size(), c.size);
    EXPECT_EQ(read.hasAlphaChannel(), c.alpha);
    const QImage shown = read.convertToFormat(QImage::Format_ARGB32);
    // The middle of each quarter, away from the blur of its edges.
    for (const QPoint at : {QPoint(c.size.width() / 4, c.size.height() / 4),
                            QPoint(3 * c.size.width() / 4, c.size.height() / 4),
                            QPoint(c.size.width() / 4, 3 * c.size.height() / 4),
                            QPoint(3 * c.size.width() / 4, 3 * c.size.height() / 4)}) {
      const QRgb want = original.pixel(at), got = shown.pixel(at);
      SCOPED_TRACE(testing::Message() << "at " << at.x() << "," << at.y());
      if (c.alpha) {
        EXPECT_NEAR(qAlpha(got), qAlpha(want), 12);
      }
      if (qAlpha(want) == 0) continue;
      EXPECT_NEAR(qRed(got), qRed(want), 16);
      EXPECT_NEAR(qGreen(got), qGreen(want), 16);
      EXPECT_NEAR(qBlue(got), qBlue(want), 16);
    }
  }
}

TEST(AvifWriter, EmptyPictureRefusedWithAReason) {
  QString error;
  EXPECT_FALSE(encodeAvif(QImage(), {}, &error));
  EXPECT_FALSE(error.isEmpty());
}
