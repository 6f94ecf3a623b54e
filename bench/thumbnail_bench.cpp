// Time to make the thumbnails and the screen-size copies of 100 camera-sized pictures
// (6000 × 4000 JPEG), against vipsthumbnail making the same files (a thumbnail of longer side
// 160 at JPEG quality 85, and copies of longer side 1280 and 2560, progressive, quality 82,
// stripped) in the same run with the same number of threads; then our rerun over the unchanged
// pictures as a ratio of our first run; last what a phone's picture page loads against today's
// original, and how alike it looks (SSIM). Peak memory beside each time: ours is this process's
// high-water mark over its run (reset before it), a tool's the largest resident size the kernel
// reports for its processes (wait4), summed over as many as run at once; then what each further
// worker of ours adds to our peak, against one worker alone.
//
//   thumbnail_bench [--count N] [--threads N] [--repeat N] [--skip-magick] [--skip-tools] [--heic]
//
// --skip-tools leaves out every other tool (ours alone, for a quick look at our own figures).
//
// With --heic the pictures are a phone's instead: 4032 × 3024 HEIC (written by `vips copy`),
// whose thumbnails and copies both sides write as JPEG; ImageMagick is left out.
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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "imagelist/album_paths.h"
#include "imagelist/picture_facts.h"
#include "platform/large_buffers.h"
#include "support/peak_memory.h"
#include "tools/decode_budget.h"
#include "tools/thumbnail_maker.h"
#include "picture_similarity.h"

using namespace album;

namespace {

// The pictures' size and extension: a camera's JPEG, or a phone's HEIC with --heic.
int kWidth = 6000;
int kHeight = 4000;
QString kExtension = QStringLiteral("jpg");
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
    const QString path =
        folder + QStringLiteral("/IMG_%1.").arg(i, 4, 10, QLatin1Char('0')) + kExtension;
    if (i < kDistinct) {
      const bool heic = kExtension != u"jpg";
      const QString jpeg = heic ? folder + QStringLiteral("/../source.jpg") : path;
      QImageWriter writer(jpeg, "jpeg");
      writer.setQuality(92);
      if (!writer.write(syntheticPhoto(i))) return false;
      if (heic) {
        QProcess vips;
        vips.start(QStringLiteral("vips"), {QStringLiteral("copy"), jpeg,
                                            path + QStringLiteral("[compression=hevc]")});
        if (!vips.waitForFinished(-1) || vips.exitCode() != 0) return false;
      }
      distinct << path;
    } else if (!QFile::copy(distinct[i % kDistinct], path)) {
      return false;
    }
    *bytes += QFileInfo(path).size();
  }
  return true;
}

QStringList pictureNames(const QString& images) {
  return QDir(images).entryList({QStringLiteral("*.") + kExtension}, QDir::Files, QDir::Name);
}

// Runs the processes `parallel` at a time; false when one could not start or failed. *peak
// gets the sum of the `parallel` largest peak resident sizes among them: no more than that was
// ever resident at once. A spawned process starts its count from this one's high-water mark (the
// kernel takes it over at exec), so that mark is reset first; a figure no larger than what this
// process holds (printed) is only a bound.
bool runProcesses(const QString& program, const QList<QStringList>& argumentLists,
                  const QProcessEnvironment& env, int parallel, qint64* peak) {
  std::vector<std::string> envStrings;
  for (const QString& e : env.toStringList()) envStrings.push_back(e.toStdString());
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string path = program.toStdString();

  peak_memory::reset();
  std::vector<qint64> peaks;
  int running = 0;
  qsizetype next = 0;
  bool ok = true;
  while (next < argumentLists.size() || running > 0) {
    while (next < argumentLists.size() && running < parallel) {
      std::vector<std::string> strings{path};
      for (const QString& a : argumentLists[next]) strings.push_back(a.toStdString());
      std::vector<char*> argv;
      for (std::string& a : strings) argv.push_back(a.data());
      argv.push_back(nullptr);
      ++next;
      pid_t pid = 0;
      if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        ok = false;
        continue;
      }
      ++running;
    }
    if (running == 0) break;
    int status = 0;
    struct rusage usage {};
    if (wait4(-1, &status, 0, &usage) < 0) return false;
    --running;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    peaks.push_back(qint64(usage.ru_maxrss) * 1024);
  }
  std::sort(peaks.begin(), peaks.end(), std::greater<>());
  *peak = 0;
  for (size_t i = 0; i < peaks.size() && i < size_t(parallel); ++i) *peak += peaks[i];
  return ok;
}

