// One run of the ffmpeg program: its arguments as a list (no shell ever sees them), its progress
// from `-progress pipe:1`, a cancel that ends it, and its failure told in its own last words.
// The program is found on PATH.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "platform/status.h"

namespace album {

// Called with the part of the clip done so far, 0 to 1, from the thread that runs the program.
using ClipProgress = std::function<void(double done)>;

struct FfmpegRun {
  QStringList arguments;   // after the program's name; the run adds -nostdin, -v error, -progress
  double seconds = 0;      // the clip's length, for the progress; 0 gives none
  const std::atomic<bool>* cancel = nullptr;  // read every tenth of a second; set, it kills the run
  ClipProgress progress;
};

// Runs the program and waits for it. Ok when it ended with status 0; Cancelled when the cancel
// flag ended it (the caller removes what it wrote); NotFound when no ffmpeg is on PATH; BadData
// with the program's last error line otherwise. `path` names the clip in the failure.
Status runFfmpeg(const FfmpegRun& run, const QString& path);

// Runs the program with `target` as its output, replacing it atomically: the output is written
// to a temporary file beside it (readable as every file the program writes) and renamed in place
// once whole, so a cancel, a failure or a kill leaves the old file (or none).
Status runFfmpegInto(FfmpegRun run, const QString& path, const QString& target);

// The ffmpeg program on PATH, or empty.
QString ffmpegProgram();

}  // namespace album
