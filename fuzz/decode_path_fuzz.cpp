// Any bytes under a picture's name, through the whole decode path with the real decoders: the
// budget and the scaled decode, the thumbnails and screen-size copies of a run, the thumbnail
// alone, and the picture of the window's thumbnail box. Whatever the file holds, each of them
// either makes what it promises (a thumbnail of the thumbnail's size, a box picture inside the
// box) or names the picture with a reason; none crashes, reads out of range or allocates past
// the budget.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

#include "fuzz_support.h"
#include "imagelist/album_paths.h"
#include "platform/path_names.h"
#include "tools/thumbnail_image.h"
#include "tools/thumbnail_maker.h"
#include "tools/thumbnail_size.h"
#include "widgets/thumbnail_loader.h"

using namespace album;

namespace {

constexpr int kBoxPixels = 105;

// The name the picture goes by: the one its first bytes make it (damaged files mostly keep
// their own), otherwise one chosen by the first byte, so that the readers are tried in turn.
QString pictureName(QByteArrayView bytes) {
  static const char* const kExtensions[] = {"jpg", "png", "tif", "ico", "gif", "webp", "heic",
                                            "avif"};
  const auto starts = [&](QByteArrayView magic) { return bytes.startsWith(magic); };
  const char* extension = nullptr;
  if (starts("\xFF\xD8"))
    extension = "jpg";
  else if (starts("\x89PNG"))
    extension = "png";
  else if (starts("II*") || starts("MM\0*"))
    extension = "tif";
  else if (starts(QByteArrayView("\0\0\1\0", 4)))
    extension = "ico";
  else if (starts("GIF8"))
    extension = "gif";
  else if (starts("RIFF"))
    extension = "webp";
  else if (bytes.size() >= 12 && bytes.sliced(4, 4) == "ftyp")
    extension = bytes.sliced(8).startsWith("avi") ? "avif" : "heic";
  else
    extension = kExtensions[bytes.isEmpty() ? 0 : quint8(bytes[0]) % std::size(kExtensions)];
  return QStringLiteral("picture.") + QLatin1String(extension);
}

QString describe(const ThumbnailReport& report) { return report.lines().join(u'\n'); }

void checkRun(const QString& root, const QString& name) {
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(root + QStringLiteral("/html"));
  for (const QString& made : {paths.thumbnails(), paths.smallThumbnails(),
                              paths.screenCopies(1280), paths.screenCopies(2560)})
    QDir(made).removeRecursively();
  const std::atomic<bool> cancel{false};
  const ThumbnailReport report =
      ThumbnailJob(paths.output, QString(), {name}).run({}, cancel, 1);
  const QString note = describe(report);
  FUZZ_CHECK(report.stopped.isEmpty(), note);
  if (report.failed.isEmpty()) {
    FUZZ_CHECK(report.made == 1 && report.screenMade == 1, note);
    const QSize thumbnail =
        QImageReader(joinPath(paths.thumbnails(), thumbnailFileName(name))).size();
    FUZZ_CHECK(std::max(thumbnail.width(), thumbnail.height()) == kDefaultThumbnailSide, note);
  } else {
    FUZZ_CHECK(report.failed.size() == 1 && report.made == 0, note);
    FUZZ_CHECK(report.failed[0].name == name && !report.failed[0].reason.isEmpty(), note);
    FUZZ_CHECK(note.contains(name + QStringLiteral(": ") + report.failed[0].reason), note);
  }
}

void checkThumbnail(const QString& picture) {
  Status error;
  const std::optional<QImage> thumbnail =
      loadThumbnailImage(picture, kDefaultThumbnailSide, &error);
  if (!thumbnail) {
    FUZZ_CHECK(!error.ok && !error.reason.isEmpty(), error.message());
    return;
  }
  const QSize size = thumbnail->size();
  FUZZ_CHECK(std::max(size.width(), size.height()) == kDefaultThumbnailSide &&
                 std::min(size.width(), size.height()) >= 1,
             QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

void checkBox(const QString& picture) {
  const FittedPicture fitted = loadFittedSync(picture, kBoxPixels);
  const QString note = QStringLiteral("%1x%2 %3")
                           .arg(fitted.image.width())
                           .arg(fitted.image.height())
                           .arg(fitted.boxText);
  // A picture in the box, or the box's text saying why there is none.
  FUZZ_CHECK(fitted.image.isNull() != fitted.boxText.isEmpty(), note);
  if (fitted.image.isNull()) return;
  FUZZ_CHECK(fitted.image.width() <= kBoxPixels && fitted.image.height() <= kBoxPixels, note);
  FUZZ_CHECK(!fitted.naturalSize.isEmpty(), note);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The readers' plugins and the fonts of the encoders want a GUI application.
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  static const QString root = [] {
    const QString r = scratchFolder() + QStringLiteral("/album");
    QDir().mkpath(r + QStringLiteral("/html"));
    QDir().mkpath(r + QStringLiteral("/images"));
    return r;
  }();
  const QString name = pictureName(bytes);
  const QString picture = root + QStringLiteral("/images/") + name;
  writeFixture(picture, bytes.toByteArray());
  checkRun(root, name);
  checkThumbnail(picture);
  checkBox(picture);
  QFile::remove(picture);
  return 0;
}
