// Pictures for the tests of bringing files into an album, which takes only pictures: one small
// real PNG with a tag after its end, so that cases tell their files apart by the tag alone.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace tagged_picture {

// The PNG every tagged picture starts with.
inline const QByteArray& prefix() {
  static const QByteArray bytes = [] {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return out;
  }();
  return bytes;
}

inline QByteArray picture(const QByteArray& tag) { return prefix() + tag; }

// The tag of a tagged picture; any other bytes as they are.
inline QByteArray tagOf(const QByteArray& bytes) {
  return bytes.startsWith(prefix()) ? bytes.mid(prefix().size()) : bytes;
}

}  // namespace tagged_picture
