/*
 * Checks how the thumbnail and orientation tag are read from a JPEG's EXIF block, and how a
 * picture is turned by that tag. The inputs are built in memory: a tiny JPEG goes into an EXIF
 * segment as the thumbnail and must come back byte for byte. Well-formed blocks come first, then
 * files on disk, then blocks that are patched, cut or damaged, where a thumbnail may never reach
 * outside the input. Turning is measured against QImageReader, so Qt decides what each tag value
 * means.
 */
#include "platform/exif_thumbnail.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "support/exif_jpeg.h"

using namespace album;

using namespace exif_jpeg;

namespace {

QByteArray smallThumbnail() { return encodeJpeg(quadrants(16, 12)); }

// Gives back a null string if the file cannot be opened or takes fewer bytes than asked. QFile
// closes the file when f goes out of scope, so the bytes are written out before a caller opens the
// path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
  return path;
}

}  // namespace

TEST(ExifThumbnail, ParseWellFormed_FindsOrientationAndThumbnail) {
  const QByteArray thumb = smallThumbnail();
  const QByteArray jpeg = encodeJpeg(quadrants(64, 48));
  struct Case {
    const char* name;
    Options options;
    int orientation;
    bool hasThumbnail;
  } cases[] = {
      {"little endian, both", {6, thumb, false}, 6, true},
      {"big endian, both", {8, thumb, true}, 8, true},
      {"orientation only", {3, {}, false}, 3, false},
      {"thumbnail only", {0, thumb, true}, 1, true},
      {"orientation 9 is invalid", {9, thumb, false}, 1, true},
      {"orientation 0 is invalid", {0, {}, false}, 1, false},
  };
  for (const Case& c : cases) {
    // The two fields are judged apart: an orientation of 9 falls back to 1, upright, but the
    // thumbnail beside it is still returned.
    const ExifThumbnail got = parseExifThumbnail(jpegWithExif(quadrants(64, 48), c.options));
    EXPECT_EQ(got.orientation, c.orientation) << c.name;
    EXPECT_EQ(got.thumbnail, c.hasThumbnail ? thumb : QByteArray()) << c.name;
  }
  const ExifThumbnail none = parseExifThumbnail(jpeg);
  EXPECT_EQ(none.orientation, 1);
  EXPECT_TRUE(none.thumbnail.isEmpty());
}

TEST(ExifThumbnail, ReadFile_SkipsOtherSegmentsAndReadsOnlyTheHead) {
  QTemporaryDir dir;
  const QByteArray thumb = smallThumbnail();
  // An XMP block in an APP1 of its own before the EXIF one, and fill bytes before a marker.
  const QByteArray xmp = segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>");
  // JPEG allows extra 0xFF bytes ahead of a marker, so the three here must be skipped and not
  // taken for a marker or a length.
  QByteArray segments = xmp + QByteArray(3, char(0xFF)) + app1Exif({6, thumb, false});
  // A picture far bigger than the head read: only its first 64 KB are looked at.
  QImage noise(1200, 900, QImage::Format_RGB32);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x)
      noise.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
  const QByteArray big = withSegments(encodeJpeg(noise, 100), segments);
  // Guards the setup: if the noise compressed too well, the picture could fit in the head read and
  // the test would no longer cover a partly read file.
  ASSERT_GT(big.size(), 4 * kExifHeadBytes);

  const ExifThumbnail got = readExifThumbnail(writeFile(dir, "big.jpg", big));
  EXPECT_EQ(got.orientation, 6);
  EXPECT_EQ(got.thumbnail, thumb);

  struct Case {
    const char* name;
    QByteArray bytes;
  } empties[] = {
      {"empty file", {}},
      {"png",
       [] {
         QByteArray b;
         QBuffer buf(&b);
         buf.open(QIODevice::WriteOnly);
         quadrants(8, 8).save(&buf, "PNG");
         return b;
       }()},
      {"text", "FF D8 is not a header"},
      {"SOI alone", QByteArray("\xFF\xD8", 2)},
  };
  for (const Case& c : empties) {
    // Each pass reuses x.bin; opening with WriteOnly truncates it, so nothing of the case before
    // is left behind.
    const ExifThumbnail e = readExifThumbnail(writeFile(dir, "x.bin", c.bytes));
    EXPECT_EQ(e.orientation, 1) << c.name;
    EXPECT_TRUE(e.thumbnail.isEmpty()) << c.name;
  }
  EXPECT_TRUE(readExifThumbnail(dir.filePath("missing.jpg")).thumbnail.isEmpty());
}

