// The web copies of clips, against the ffmpeg program in the same run:
//   - a phone's 4K HEVC clip (3840 × 2160, 30 frames a second, AAC sound), re-encoded to the
//     web copy (H.264 at 1920 × 1080, AAC, index in front): the program's thumbnails' path
//     (the clip's facts read, then writeClipWebCopy into a temporary file renamed in place)
//     against the ffmpeg program typed by hand with the same settings       (goal: 1.0 or less)
//   - a clip that is already H.264/AAC within 1920 pixels and carries a phone's place and maker
//     tags: its web copy (the streams kept, the metadata dropped) against re-encoding it with
//     the settings of a re-encoded web copy                                (goal: 0.05 or less)
// The clips are made by the ffmpeg program at the start (testsrc2 with a sine, libx265
// ultrafast, and libx264 for the second); the rounds alternate the two sides and the best time
// of each is kept. Run it as it is (every core) and under `taskset -c 0,1` (two cores): the
// encoders take their thread counts from the cores the process may use.
//
//   clip_bench [seconds] [rounds] [folder]   (defaults: 60 seconds of clip, 1 round)
// With a folder, the clips are made there once and taken from there by later runs (so that a
// run pinned to two cores does not spend its time making them).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <limits>

#include "clips/clip_facts.h"
#include "clips/clip_web_copy.h"

using namespace album;

namespace {

bool ffmpeg(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"),
                                                QStringLiteral("error"), QStringLiteral("-y")} +
                                        arguments);
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "ffmpeg failed: %s\n", p.readAllStandardError().constData());
    return false;
  }
  return true;
}

QStringList testPattern(const QString& size, int seconds) {
  return {QStringLiteral("-f"),
          QStringLiteral("lavfi"),
          QStringLiteral("-i"),
          QStringLiteral("testsrc2=size=%1:rate=30:duration=%2").arg(size).arg(seconds),
          QStringLiteral("-f"),
          QStringLiteral("lavfi"),
          QStringLiteral("-i"),
          QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds)};
}

// The settings of a re-encoded web copy as a user would type them for the ffmpeg program: every
// tag and chapter dropped, scaled, H.264 "fast" at CRF 23, the sound as it is when it is AAC.
QStringList reencodeSettings(const QSize& size) {
  return {QStringLiteral("-map"),
          QStringLiteral("0:v:0"),
          QStringLiteral("-map"),
          QStringLiteral("0:a:0?"),
          QStringLiteral("-map_metadata"),
          QStringLiteral("-1"),
          QStringLiteral("-map_metadata:s:v"),
          QStringLiteral("-1"),
          QStringLiteral("-map_metadata:s:a"),
          QStringLiteral("-1"),
          QStringLiteral("-map_chapters"),
          QStringLiteral("-1"),
          QStringLiteral("-vf"),
          QStringLiteral("scale=%1:%2,format=yuv420p").arg(size.width()).arg(size.height()),
          QStringLiteral("-c:v"),
          QStringLiteral("libx264"),
          QStringLiteral("-preset"),
          QStringLiteral("fast"),
          QStringLiteral("-crf"),
          QStringLiteral("23"),
          QStringLiteral("-profile:v"),
          QStringLiteral("high"),
          QStringLiteral("-c:a"),
          QStringLiteral("copy"),
          QStringLiteral("-movflags"),
          QStringLiteral("+faststart"),
          QStringLiteral("-f"),
          QStringLiteral("mp4")};
}

// The program's own path for a clip's web copy.
bool ourWebCopy(const QString& clip, const QString& target) {
  const std::optional<ClipFacts> facts = readClipFacts(clip);
  if (!facts) return false;
  const std::atomic<bool> cancel{false};
  const Status s = writeClipWebCopy(clip, *facts, target, &cancel, [](double) {});
  if (!s.ok) std::fprintf(stderr, "web copy failed: %s\n", qPrintable(s.message()));
  return s.ok;
}

double secondsOf(const std::function<bool()>& work) {
  QElapsedTimer t;
  t.start();
  if (!work()) return std::numeric_limits<double>::quiet_NaN();
  return t.nsecsElapsed() / 1e9;
}

struct Pair {
  double ours = std::numeric_limits<double>::infinity();
  double theirs = std::numeric_limits<double>::infinity();
};

