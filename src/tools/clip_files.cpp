/*
 * Reads a clip's facts once, then makes what its targets ask for in a fixed order: poster,
 * thumbnails, web copy. The poster picture is handed on in memory to the thumbnails, and the facts
 * serve both poster and web copy. The first failure ends the run, and files already written stay.
 */
#include "tools/clip_files.h"

#include <QImage>
#include <algorithm>

#include "clips/clip_poster.h"
#include "clips/clip_web_copy.h"
#include "tools/thumbnail_image.h"
#include "tools/thumbnail_size.h"

namespace album {

namespace {

// The thumbnails of every clip are JPEG, whatever the clip's extension in their names.
const QByteArray kJpeg = QByteArrayLiteral("jpg");

Status writeThumbnails(const QImage& poster, const ClipTargets& targets, int side) {
  const QImage thumbnail = poster.scaled(thumbnailSize(poster.size(), side), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
  const Status written = writeThumbnailFile(thumbnail, targets.thumbnail, kJpeg);
  if (!written.ok) return written;
  // Scaled from the thumbnail just made, not from the poster. The halving drops the fraction (161
  // gives 80), and a side of 1 would give 0, hence the floor of 1.
  const QImage small = thumbnail.scaled(thumbnailSize(thumbnail.size(), std::max(1, side / 2)),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return writeThumbnailFile(small, targets.smallThumbnail, kJpeg);
}

}  // namespace

Status makeClipFiles(const ClipTargets& targets, int thumbnailSide,
                     const std::atomic<bool>& cancel, const ClipProgress& progress) {
  const std::optional<ClipFacts> facts = readClipFacts(targets.clip);
  if (!facts)
    return Status::Error(StatusKind::BadData, targets.clip,
                         QStringLiteral("動画として読めません"));
  std::optional<QImage> poster;
  Status error;
  if (!targets.poster.isEmpty()) {
    poster = clipPoster(targets.clip, *facts, &cancel, &error);
    if (!poster) return error;
    const Status written = writeThumbnailFile(*poster, targets.poster, kJpeg);
    if (!written.ok) return written;
  }
  // Only this path is tested, so smallThumbnail must be set whenever thumbnail is.
  if (!targets.thumbnail.isEmpty()) {
    // A poster made above takes precedence; existingPoster is read only without one, and a file
    // that cannot be loaded gives a null image.
    if (!poster) poster = QImage(targets.existingPoster);
    if (!poster || poster->isNull())
      return Status::Error(StatusKind::BadData, targets.existingPoster,
                           QStringLiteral("ポスター画像を読めません"));
    const Status written = writeThumbnails(*poster, targets, thumbnailSide);
    if (!written.ok) return written;
  }
  if (!targets.web.isEmpty())
    return writeClipWebCopy(targets.clip, *facts, targets.web, &cancel, progress);
  return Status::Ok();
}

}  // namespace album