// Hand-damaged EXIF blocks: each must give no thumbnail (and no crash under the sanitizers).
TEST(ExifThumbnail, HostileOffsets_GiveNoThumbnail) {
  const QByteArray thumb = smallThumbnail();
  const QByteArray good = tiffBlock({6, thumb, false});
  // Offsets inside the TIFF block as tiffBlock lays it out (little endian).
  const int ifd1 = 8 + 2 + 12 + 4;
  // Each directory is a 2-byte count, 12-byte entries and a 4-byte link to the next. With one
  // entry in IFD0, IFD1 starts at 8 + 2 + 12 + 4 = 26. An entry keeps its value 8 bytes in, so the
  // thumbnail offset is at 26 + 2 + 8 = 36 and its length, one entry later, at 48. A change to the
  // layout in tiffBlock moves these positions.
  const int offsetValue = ifd1 + 2 + 8;
  const int lengthValue = ifd1 + 2 + 12 + 8;
  const auto patched = [&](int at, quint32 v) {
    QByteArray t = good;
    put32(t, at, v, false);
    return t;
  };
  // Position 8 + 2 + 12 = 22 is the link from IFD0 to IFD1, and position 4 holds the offset of
  // IFD0. The wrapping cases pick values whose 32-bit sum with the other field comes out small:
  // 0xFFFFFFF0 plus a length of 0x20 would be 0x10, which a plain end check would accept.
  struct Case {
    const char* name;
    QByteArray tiff;
  } cases[] = {
      {"thumbnail runs past the end", patched(lengthValue, quint32(thumb.size() + 1))},
      {"offset + length wraps around", patched(offsetValue, 0xFFFFFFF0u)},
      {"length wraps around", patched(lengthValue, 0xFFFFFFFFu)},
      {"offset zero", patched(offsetValue, 0)},
      {"thumbnail not a JPEG", patched(offsetValue, 8)},
      {"IFD1 beyond the block", patched(8 + 2 + 12, 0x7FFFFFFFu)},
      {"IFD1 is IFD0", patched(8 + 2 + 12, 8)},
      {"IFD0 beyond the block", patched(4, 0xFFFFFFFFu)},
      {"IFD1 count far beyond the block",
       [&] {
         QByteArray t = good;
         // A count of 65535 entries would need 786420 bytes, far more than the block has.
         put16(t, ifd1, 0xFFFF, false);
         return t;
       }()},
      {"byte order unknown", QByteArray("XX") + good.mid(2)},
      {"magic not 42",
       [&] {
         QByteArray t = good;
         put16(t, 2, 43, false);
         return t;
       }()},
      {"header cut short", good.left(6)},
  };
  for (const Case& c : cases) {
    // The segment is put together by hand because the damaged block has to follow the Exif
    // signature unchanged.
    const QByteArray jpeg = withSegments(encodeJpeg(quadrants(32, 32)),
                                         segment(0xE1, QByteArray("Exif\0\0", 6) + c.tiff));
    EXPECT_TRUE(parseExifThumbnail(jpeg).thumbnail.isEmpty()) << c.name;
  }
  // A segment length below 2 ends the scan rather than looping on the same marker.
  QByteArray zeroLength("\xFF\xD8\xFF\xE1\x00\x00", 6);
  // The length counts its own two bytes, so 2 is the least a segment can have; stepping on by 0
  // would make no progress.
  EXPECT_TRUE(parseExifThumbnail(zeroLength + good).thumbnail.isEmpty());
}

