// Time to make the thumbnails and the screen-size copies of 100 camera-sized pictures
// (6000 × 4000 JPEG), against vipsthumbnail making the same files (a thumbnail of longer side
// 160 at JPEG quality 85, and copies of longer side 1280 and 2560, progressive, quality 82,
// stripped) in the same run with the same number of threads; then our rerun over the unchanged
// pictures as a ratio of our first run, and this process's peak memory.
//
//   thumbnail_bench [--count N] [--threads N] [--repeat N] [--skip-magick]
//
// The pictures are generated once into a temporary folder; every tool then makes all the
// files into empty folders, the rounds interleaved and the best time of each kept, so that
// another load on the machine shows in all figures alike. ImageMagick, far off the goal, makes
// the thumbnails alone and runs in the first round only.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "imagelist/album_paths.h"
#include "support/peak_memory.h"
#include "tools/decode_budget.h"
#include "tools/thumbnail_maker.h"

using namespace album;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kDistinct = 8;  // distinct pictures; the rest are copies of them

// Something with the entropy of a photograph: broad gradients and waves with fine noise on
// top, so that the JPEG is of a camera's size and the entropy decoding costs what it does there.
QImage syntheticPhoto(int seed) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QRandomGenerator rng(quint32(seed) * 7919u + 1u);
  const double fx = 0.002 + 0.0007 * seed, fy = 0.003 + 0.0005 * seed;
  for (int y = 0; y < kHeight; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const double wave = 40 * std::sin(x * fx + seed) * std::cos(y * fy);
      const int noise = int(rng.bounded(24u)) - 12;
      auto channel = [&](double base) {
        return std::clamp(int(base + wave + noise), 0, 255);
      };
      line[x] = qRgb(channel(60 + 120.0 * x / kWidth), channel(80 + 100.0 * y / kHeight),
                     channel(150 - 60.0 * (x + y) / (kWidth + kHeight)));
    }
  }
  return image;
}

bool generatePictures(const QString& folder, int count, qint64* bytes) {
  QStringList distinct;
  *bytes = 0;
  for (int i = 0; i < count; ++i) {
    const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    if (i < kDistinct) {
      QImageWriter writer(path, "jpeg");
      writer.setQuality(92);
      if (!writer.write(syntheticPhoto(i))) return false;
      distinct << path;
    } else if (!QFile::copy(distinct[i % kDistinct], path)) {
      return false;
    }
    *bytes += QFileInfo(path).size();
  }
  return true;
}

