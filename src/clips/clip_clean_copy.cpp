#include "clips/clip_clean_copy.h"

#include "clips/ffmpeg_run.h"
#include "platform/path_names.h"

namespace album {

Status writeCleanClip(const QString& clip, const QString& target,
                      const std::atomic<bool>* cancel) {
  // A MOV stays a QuickTime file; MP4, M4V and 3GP are written as MP4, which takes every codec
  // a clip comes in with (3GP's own muxer refuses HEVC).
  const bool quickTime = GetExtensionName(target).toLower() == u"mov";
  FfmpegRun run;
  run.arguments = {QStringLiteral("-i"), clip,
                   QStringLiteral("-map"), QStringLiteral("0:v"),
                   QStringLiteral("-map"), QStringLiteral("0:a?"),
                   QStringLiteral("-map_metadata"), QStringLiteral("-1"),
                   QStringLiteral("-map_metadata:s:v"), QStringLiteral("-1"),
                   QStringLiteral("-map_metadata:s:a"), QStringLiteral("-1"),
                   QStringLiteral("-map_chapters"), QStringLiteral("-1"),
                   QStringLiteral("-c"), QStringLiteral("copy"),
                   QStringLiteral("-f"), quickTime ? QStringLiteral("mov") : QStringLiteral("mp4")};
  run.cancel = cancel;
  return runFfmpegInto(run, clip, target);
}

}  // namespace album