// Both sides, alternated, the best of each kept.
Pair measure(int rounds, const std::function<bool()>& ours, const std::function<bool()>& theirs) {
  Pair best;
  for (int r = 0; r < rounds; ++r) {
    best.ours = std::min(best.ours, secondsOf(ours));
    best.theirs = std::min(best.theirs, secondsOf(theirs));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 1;
  QTemporaryDir dir;
  const QString clips = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.path();
  const auto file = [&](const char* name) {
    return QString::fromLatin1(name).startsWith(u"source")
               ? clips + u'/' + QString::fromLatin1(name)
               : dir.filePath(QString::fromLatin1(name));
  };
  std::printf("clips of %d s, best of %d round(s), %d cores usable\n", seconds, rounds,
              QThread::idealThreadCount());
  std::fflush(stdout);

  // A phone's 4K HEVC clip, and a clip that only needs its phone's tags dropped.
  QElapsedTimer made;
  made.start();
  const bool kept =
      QFile::exists(file("source-hevc4k.mov")) && QFile::exists(file("source-h264.mov"));
  const auto make = [&] {
    return ffmpeg(testPattern(QStringLiteral("3840x2160"), seconds) +
                  QStringList{
                      QStringLiteral("-c:v"), QStringLiteral("libx265"), QStringLiteral("-preset"),
                      QStringLiteral("ultrafast"), QStringLiteral("-x265-params"),
                      QStringLiteral("log-level=error"), QStringLiteral("-tag:v"),
                      QStringLiteral("hvc1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      QStringLiteral("-c:a"), QStringLiteral("aac"), file("source-hevc4k.mov")}) &&
           ffmpeg(testPattern(QStringLiteral("1920x1080"), seconds) +
                  QStringList{
                      QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                      QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                      QStringLiteral("-metadata"), QStringLiteral("location=+35.6586+139.7454/"),
                      QStringLiteral("-metadata"),
                      QStringLiteral("com.apple.quicktime.location.ISO6709=+35.6586+139.7454/"),
                      QStringLiteral("-metadata"),
                      QStringLiteral("com.apple.quicktime.model=iPhone 15"),
                      QStringLiteral("-movflags"), QStringLiteral("use_metadata_tags"),
                      file("source-h264.mov")});
  };
  if (!kept && !make()) return 1;
  if (!kept) std::printf("clips made in %.1f s\n", made.nsecsElapsed() / 1e9);

  QElapsedTimer facts;
  facts.start();
  const std::optional<ClipFacts> hevc = readClipFacts(file("source-hevc4k.mov"));
  std::printf("the 4K clip's facts read in %.1f ms\n", facts.nsecsElapsed() / 1e6);
  const std::optional<ClipFacts> plain = readClipFacts(file("source-h264.mov"));
  if (!hevc || !plain || clipIsRemuxed(*hevc) || !clipIsRemuxed(*plain)) {
    std::fprintf(stderr, "the clips are not what the benchmark needs\n");
    return 1;
  }
  const QSize web = clipWebSize(*hevc);

  const Pair reencode = measure(
      rounds, [&] { return ourWebCopy(file("source-hevc4k.mov"), file("ours.mp4")); },
      [&] {
        return ffmpeg(QStringList{QStringLiteral("-i"), file("source-hevc4k.mov")} +
                      reencodeSettings(web) + QStringList{file("theirs.mp4")});
      });
  std::printf(
      "4K HEVC web copy (%dx%d H.264):  ours %.2f s   ffmpeg program %.2f s   "
      "ratio %.3f  (goal <= 1.0)\n",
      web.width(), web.height(), reencode.ours, reencode.theirs, reencode.ours / reencode.theirs);
  std::fflush(stdout);

  const Pair remux = measure(
      rounds, [&] { return ourWebCopy(file("source-h264.mov"), file("remuxed.mp4")); },
      [&] {
        return ffmpeg(QStringList{QStringLiteral("-i"), file("source-h264.mov")} +
                      reencodeSettings(plain->shown) + QStringList{file("reencoded.mp4")});
      });
  std::printf(
      "metadata-only web copy:  ours %.3f s   re-encode %.2f s   ratio %.4f  "
      "(goal <= 0.05)\n",
      remux.ours, remux.theirs, remux.ours / remux.theirs);
  const bool met = reencode.ours / reencode.theirs <= 1.0 && remux.ours / remux.theirs <= 0.05;
  std::printf("%s\n", met ? "both goals met" : "a goal missed");
  return 0;
}
