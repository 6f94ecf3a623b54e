// A phone's camera folder in small, made at test time: HEIC, AVIF, MOV and MP4, each with the
// place it was taken in the form a phone or an editor writes it, and each without one. HEIC and
// AVIF by vips from a JPEG whose GPS, serial number, owner and camera exiftool wrote (vips keeps
// the EXIF block), or with exiftool's XMP added; clips by ffmpeg with the location in
// the QuickTime user data (`©xyz`), the QuickTime key (`com.apple.quicktime.location.ISO6709`)
// or MP4's `loci`.
#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QString>

#include "support/exif_jpeg.h"
#include "support/exiftool.h"
#include "support/phone_pictures.h"
#include "support/sample_clips.h"

namespace placed_files {

struct Placed {
  QString name;
  bool place = false;
  bool clip = false;
};

inline const QStringList& placedTags() {
  static const QStringList tags = {
      u"-GPSLatitude=35.6586"_qs,   u"-GPSLatitudeRef=N"_qs, u"-GPSLongitude=139.7454"_qs,
      u"-GPSLongitudeRef=E"_qs,     u"-SerialNumber=SN-0042"_qs, u"-OwnerName=Fern Owner"_qs,
      u"-Model=Fern Phone"_qs, u"-DateTimeOriginal=2024:05:03 14:22:10"_qs};
  return tags;
}

// The tags exiftool finds in the file that tell where, who or with which camera ("GPS:GPSLatitude",
// "UserData:GPSCoordinates", "XMP-photoshop:City", "Keys:Make", "ExifIFD:SerialNumber" …); empty
// for a file that tells nothing. A file exiftool cannot read at all is named by "unread".
inline QStringList privateTags(const QString& path) {
  const QJsonObject tags = exiftool::read(path);
  if (tags.isEmpty()) return {u"unread"_qs};
  QStringList found;
  for (auto it = tags.begin(); it != tags.end(); ++it) {
    const QString name = it.key().section(u':', -1);
    for (const char* word : {"GPS", "Location", "City", "Country", "Serial", "Owner"})
      if (name.contains(QLatin1String(word), Qt::CaseInsensitive)) found << it.key();
    for (const char* tag : {"Make", "Model", "Artist", "CameraIdentifier"})
      if (name == QLatin1String(tag)) found << it.key();
  }
  return found;
}

// Whether every tool the files need is here (vips, exiftool, ffmpeg).
inline bool toolsPresent() {
  return phone_pictures::hasVips() && clips_test::haveTool("exiftool") &&
         clips_test::haveTool("ffmpeg");
}

// Writes the files into folder (which must exist) and says which hold a place; empty when a tool
// failed.
inline QList<Placed> write(const QString& folder) {
  const QString jpeg = folder + u"/.source.jpg"_qs;
  const QString placedJpeg = folder + u"/.placed.jpg"_qs;
  QFile plainFile(jpeg);
  if (!plainFile.open(QIODevice::WriteOnly) ||
      !plainFile.write(exif_jpeg::encodeJpeg(exif_jpeg::quadrants(64, 48))))
    return {};
  plainFile.close();
  // The camera and the date without a place: what the pages show, never a place.
  const QString cameraJpeg = folder + u"/.camera.jpg"_qs;
  if (!QFile::copy(jpeg, placedJpeg) || !exiftool::write(placedJpeg, placedTags()) ||
      !QFile::copy(jpeg, cameraJpeg) ||
      !exiftool::write(cameraJpeg, placedTags().mid(placedTags().size() - 2)))
    return {};
  const auto heif = [&](const QString& name, const QString& source) {
    return phone_pictures::vipsCopy(source, folder + u'/' + name);
  };
  // A HEIC without EXIF's place, with an XMP city added by exiftool. (Made by vips, in a process
  // of its own: the HEVC encoder leaves a block behind that the leak check would name.)
  const QString xmpHeic = folder + u"/city.heic"_qs;
  if (!heif(u"city.heic"_qs, jpeg) || !exiftool::write(xmpHeic, {u"-XMP-photoshop:City=Kyoto"_qs}))
    return {};

  const auto clip = [&](const QString& name, const QStringList& tags) {
    const QString path = folder + u'/' + name;
    clips_test::ClipRecipe recipe;
    recipe.size = QSize(160, 90);
    recipe.seconds = 0.5;
    if (tags.isEmpty()) return clips_test::makeClip(path, recipe);
    const QString plain = folder + u"/.plain.mp4"_qs;
    if (!clips_test::makeClip(plain, recipe)) return false;
    const bool made =
        !clips_test::run(u"ffmpeg"_qs, QStringList{u"-v"_qs, u"error"_qs, u"-y"_qs, u"-i"_qs,
                                                    plain, u"-c"_qs, u"copy"_qs} +
                                           tags + QStringList{path})
             .isEmpty();
    QFile::remove(plain);
    return made;
  };
  const QString location = u"location=+35.6586+139.7454/"_qs;
  const bool made =
      heif(u"gps.heic"_qs, placedJpeg) && heif(u"camera.heic"_qs, cameraJpeg) &&
      heif(u"gps.avif"_qs, placedJpeg) && heif(u"plain.avif"_qs, jpeg) &&
      clip(u"xyz.mov"_qs, {u"-metadata"_qs, location}) &&
      clip(u"loci.mp4"_qs, {u"-metadata"_qs, location}) &&
      clip(u"iso6709.mov"_qs, {u"-metadata"_qs, u"com.apple.quicktime.location.ISO6709=+35.6586+139.7454/"_qs,
                               u"-metadata"_qs, u"com.apple.quicktime.make=Apple"_qs,
                               u"-movflags"_qs, u"use_metadata_tags"_qs}) &&
      clip(u"plain.mov"_qs, {}) && clip(u"plain.mp4"_qs, {});
  QFile::remove(jpeg);
  QFile::remove(placedJpeg);
  QFile::remove(cameraJpeg);
  if (!made) return {};
  return {{u"gps.heic"_qs, true},    {u"city.heic"_qs, true},    {u"camera.heic"_qs, false},
          {u"gps.avif"_qs, true},    {u"plain.avif"_qs, false},  {u"xyz.mov"_qs, true, true},
          {u"loci.mp4"_qs, true, true}, {u"iso6709.mov"_qs, true, true},
          {u"plain.mov"_qs, false, true}, {u"plain.mp4"_qs, false, true}};
}

}  // namespace placed_files
