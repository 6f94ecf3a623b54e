// What reading a picture's metadata through exiv2 costs against the EXIF reader the program had
// before (bench/old_exif_reader.*, JPEG's first EXIF block only), over the same files in the
// same run: camera-like JPEGs (EXIF with GPS and a thumbnail, a colour profile) written once by
// exiftool, copied to N files. The rounds interleave and the best of each is kept. Beside them the
// one reader of every kind (imagelist/entry_metadata.h), which tells a file's kind by its first
// bytes before it hands a JPEG to exiv2: what that costs a JPEG.
//
//   metadata_bench [--count N] [--repeat N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

#include "imagelist/entry_metadata.h"
#include "old_exif_reader.h"
#include "platform/picture_metadata.h"

namespace {

int option(const QStringList& args, const char* name, int fallback) {
  const qsizetype at = args.indexOf(QLatin1String(name));
  return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

// The best time of one pass over every file, in microseconds a file; `places` counts the files
// found with a place, so that the work cannot be left out.
double bestPass(const QStringList& files, int repeat, int* places,
                const std::function<bool(const QString&)>& hasPlace) {
  double best = std::numeric_limits<double>::max();
  for (int r = 0; r < repeat; ++r) {
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    for (const QString& f : files) found += hasPlace(f) ? 1 : 0;
    best = std::min(best, double(timer.nsecsElapsed()) / 1000.0 / double(files.size()));
    *places = found;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int count = option(args, "--count", 300);
  const int repeat = option(args, "--repeat", 5);
  QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("p0.jpg"));
  QImage image(1200, 800, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  image.scaled(160, 120).save(dir.filePath(QStringLiteral("thumb.jpg")));
  image.save(first, "JPEG", 85);
  if (QProcess::execute(QStringLiteral("exiftool"),
                        {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                         QStringLiteral("-GPSLatitude=35.6"), QStringLiteral("-GPSLatitudeRef=N"),
                         QStringLiteral("-GPSLongitude=139.7"), QStringLiteral("-Model=FERN-1"),
                         QStringLiteral("-DateTimeOriginal=2024:05:03 14:22:10"),
                         QStringLiteral("-ThumbnailImage<=") + dir.filePath(QStringLiteral("thumb.jpg")),
                         first}) != 0) {
    std::fprintf(stderr, "metadata_bench: exiftool (libimage-exiftool-perl) is needed\n");
    return 1;
  }
  QStringList files{first};
  for (int i = 1; i < count; ++i) {
    files << dir.filePath(QStringLiteral("p%1.jpg").arg(i));
    QFile::copy(first, files.last());
  }
  double oldBest = std::numeric_limits<double>::max(), newBest = oldBest, anyBest = oldBest;
  int oldPlaces = 0, newPlaces = 0, anyPlaces = 0;
  for (int round = 0; round < 3; ++round) {
    oldBest = std::min(oldBest, bestPass(files, repeat, &oldPlaces, [](const QString& f) {
                         return album::old::readExifFacts(f).hasPlace;
                       }));
    newBest = std::min(newBest, bestPass(files, repeat, &newPlaces, [](const QString& f) {
                         return album::readPictureMetadata(f).hasPlace();
                       }));
    anyBest = std::min(anyBest, bestPass(files, repeat, &anyPlaces, [](const QString& f) {
                         return album::placeFactsOf(f).any();
                       }));
  }
  std::printf("metadata of %d JPEGs (EXIF with GPS and a thumbnail), best of %d passes x 3 rounds\n",
              count, repeat);
  std::printf("  old EXIF reader   %8.1f us a file (%d with a place)\n", oldBest, oldPlaces);
  std::printf("  exiv2             %8.1f us a file (%d with a place)\n", newBest, newPlaces);
  std::printf("  every kind's reader %6.1f us a file (%d with a place)\n", anyBest, anyPlaces);
  std::printf("  exiv2 / old       %8.2f   (+%.1f us a file)\n", newBest / oldBest,
              newBest - oldBest);
  std::printf("  every kind / exiv2 %7.2f   (+%.1f us a file)\n", anyBest / newBest,
              anyBest - newBest);
  return 0;
}
