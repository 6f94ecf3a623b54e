#include "clips/clip_web_copy.h"

#include <QThread>
#include <algorithm>
#include <cmath>

namespace album {

namespace {

int even(double side) { return std::max(2, int(std::lround(side / 2)) * 2); }

// The ffmpeg arguments of the web copy, after its input. Every tag goes, the streams' own
// included (-map_metadata drops the container's, the stream forms the tracks'); chapters go too.
QStringList webCopyArguments(const ClipFacts& facts) {
  QStringList args = {QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-map"),
                      QStringLiteral("0:a:0?"), QStringLiteral("-map_metadata"),
                      QStringLiteral("-1"), QStringLiteral("-map_metadata:s:v"),
                      QStringLiteral("-1"), QStringLiteral("-map_metadata:s:a"),
                      QStringLiteral("-1"), QStringLiteral("-map_chapters"),
                      QStringLiteral("-1")};
  if (clipIsRemuxed(facts)) {
    args << QStringLiteral("-c") << QStringLiteral("copy");
  } else {
    const QSize size = clipWebSize(facts);
    // The program scales on the thread that also feeds the decoder and the encoder: a 4K frame
    // scaled there in one piece holds both up. A few slices side by side keep them busy (the
    // frames are the same; on a phone's 4K clip with cores to spare, a tenth of the time saved).
    const int slices = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
    args << QStringLiteral("-vf")
         << QStringLiteral("scale=%1:%2:threads=%3,format=yuv420p")
                .arg(size.width())
                .arg(size.height())
                .arg(slices)
         << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
         << QStringLiteral("fast") << QStringLiteral("-crf") << QStringLiteral("23")
         << QStringLiteral("-profile:v") << QStringLiteral("high");
    // AAC sound is kept as it is; any other is made AAC.
    if (facts.audioCodec == "aac")
      args << QStringLiteral("-c:a") << QStringLiteral("copy");
    else
      args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
           << QStringLiteral("160k");
  }
  args << QStringLiteral("-movflags") << QStringLiteral("+faststart") << QStringLiteral("-f")
       << QStringLiteral("mp4");
  return args;
}

}  // namespace

bool clipIsRemuxed(const ClipFacts& facts) {
  return facts.playsInBrowsers() &&
         std::max(facts.stored.width(), facts.stored.height()) <= kClipWebSide;
}

QSize clipWebSize(const ClipFacts& facts) {
  if (clipIsRemuxed(facts)) return facts.shown;
  const QSize shown = facts.shown;
  const int longer = std::max(shown.width(), shown.height());
  const double scale = longer > kClipWebSide ? double(kClipWebSide) / longer : 1.0;
  return QSize(even(shown.width() * scale), even(shown.height() * scale));
}

Status writeClipWebCopy(const QString& clip, const ClipFacts& facts, const QString& target,
                        const std::atomic<bool>* cancel, const ClipProgress& progress) {
  FfmpegRun run;
  run.arguments = QStringList{QStringLiteral("-i"), clip} + webCopyArguments(facts);
  run.seconds = facts.seconds;
  run.cancel = cancel;
  run.progress = progress;
  return runFfmpegInto(run, clip, target);
}

}  // namespace album