struct Contender {
  QString label;
  // Makes every file from images into out; *peak gets the peak resident bytes it took.
  std::function<bool(const QString& images, const QString& out, qint64* peak)> run;
  bool once = false;  // a reference far off the goal: one round is enough
  double best = std::numeric_limits<double>::infinity();
  qint64 peak = 0;  // the largest over the rounds
  QList<double> seconds = {};  // per round; NaN where it did not run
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

// What a picture page costs a phone 390 CSS pixels wide at 3x: the default template's srcset
// with sizes="100vw" asks for 1170 device pixels, so the browser takes the smallest copy at
// least that wide, where today's page sent the original. The page's own markup is the same in
// both and is left out. The copy as shown is compared with the original scaled down the same way.
void printPhoneFigures(const QString& base, const QString& name) {
  constexpr int kPhonePixels = 390 * 3;
  const QString original = base + QStringLiteral("/images/") + name;
  QString copy;
  for (const int side : kScreenCopySides) {
    const QString candidate =
        base + u'/' + screenCopiesFolderName(side) + u'/' + screenCopyFileName(name);
    if (QImageReader(candidate).size().width() >= kPhonePixels) {
      copy = candidate;
      break;
    }
  }
  if (copy.isEmpty()) {
    std::printf("phone page: no copy at least %d pixels wide\n", kPhonePixels);
    return;
  }
  const qint64 today = QFileInfo(original).size(), now = QFileInfo(copy).size();
  std::printf("\nphone page (390 px at 3x): picture %.0f KB (%s) against %.0f KB of the original: "
              "%.3f of today's bytes (goal: 0.125 or less)\n",
              now / 1e3, qPrintable(QFileInfo(copy).dir().dirName()), today / 1e3,
              double(now) / double(today));
  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
  if (vips.isEmpty()) {
    std::printf("vips not found (Debian package libvips-tools): no SSIM\n");
    return;
  }
  QImage reference =
      bench::lanczosTo(vips, original, kPhonePixels, base + QStringLiteral("/ref.png"));
  QImage shown = bench::lanczosTo(vips, copy, kPhonePixels, base + QStringLiteral("/shown.png"));
  if (reference.isNull() || shown.isNull()) {
    std::printf("vips resize failed: no SSIM\n");
    return;
  }
  const QSize common = reference.size().boundedTo(shown.size());
  std::printf("SSIM of the copy as shown against the original scaled by Lanczos, %dx%d: %.4f "
              "(goal: 0.97 or more)\n",
              common.width(), common.height(),
              bench::ssim(reference.copy(QRect(QPoint(), common)), shown.copy(QRect(QPoint(), common))));
}

int argValue(const QStringList& args, const char* name, int fallback) {
  const int i = args.indexOf(QLatin1String(name));
  return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  // As the program's own start does: without it the freed pictures stay in the heaps of the
  // threads that freed them, and the figures count memory the program gives back.
  returnLargeBuffersWhenFreed();
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int count = argValue(args, "--count", 100);
  const int threads = argValue(args, "--threads", QThread::idealThreadCount());
  const int repeat = argValue(args, "--repeat", 2);
  const bool heic = args.contains(QStringLiteral("--heic"));
  const bool skipTools = args.contains(QStringLiteral("--skip-tools"));
  const bool skipMagick = heic || skipTools || args.contains(QStringLiteral("--skip-magick"));
  if (heic) {
    kWidth = 4032;
    kHeight = 3024;
    kExtension = QStringLiteral("HEIC");
  }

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

  // Ours over `pictures` with `workers` threads into empty folders; *peak gets this process's
  // high-water mark over the run.
  const auto runOurs = [&](const QStringList& pictures, int workers, qint64* peak) {
    const std::atomic<bool> cancel{false};
    peak_memory::reset();
    const ThumbnailReport report =
        ThumbnailJob(base + QStringLiteral("/html"), {}, pictures).run({}, cancel, workers);
    *peak = peak_memory::peakBytes();
    return report.complete() && report.made == pictures.size() &&
           report.screenMade == pictures.size();
  };
  QList<Contender> contenders;
  contenders.append({QStringLiteral("Fernlightpage ThumbnailJob"),
                     [&](const QString&, const QString&, qint64* peak) {
                       return runOurs(names, threads, peak);
                     }});

  const QString vips =
      skipTools ? QString() : QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  // Same files: the thumbnail fits into 160 × 160, auto-rotated (vips' default), JPEG quality
  // 85; the copies fit into 1280 and 2560, progressive, quality 82, without metadata.
  const QString album = base;
  // Named as ours are (vips' %s is the name without its extension), so that both are counted alike.
  const QString thumbnailPattern = QStringLiteral("%s.") + kExtension + u'.' + kExtension;
  const QString copyPattern = heic ? QStringLiteral("%s.HEIC.jpg") : QStringLiteral("%s.jpg");
  auto vipsArguments = [=](const QString& out, const QStringList& files) {
    QList<QStringList> runs{QStringList{QStringLiteral("-s"), QStringLiteral("160"),
                                        QStringLiteral("-o"),
                                        out + u'/' + thumbnailPattern + QStringLiteral("[Q=85]")} +
                            files};
    for (const int side : kScreenCopySides)
      runs << QStringList{QStringLiteral("-s"), QString::number(side), QStringLiteral("-o"),
                          album + u'/' + screenCopiesFolderName(side) + u'/' + copyPattern +
                              QStringLiteral("[Q=82,interlace,strip]")} +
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
                       [=](const QString& imgs, const QString& out, qint64* peak) {
                         const QStringList files = filesOf(imgs);
                         QList<QStringList> lists;
                         for (int t = 0; t < threads; ++t) {
                           QStringList share;
                           for (int i = t; i < files.size(); i += threads) share << files[i];
                           lists << vipsArguments(out, share);
                         }
                         QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                         env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
                         return runProcesses(vips, lists, env, threads, peak);
                       }});
    // One process over all pictures with its own pool of threads.
    contenders.append({QStringLiteral("vipsthumbnail, 1 process x %1 threads").arg(threads),
                       [=](const QString& imgs, const QString& out, qint64* peak) {
                         QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                         env.insert(QStringLiteral("VIPS_CONCURRENCY"), QString::number(threads));
                         return runProcesses(vips, vipsArguments(out, filesOf(imgs)), env, 1, peak);
                       }});
  } else {
    std::printf("vipsthumbnail not found (Debian package libvips-tools): no vips figures\n");
  }

  // ImageMagick's own binary, not a wrapper that may stand before it on the PATH.
  QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"), {QStringLiteral("/usr/bin")});
  if (convert.isEmpty()) convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (!convert.isEmpty() && !skipMagick) {
    auto magick = [=](bool sizeHint) {
      return [=](const QString& imgs, const QString& out, qint64* peak) {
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
        return runProcesses(convert, lists, env, threads, peak);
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
      qint64 peak = 0;
      const bool ok = c.run(images, out, &peak);
      const double seconds = timer.nsecsElapsed() / 1e9;
      const int made =
          QDir(out).entryList({QStringLiteral("*.") + kExtension + u'.' + kExtension}, QDir::Files).size();
      QImageReader thumbnail(out + u'/' + thumbnailFileName(names.first()));
      thumbnail.setDecideFormatFromContent(true);
      const QSize sample = thumbnail.size();
      if (!ok || made != names.size() || std::max(sample.width(), sample.height()) != 160) {
        std::printf("%-48s FAILED (made %d, first %dx%d)\n", qPrintable(c.label), made,
                    sample.width(), sample.height());
        c.failed = true;
        continue;
      }
      c.best = std::min(c.best, seconds);
      c.peak = std::max(c.peak, peak);
      c.seconds.last() = seconds;
      std::printf("  round %d  %-48s %7.2f s %7.0f MB\n", round + 1, qPrintable(c.label), seconds,
                  peak / 1e6);
      std::fflush(stdout);
    }
  }

  const Contender& ours = contenders.first();
  // The baseline is the faster way of running vipsthumbnail (the smaller time of ours / it
  // is the larger ratio).
  double vipsRatio = std::nan("");
  double vipsPeakRatio = std::nan("");
  std::printf("\n%-48s %9s %12s %12s %9s %12s\n", "maker", "best s", "ms/picture", "ours / this",
              "peak MB", "ours / this");
  for (const Contender& c : contenders) {
    if (c.failed) continue;
    const double ratio = ratioTo(ours, c);
    const double peakRatio = double(ours.peak) / double(c.peak);
    std::printf("%-48s %9.2f %12.1f %12.2f %9.0f %12.2f\n", qPrintable(c.label), c.best,
                c.best * 1000 / names.size(), ratio, c.peak / 1e6, peakRatio);
    if (c.label.startsWith(QStringLiteral("vips")) && !(ratio <= vipsRatio)) {
      vipsRatio = ratio;
      vipsPeakRatio = peakRatio;
    }
  }
  std::printf("(time: the median over the rounds of the ratio of the two times in a round; peak:\n"
              " resident bytes, ours the whole process's, a tool's summed over its processes\n"
              " running at once)\n");
  if (!std::isnan(vipsRatio))
    std::printf("\nratio to vipsthumbnail (its faster form): time %.2f (goal: 1.0 or less), peak "
                "memory %.2f\n",
                vipsRatio, vipsPeakRatio);

  // What each further worker adds to our peak: one worker alone over a few of the pictures
  // (all are of one size, so the peak does not grow with their number) against the peak of all
  // the workers above.
  qint64 alonePeak = 0;
  if (!ours.failed && threads > 1 &&
      (clearOutputs(), runOurs(names.mid(0, std::min<qsizetype>(names.size(), 4)), 1, &alonePeak)))
    std::printf("our peak memory: %.0f MB with %d workers, %.0f MB with one: %.1f MB for each "
                "further worker (goal: 250 MB or less on 6 workers)\n",
                ours.peak / 1e6, threads, alonePeak / 1e6,
                double(ours.peak - alonePeak) / (threads - 1) / 1e6);

  // Our rerun over the unchanged pictures, after one more run of ours has made everything.
  qint64 unused = 0;
  if (!ours.failed && (clearOutputs(), ours.run(images, {}, &unused))) {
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
  std::printf("our peak resident memory: %.0f MB (decode budget %lld MB); this process holds %.0f "
              "MB between runs, the floor of a tool's figure\n",
              ours.peak / 1e6, kDecodeBudgetBytes >> 20, peak_memory::residentBytes() / 1e6);
  if (!ours.failed) printPhoneFigures(base, names.first());
  return contenders.first().failed ? 1 : 0;
}