// Every cut and every single damaged byte of a well-formed head: the parser either finds the
// true thumbnail bytes or a JPEG-looking run wholly inside what it was given, never more.
TEST(ExifThumbnail, EveryCutAndDamagedByte_StaysInBounds) {
  const QByteArray thumb = smallThumbnail();
  const QByteArray head = QByteArray("\xFF\xD8", 2) + app1Exif({6, thumb, true});
  for (qsizetype cut = 0; cut <= head.size(); ++cut) {
    // The view leaves the rest of head in memory right behind the cut, so a parser that ignored
    // the view's length could still find the thumbnail and fail here. The last pass takes all of
    // head and must succeed.
    const ExifThumbnail got = parseExifThumbnail(QByteArrayView(head).first(cut));
    if (cut < head.size())
      EXPECT_TRUE(got.thumbnail.isEmpty()) << "cut at " << cut;
    else
      EXPECT_EQ(got.thumbnail, thumb);
  }
  for (qsizetype at = 0; at < head.size(); ++at) {
    // All bits clear, all bits set, the sign bit alone and all but the sign bit: as the top byte
    // of a big-endian field these give zero, huge and borderline numbers. Where the byte already
    // had that value nothing is damaged, so a thumbnail is allowed.
    for (char value : {char(0x00), char(0xFF), char(0x80), char(0x7F)}) {
      QByteArray damaged = head;
      damaged[at] = value;
      const ExifThumbnail got = parseExifThumbnail(damaged);
      EXPECT_LE(got.thumbnail.size(), damaged.size()) << "byte " << at;
      if (!got.thumbnail.isEmpty()) {
        EXPECT_TRUE(damaged.contains(got.thumbnail)) << "byte " << at;
        // The cast matters: where char is signed, 0xFF would compare as -1.
        EXPECT_EQ(quint8(got.thumbnail[0]), 0xFF) << "byte " << at;
      }
      EXPECT_GE(got.orientation, 1);
      EXPECT_LE(got.orientation, 8);
    }
  }
}

// orientImage must turn a picture exactly as Qt's own reader does when it applies the tag.
TEST(ExifThumbnail, OrientImage_MatchesTheReadersAutoTransform) {
  QTemporaryDir dir;
  const QImage stored = quadrants(64, 32);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const QString path = writeFile(dir, QStringLiteral("o%1.jpg").arg(orientation),
                                   jpegWithExif(stored, {orientation, {}, false}));
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage expected = reader.read();
    // Stops here if the file could not be written or read, since comparing two null pictures would
    // prove nothing.
    ASSERT_FALSE(expected.isNull());
    QImageReader raw(path);
    raw.setAutoTransform(false);
    const QImage turned = orientImage(raw.read(), orientation);
    EXPECT_EQ(turned.size(), expected.size()) << "orientation " << orientation;
    EXPECT_EQ(quadrantColours(turned), quadrantColours(expected)) << "orientation " << orientation;
    // Orientations 5 to 8 swap the sides, so 64 x 32 becomes 32 x 64; the picture is not square so
    // that a missed swap shows.
    EXPECT_EQ(orientedSize(stored.size(), orientation), expected.size())
        << "orientation " << orientation;
  }
  EXPECT_EQ(quadrantColours(stored), QStringLiteral("RGBW"));
  // Fixed strings, so that the loop above cannot pass on two equally wrong readings. Orientation 6
  // is a quarter turn clockwise, which brings the last letter to the front: RGBW becomes WRGB.
  EXPECT_EQ(quadrantColours(orientImage(stored, 6)), QStringLiteral("WRGB"));
}
