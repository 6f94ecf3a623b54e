// exiftool (libimage-exiftool-perl), the independent reader and writer of pictures' metadata
// that the tests make their files with and check the program's output against.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace exiftool {

// Writes tags ("-GPSLatitude=35.6", "-ThumbnailImage<=thumb.jpg" …) into the file in place;
// false when exiftool is missing or refused.
inline bool write(const QString& path, const QStringList& tags) {
  QProcess tool;
  tool.start(QStringLiteral("exiftool"),
             QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + tags +
                 QStringList{path});
  return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
         tool.exitCode() == 0;
}

// Every tag exiftool finds in the file ("-a -G1": duplicates kept, each named with its group:
// "GPS:GPSLatitude", "IFD1:ThumbnailImage", "XMP-photoshop:City"); empty when it cannot run.
inline QJsonObject read(const QString& path) {
  QProcess tool;
  tool.start(QStringLiteral("exiftool"),
             {QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G1"),
              QStringLiteral("-b"), path});
  if (!tool.waitForFinished(30000)) return {};
  return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

}  // namespace exiftool