QStringList pictureNames(const QString& images) {
  return QDir(images).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

// Runs the processes `parallel` at a time; false when one could not start or failed.
bool runProcesses(const QString& program, const QList<QStringList>& argumentLists,
                  const QProcessEnvironment& env, int parallel) {
  QList<QProcess*> running;
  int next = 0;
  bool ok = true;
  while (next < argumentLists.size() || !running.isEmpty()) {
    while (next < argumentLists.size() && running.size() < parallel) {
      auto* p = new QProcess;
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(program, argumentLists[next++]);
      running << p;
    }
    QProcess* first = running.takeFirst();
    if (!first->waitForFinished(-1) || first->exitStatus() != QProcess::NormalExit ||
        first->exitCode() != 0)
      ok = false;
    delete first;
  }
  return ok;
}

struct Contender {
  QString label;
  std::function<bool(const QString& images, const QString& out)> run;
  bool once = false;  // a reference far off the goal: one round is enough
  double best = std::numeric_limits<double>::infinity();
  QList<double> seconds;  // per round; NaN where it did not run
  bool failed = false;
};

double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  return n == 0 ? std::nan("") : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Ours against this contender: the median over the rounds both ran of the ratio of the two
// times of that round, so that a load that comes and goes on the machine cancels out.
double ratioTo(const Contender& ours, const Contender& other) {
  QList<double> ratios;
  for (qsizetype r = 0; r < other.seconds.size() && r < ours.seconds.size(); ++r)
    if (!std::isnan(other.seconds[r]) && !std::isnan(ours.seconds[r]))
      ratios << ours.seconds[r] / other.seconds[r];
  return median(ratios);
}

int argValue(const QStringList& args, const char* name, int fallback) {
  const int i = args.indexOf(QLatin1String(name));
  return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int count = argValue(args, "--count", 100);
  const int threads = argValue(args, "--threads", QThread::idealThreadCount());
  const int repeat = argValue(args, "--repeat", 2);
  const bool skipMagick = args.contains(QStringLiteral("--skip-magick"));

  QTemporaryDir dir;
  const QString base = dir.path();
  const QString images = base + QStringLiteral("/images");
  QDir().mkpath(images);
  QDir().mkpath(base + QStringLiteral("/html"));
  std::printf("generating %d pictures of %d x %d ...\n", count, kWidth, kHeight);
  std::fflush(stdout);
  qint64 bytes = 0;
  if (!generatePictures(images, count, &bytes)) {
    std::fprintf(stderr, "could not generate the pictures\n");
    return 1;
  }
  std::printf("%d pictures, %.1f MB each on average; %d threads; best of %d rounds\n", count,
              bytes / 1e6 / count, threads, repeat);
  const QStringList names = pictureNames(images);

  QList<Contender> contenders;
  contenders.append({QStringLiteral("Fernlightpage ThumbnailJob"),
                     [&](const QString&, const QString&) {
                       const std::atomic<bool> cancel{false};
                       const ThumbnailReport report =
                           ThumbnailJob(base + QStringLiteral("/html"), {}, names)
                               .run({}, cancel, threads);
                       return report.complete() && report.made == names.size() &&
                              report.screenMade == names.size();
                     }});

  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  // Same files: the thumbnail fits into 160 × 160, auto-rotated (vips' default), JPEG quality
  // 85; the copies fit into 1280 and 2560, progressive, quality 82, without metadata.
  const QString album = base;
  auto vipsArguments = [album](const QString& out, const QStringList& files) {
    QList<QStringList> runs{QStringList{QStringLiteral("-s"), QStringLiteral("160"),
                                        QStringLiteral("-o"),
                                        out + QStringLiteral("/%s.jpg.jpg[Q=85]")} +
                            files};
    for (const int side : kScreenCopySides)
      runs << QStringList{QStringLiteral("-s"), QString::number(side), QStringLiteral("-o"),
                          album + u'/' + screenCopiesFolderName(side) +
                              QStringLiteral("/%s.jpg[Q=82,interlace,strip]")} +
                  files;
    return runs;
  };
  auto filesOf = [&](const QString& imgs) {
    QStringList files;
    for (const QString& n : names) files << imgs + u'/' + n;
    return files;
  };
  if (!vips.isEmpty()) {
    // One process per thread, each on its share of the pictures, one vips thread each.
    contenders.append({QStringLiteral("vipsthumbnail, %1 processes x 1 thread").arg(threads),
                       [=](const QString& imgs, const QString& out) {
                         const QStringList files = filesOf(imgs);
                         QList<QStringList> lists;
                         for (int t = 0; t < threads; ++t) {
                           QStringList share;
                           for (int i = t; i < files.size(); i += threads) share << files[i];
                           lists << vipsArguments(out, share);
                         }
                         QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                         env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
                         return runProcesses(vips, lists, env, threads);
                       }});
    // One process over all pictures with its own pool of threads.
    contenders.append({QStringLiteral("vipsthumbnail, 1 process x %1 threads").arg(threads),
                       [=](const QString& imgs, const QString& out) {
                         QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                         env.insert(QStringLiteral("VIPS_CONCURRENCY"), QString::number(threads));
                         return runProcesses(vips, vipsArguments(out, filesOf(imgs)), env, 1);
                       }});
  } else {
    std::printf("vipsthumbnail not found (Debian package libvips-tools): no vips figures\n");
  }

  // ImageMagick's own binary, not a wrapper that may stand before it on the PATH.
  QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"), {QStringLiteral("/usr/bin")});
  if (convert.isEmpty()) convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (!convert.isEmpty() && !skipMagick) {
    auto magick = [=](bool sizeHint) {
      return [=](const QString& imgs, const QString& out) {
        QList<QStringList> lists;
        for (const QString& n : names) {
          QStringList a;
          if (sizeHint) a << QStringLiteral("-define") << QStringLiteral("jpeg:size=320x320");
          a << imgs + u'/' + n << QStringLiteral("-auto-orient") << QStringLiteral("-thumbnail")
            << QStringLiteral("160x160") << QStringLiteral("-quality") << QStringLiteral("85")
            << out + u'/' + n + QStringLiteral(".jpg");
          lists << a;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MAGICK_THREAD_LIMIT"), QStringLiteral("1"));
        return runProcesses(convert, lists, env, threads);
      };
    };
    // Full decoding makes these several times slower than the others: one round each.
    contenders.append(
        {QStringLiteral("convert -thumbnail (no copies), %1 proc.").arg(threads), magick(false),
         true});
    contenders.append(
        {QStringLiteral("convert -define jpeg:size -thumbnail (no copies)"),
         magick(true), true});
  } else if (convert.isEmpty()) {
    std::printf("convert not found (Debian package imagemagick): no ImageMagick figures\n");
  }

  // Empty thumbnail and copy folders; the thumbnails' is returned.
  auto clearOutputs = [&] {
    QStringList folders{base + QStringLiteral("/thumbnails")};
    for (const int side : kScreenCopySides) folders << base + u'/' + screenCopiesFolderName(side);
    for (const QString& folder : folders) {
      QDir(folder).removeRecursively();
      QDir().mkpath(folder);
    }
    return folders.first();
  };

  for (int round = 0; round < repeat; ++round) {
    for (Contender& c : contenders) {
      c.seconds << std::nan("");
      if (c.failed || (c.once && round > 0)) continue;
      const QString out = clearOutputs();
      QElapsedTimer timer;
      timer.start();
      const bool ok = c.run(images, out);
      const double seconds = timer.nsecsElapsed() / 1e9;
      const int made = QDir(out).entryList({QStringLiteral("*.jpg.jpg")}, QDir::Files).size();
      const QSize sample = QImageReader(out + u'/' + names.first() + QStringLiteral(".jpg")).size();
      if (!ok || made != names.size() || std::max(sample.width(), sample.height()) != 160) {
        std::printf("%-48s FAILED (made %d, first %dx%d)\n", qPrintable(c.label), made,
                    sample.width(), sample.height());
        c.failed = true;
        continue;
      }
      c.best = std::min(c.best, seconds);
      c.seconds.last() = seconds;
      std::printf("  round %d  %-48s %7.2f s\n", round + 1, qPrintable(c.label), seconds);
      std::fflush(stdout);
    }
  }

  const Contender& ours = contenders.first();
  // The baseline is the faster way of running vipsthumbnail (the smaller time of ours / it
  // is the larger ratio).
  double vipsRatio = std::nan("");
  std::printf("\n%-48s %9s %12s %14s\n", "maker", "best s", "ms/picture", "ours / this");
  for (const Contender& c : contenders) {
    if (c.failed) continue;
    const double ratio = ratioTo(ours, c);
    std::printf("%-48s %9.2f %12.1f %14.2f\n", qPrintable(c.label), c.best,
                c.best * 1000 / names.size(), ratio);
    if (c.label.startsWith(QStringLiteral("vips")) && !(ratio <= vipsRatio)) vipsRatio = ratio;
  }
  std::printf("(ours / this: the median over the rounds of the ratio of the two times in a round)\n");
  if (!std::isnan(vipsRatio))
    std::printf("\nratio to vipsthumbnail (its faster form): %.2f (goal: 1.0 or less)\n", vipsRatio);

  // Our rerun over the unchanged pictures, after one more run of ours has made everything.
  if (!ours.failed && (clearOutputs(), ours.run(images, {}))) {
    QElapsedTimer timer;
    timer.start();
    const std::atomic<bool> cancel{false};
    const ThumbnailReport again =
        ThumbnailJob(base + QStringLiteral("/html"), {}, names).run({}, cancel, threads);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("rerun over unchanged pictures: %.3f s, %.4f of our best first run (goal: 0.05 "
                "or less); made %d, copies made %d\n",
                seconds, seconds / ours.best, again.made, again.screenMade);
  }
  std::printf("peak resident memory of this process: %.0f MB (decode budget %lld MB)\n",
              peak_memory::peakBytes() / 1e6, kDecodeBudgetBytes >> 20);
  return contenders.first().failed ? 1 : 0;
}
