#include "clips/clip_poster.h"

#include <QDir>
#include <QTemporaryDir>

#include "clips/clip_web_copy.h"
#include "clips/ffmpeg_run.h"

namespace album {

namespace {

// Frames looked at: two a second over the first four seconds.
constexpr int kCandidates = 8;

// The mean brightness, 0 to 255, of a picture seen small: enough to tell a black or nearly black
// frame (a fade-in, a lens cap) from one that shows something.
int meanBrightness(const QImage& frame) {
  const QImage small = frame.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           .convertToFormat(QImage::Format_Grayscale8);
  long sum = 0;
  for (int y = 0; y < small.height(); ++y) {
    const uchar* line = small.constScanLine(y);
    for (int x = 0; x < small.width(); ++x) sum += line[x];
  }
  return int(sum / (small.width() * small.height()));
}

constexpr int kNotBlack = 24;

}  // namespace

std::optional<QImage> clipPoster(const QString& clip, const ClipFacts& facts,
                                 const std::atomic<bool>* cancel, Status* error) {
  QTemporaryDir frames;
  if (!frames.isValid()) {
    *error = Status::Error(StatusKind::Other, clip,
                           QStringLiteral("作業用のフォルダを作成できません"));
    return std::nullopt;
  }
  const QSize size = clipWebSize(facts);
  FfmpegRun run;
  // The program turns the frames upright itself (it applies the display matrix by default).
  run.arguments = {QStringLiteral("-i"), clip,
                   QStringLiteral("-map"), QStringLiteral("0:v:0"),
                   QStringLiteral("-vf"),
                   QStringLiteral("fps=2,scale=%1:%2").arg(size.width()).arg(size.height()),
                   QStringLiteral("-frames:v"), QString::number(kCandidates),
                   QStringLiteral("-y"), frames.filePath(QStringLiteral("%02d.ppm"))};
  run.cancel = cancel;
  if (Status ran = runFfmpeg(run, clip); !ran.ok) {
    *error = ran;
    return std::nullopt;
  }
  // The first frame that shows something; in a clip dark throughout, the brightest.
  std::optional<QImage> brightest;
  int best = -1;
  for (int i = 1; i <= kCandidates; ++i) {
    QImage frame(frames.filePath(QStringLiteral("%1.ppm").arg(i, 2, 10, QChar(u'0'))));
    if (frame.isNull()) break;
    const int brightness = meanBrightness(frame);
    if (brightness >= kNotBlack) return frame;
    if (brightness > best) {
      best = brightness;
      brightest = frame;
    }
  }
  if (!brightest)
    *error = Status::Error(StatusKind::BadData, clip,
                           QStringLiteral("動画からポスター画像を取り出せません"));
  return brightest;
}

}  // namespace album
