// Builds JPEG files with an EXIF block for tests: an orientation tag in IFD0 and an embedded
// thumbnail in IFD1, in either byte order. Header-only so that the album tests and the window
// tests can both use it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

namespace exif_jpeg {

inline QByteArray encodeJpeg(const QImage& image, int quality = 90) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return bytes;
}

// A picture whose four quadrants differ (red, green, blue, white from top-left clockwise) so
// that any turn or mirror shows.
inline QImage quadrants(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  const int w = width / 2, h = height / 2;
  p.fillRect(0, 0, w, h, Qt::red);
  p.fillRect(w, 0, width - w, h, Qt::green);
  p.fillRect(w, h, width - w, height - h, Qt::blue);
  p.fillRect(0, h, w, height - h, Qt::white);
  return image;
}

// The colour at the centre of each quadrant, top-left clockwise, as one text ("RGBW" for
// quadrants() as drawn; "?" for a colour that is none of the four).
inline QString quadrantColours(const QImage& image) {
  const int w = image.width(), h = image.height();
  const QPoint points[] = {
      {w / 4, h / 4}, {3 * w / 4, h / 4}, {3 * w / 4, 3 * h / 4}, {w / 4, 3 * h / 4}};
  QString out;
  for (QPoint p : points) {
    const QColor c = image.pixelColor(p);
    out += c.red() > 128 ? (c.green() > 128 ? u'W' : u'R')
                         : (c.green() > 128 ? u'G' : (c.blue() > 128 ? u'B' : u'?'));
  }
  return out;
}

struct Options {
  int orientation = 0;   // 0: no orientation tag
  QByteArray thumbnail;  // empty: no IFD1
  bool bigEndian = false;
};

inline void put16(QByteArray& b, int at, quint32 v, bool be) {
  b[at] = char(be ? v >> 8 : v);
  b[at + 1] = char(be ? v : v >> 8);
}
inline void put32(QByteArray& b, int at, quint32 v, bool be) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (be ? 24 - 8 * i : 8 * i));
}

// The TIFF block: header, IFD0 (orientation) at 8, IFD1 (thumbnail place) after it, then the
// thumbnail bytes.
inline QByteArray tiffBlock(const Options& o) {
  const bool be = o.bigEndian;
  const int ifd0Entries = o.orientation ? 1 : 0;
  const int ifd0 = 8;
  const int ifd1 = ifd0 + 2 + 12 * ifd0Entries + 4;
  const int thumbAt = ifd1 + 2 + 2 * 12 + 4;
  QByteArray t(o.thumbnail.isEmpty() ? ifd1 : thumbAt, '\0');
  t[0] = t[1] = be ? 'M' : 'I';
  put16(t, 2, 42, be);
  put32(t, 4, ifd0, be);
  put16(t, ifd0, ifd0Entries, be);
  if (o.orientation) {
    put16(t, ifd0 + 2, 0x0112, be);
    put16(t, ifd0 + 4, 3, be);
    put32(t, ifd0 + 6, 1, be);
    put16(t, ifd0 + 10, o.orientation, be);
  }
  put32(t, ifd0 + 2 + 12 * ifd0Entries, o.thumbnail.isEmpty() ? 0 : ifd1, be);
  if (!o.thumbnail.isEmpty()) {
    put16(t, ifd1, 2, be);
    const quint32 tags[2][2] = {{0x0201, quint32(thumbAt)}, {0x0202, quint32(o.thumbnail.size())}};
    for (int i = 0; i < 2; ++i) {
      const int e = ifd1 + 2 + 12 * i;
      put16(t, e, tags[i][0], be);
      put16(t, e + 2, 4, be);
      put32(t, e + 4, 1, be);
      put32(t, e + 8, tags[i][1], be);
    }
    put32(t, ifd1 + 2 + 24, 0, be);
    t += o.thumbnail;
  }
  return t;
}

inline QByteArray segment(quint8 marker, const QByteArray& body) {
  QByteArray s;
  s += char(0xFF);
  s += char(marker);
  const int len = int(body.size()) + 2;
  s += char(len >> 8);
  s += char(len);
  return s + body;
}

inline QByteArray app1Exif(const Options& o) {
  return segment(0xE1, QByteArray("Exif\0\0", 6) + tiffBlock(o));
}

// The JPEG with the segments inserted right after its own APP0 (JFIF) segment, where cameras
// put theirs.
inline QByteArray withSegments(const QByteArray& jpeg, const QByteArray& segments) {
  int at = 2;
  if (quint8(jpeg[2]) == 0xFF && quint8(jpeg[3]) == 0xE0)
    at = 4 + (quint8(jpeg[4]) << 8 | quint8(jpeg[5]));
  return jpeg.left(at) + segments + jpeg.mid(at);
}

inline QByteArray jpegWithExif(const QImage& image, const Options& o) {
  return withSegments(encodeJpeg(image), app1Exif(o));
}

// The JPEG with an APP1 "Exif" segment right after its start marker that holds the orientation
// tag alone, as a phone writes a photo it took turned.
inline QByteArray withExifOrientation(const QByteArray& jpeg, int orientation,
                                      bool bigEndian = false) {
  return jpeg.left(2) + app1Exif({.orientation = orientation, .thumbnail = {}, .bigEndian = bigEndian}) +
         jpeg.mid(2);
}

}  // namespace exif_jpeg
