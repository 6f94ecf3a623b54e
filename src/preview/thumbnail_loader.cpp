#include "preview/thumbnail_loader.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QMutex>
#include <QtConcurrent>
#include <cmath>

#include "platform/exif_thumbnail.h"
#include "platform/file_system.h"

namespace {

// Qt refuses to allocate a decoded picture above a global limit (128 MB by default): a
// 48-megapixel photo decoded whole in 32 bits is 192 MB. Formats that cannot scale while
// decoding are read whole, so the limit is raised to what the picture needs.
void allowAllocationFor(QSize raw) {
  static QMutex mutex;
  const qint64 megabytes = qint64(raw.width()) * raw.height() * 4 / (1024 * 1024) + 1;
  QMutexLocker lock(&mutex);
  if (megabytes > QImageReader::allocationLimit() && megabytes < INT_MAX)
    QImageReader::setAllocationLimit(int(megabytes));
}

// The size that fits into the box, proportions kept; a size already inside it stays.
QSize fitInto(QSize size, int box) {
  if (size.width() <= box && size.height() <= box) return size;
  const auto part = [box](int side, int longest) {
    return qMax(1, int(std::lround(double(side) * box / longest)));
  };
  return size.width() >= size.height() ? QSize(box, part(size.height(), size.width()))
                                       : QSize(part(size.width(), size.height()), box);
}

// The centre of the thumbnail cut to the main picture's proportions: many cameras store a 4:3
// thumbnail with black bars for a 3:2 photo.
QImage cropToProportions(const QImage& thumb, QSize raw) {
  const double want = double(raw.width()) / raw.height();
  const double have = double(thumb.width()) / thumb.height();
  if (std::abs(have - want) < 0.01 * want) return thumb;
  QRect keep = thumb.rect();
  if (have > want)
    keep.setWidth(qMax(1, int(std::lround(thumb.height() * want))));
  else
    keep.setHeight(qMax(1, int(std::lround(thumb.width() / want))));
  keep.moveCenter(thumb.rect().center());
  return thumb.copy(keep);
}

bool fromEmbeddedThumbnail(const QString& path, QSize raw, int box, FittedPicture* out) {
  const ExifThumbnail exif = readExifThumbnail(path);
  if (exif.thumbnail.isEmpty()) return false;
  const QImage thumb = QImage::fromData(exif.thumbnail, "JPEG");
  if (thumb.isNull()) return false;
  const QImage cut = cropToProportions(thumb, raw);
  if (qMax(cut.width(), cut.height()) < box) return false;  // too coarse for this box
  const QImage turned = orientImage(cut, exif.orientation);
  out->image =
      turned.scaled(fitInto(turned.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  out->naturalSize = orientedSize(raw, exif.orientation);
  out->fromExifThumbnail = true;
  return true;
}

}  // namespace

FittedPicture loadFittedSync(const QString& path, int boxPixels) {
  const int box = qMax(1, boxPixels);
  FittedPicture result;
  // Only a plain file: a named pipe under a picture's name would hold the worker for good.
  if (!FileExists(path)) return result;
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize raw = reader.size();
  if (!raw.isValid() || raw.isEmpty()) {
    // A format that tells its size only by decoding: read it whole.
    QImage whole = reader.read();
    if (whole.isNull()) return {};
    result.naturalSize = whole.size();
    result.image =
        whole.scaled(fitInto(whole.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return result;
  }
  if (reader.format() == "jpeg" && fromEmbeddedThumbnail(path, raw, box, &result)) return result;

  allowAllocationFor(raw);
  // The scaled size is given in stored (unturned) pixels: the reader turns after scaling.
  reader.setScaledSize(fitInto(raw, box));
  const QImage image = reader.read();
  if (image.isNull()) return {};
  result.image = image;
  result.naturalSize = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                           ? raw.transposed()
                           : raw;
  return result;
}

ThumbnailLoader::ThumbnailLoader(QObject* parent)
    : QObject(parent), m_current(std::make_shared<std::atomic<quint64>>(0)) {}

ThumbnailLoader::~ThumbnailLoader() { m_current->store(0); }

quint64 ThumbnailLoader::request(const QString& path, int boxPixels) {
  const quint64 token = ++m_lastToken;
  m_current->store(token);
  auto* watcher = new QFutureWatcher<FittedPicture>(this);
  connect(watcher, &QFutureWatcher<FittedPicture>::finished, this, [this, watcher, token] {
    watcher->deleteLater();
    if (token != m_current->load()) return;
    const FittedPicture picture = watcher->result();
    emit loaded(token, picture.image, picture.naturalSize);
  });
  const std::shared_ptr<std::atomic<quint64>> current = m_current;
  watcher->setFuture(QtConcurrent::run([current, token, path, boxPixels] {
    // A request overtaken while it waited for a thread is not worth decoding.
    if (current->load() != token) return FittedPicture{};
    return loadFittedSync(path, boxPixels);
  }));
  return token;
}

void ThumbnailLoader::cancel() { m_current->store(0); }
