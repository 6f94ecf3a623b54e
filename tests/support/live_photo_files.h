// The files of a phone's Live Photos, made once per test program at test time: two HEIC stills
// and two MOV clips of different bytes (for namesakes), a JPEG still. Empty when a tool is missing
// (ffmpeg, libheif's HEVC encoder): the tests that need them skip.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

#include "support/phone_pictures.h"
#include "support/sample_clips.h"
#include "support/temp_folder.h"

namespace live_photo_files {

// By kind: "heic", "heic2", "jpg" (64 × 48), "mov" (half a second), "mov2" (a second).
inline const QHash<QString, QByteArray>& files() {
  static const QHash<QString, QByteArray> made = [] {
    QHash<QString, QByteArray> all;
    if (!clips_test::haveTool("ffmpeg")) return all;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QImage other = picture;
    other.fill(QColor(200, 80, 40));
    TempFolder work;
    const auto clip = [&](double seconds) {
      clips_test::ClipRecipe r;
      r.size = {64, 48};
      r.seconds = seconds;
      return clips_test::makeClip(work.file(QStringLiteral("c.mov")), r)
                 ? work.read(QStringLiteral("c.mov"))
                 : QByteArray();
    };
    all = {{"heic", phone_pictures::heifBytes(picture)},
           {"heic2", phone_pictures::heifBytes(other)},
           {"jpg", phone_pictures::encoded(picture, "jpeg")},
           {"mov", clip(0.5)},
           {"mov2", clip(1)}};
    for (const QByteArray& bytes : all)
      if (bytes.isEmpty()) return QHash<QString, QByteArray>();
    return all;
  }();
  return made;
}

inline QByteArray bytes(const char* kind) { return files().value(QString::fromLatin1(kind)); }

}  // namespace live_photo_files
