// The files the thumbnails' run makes of a clip: its poster, the thumbnails made from the poster
// (JPEG bytes under the thumbnail's own name, as every entry's) and its web copy. Safe to call
// from several threads at once, each for its own clip.
#pragma once

#include <QString>
#include <atomic>

#include "clips/ffmpeg_run.h"
#include "platform/status.h"

namespace album {

// What to make of one clip; an empty path is up to date and left alone.
struct ClipTargets {
  QString clip;            // in the images folder, never written
  QString poster;          // clips-web/NAME.jpg
  QString web;             // clips-web/NAME.mp4
  QString thumbnail;       // thumbnails/NAME.EXT, made with the small one
  QString smallThumbnail;  // thumbnails-small/NAME.EXT
  QString existingPoster;  // the poster that is up to date, for thumbnails made without a new one
};

// Makes each target, every file replaced atomically. The cancel flag ends a web copy under way
// (nothing of it is left) and then returns Cancelled. progress (may be empty) is told how much of
// the web copy is done, from the calling thread.
Status makeClipFiles(const ClipTargets& targets, int thumbnailSide,
                     const std::atomic<bool>& cancel, const ClipProgress& progress);

}  // namespace album
