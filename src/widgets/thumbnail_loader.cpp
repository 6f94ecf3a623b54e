#include "widgets/thumbnail_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>
#include <cmath>

#include "clips/clip_facts.h"
#include "imagelist/album_paths.h"
#include "platform/exif_thumbnail.h"
#include "platform/path_names.h"
#include "platform/file_system.h"
#include "tools/decode_budget.h"
#include "widgets/widgets_log.h"

using namespace album;

const QString kDamagedPictureText = QStringLiteral("画像が壊れています");
const QString kPictureTooLargeText = QStringLiteral("画像が大きすぎます");
const QString kPictureNotOpenedText = QStringLiteral("画像を開けません");

namespace {

// A file that reads nothing more once its load is no longer wanted: the decoder then fails at
// once instead of finishing a picture nobody will see.
class StoppableFile : public QFile {
 public:
  StoppableFile(const QString& path, std::function<bool()> stillWanted)
      : QFile(path), m_stillWanted(std::move(stillWanted)) {}

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (m_stillWanted && !m_stillWanted()) return -1;
    return QFile::readData(data, maxSize);
  }

 private:
  std::function<bool()> m_stillWanted;
};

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

// The embedded picture is a JPEG like any other: its header may declare any size.
QImage decodeEmbedded(const QByteArray& bytes) {
  QBuffer data, header;
  data.setData(bytes);
  header.setData(bytes);
  data.open(QIODevice::ReadOnly);
  header.open(QIODevice::ReadOnly);
  QImageReader reader(&data, "jpeg");
  return readWithinBudget(reader, header, nullptr);
}

bool fromEmbeddedThumbnail(const QString& path, QSize raw, int box, FittedPicture* out) {
  const ExifThumbnail exif = readExifThumbnail(path);
  if (exif.thumbnail.isEmpty()) return false;
  const QImage thumb = decodeEmbedded(exif.thumbnail);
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

FittedPicture loadFittedSync(const QString& picture, int boxPixels,
                             const std::function<bool()>& stillWanted) {
  // A clip shows its poster, made by the thumbnails' run in clips-web beside images.
  const QString path =
      isClipName(picture)
          ? joinPath(joinPath(GetParentFolderName(GetParentFolderName(picture)),
                              QString::fromLatin1(kClipsWebFolderName)),
                     clipPosterFileName(GetFileName(picture)))
          : picture;
  const int box = qMax(1, boxPixels);
  FittedPicture result;
  result.boxText = kPictureNotOpenedText;
  // Only a plain file: a named pipe under a picture's name would hold the worker for good.
  if (!FileExists(path)) return result;
  StoppableFile file(path, stillWanted);
  QFile header(path);
  if (!file.open(QIODevice::ReadOnly) || !header.open(QIODevice::ReadOnly)) return result;
  result.boxText.clear();
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  const QSize raw = decodedSize(reader, header);
  if (raw.isValid() && !raw.isEmpty()) {
    if (reader.format() == "jpeg" && fromEmbeddedThumbnail(path, raw, box, &result)) return result;
    // The scaled size is given in stored (unturned) pixels: the reader turns after scaling.
    reader.setScaledSize(fitInto(raw, box));
  }
  Status failure;
  QImage image = readWithinBudget(reader, header, &failure, stillWanted);
  if (image.isNull()) {
    qCDebug(lcWidgets) << "thumbnail box left empty:" << path << failure.reason;
    result.failure = failure.reason;
    result.boxText =
        failure.kind == StatusKind::TooLarge ? kPictureTooLargeText : kDamagedPictureText;
    return result;
  }
  if (!raw.isValid() || raw.isEmpty()) {
    // A format that tells its size only by decoding: it was read whole.
    result.naturalSize = image.size();
    result.image =
        image.scaled(fitInto(image.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return result;
  }
  result.image = image;
  result.naturalSize = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                           ? raw.transposed()
                           : raw;
  return result;
}

QThreadPool* pictureLoadPool() {
  // A child of the application: it is done with when the application is, after the windows
  // have made their loads stale.
  static QPointer<QThreadPool> pool;
  static QMutex mutex;
  QMutexLocker lock(&mutex);
  if (!pool) {
    pool = new QThreadPool(QCoreApplication::instance());
    pool->setMaxThreadCount(2);
  }
  return pool;
}

ThumbnailLoader::ThumbnailLoader(QObject* parent)
    : QObject(parent), m_current(std::make_shared<std::atomic<quint64>>(0)) {}

ThumbnailLoader::~ThumbnailLoader() { m_current->store(0); }

namespace {

// The picture's file and the box, with the file's size and time: a file replaced since is
// another picture.
QString requestKey(const QString& path, int boxPixels) {
  const QFileInfo info(path);
  return QStringLiteral("%1|%2|%3|%4")
      .arg(boxPixels)
      .arg(info.size())
      .arg(info.lastModified().toMSecsSinceEpoch())
      .arg(path);
}

}  // namespace

quint64 ThumbnailLoader::request(const QString& path, int boxPixels) {
  const QString key = requestKey(path, boxPixels);
  // The same picture as the load under way: that load answers this request too.
  if (m_inFlight && key == m_key) return m_current->load();
  const quint64 token = ++m_lastToken;
  m_current->store(token);
  m_key = key;
  m_inFlight = key != m_deliveredKey;
  if (!m_inFlight) {
    QMetaObject::invokeMethod(
        this,
        [this, token] {
          if (token != m_current->load()) return;
          emit loaded(token, m_delivered.image, m_delivered.naturalSize, m_delivered.boxText);
        },
        Qt::QueuedConnection);
    return token;
  }
  ++m_loadsStarted;
  auto* watcher = new QFutureWatcher<FittedPicture>(this);
  connect(watcher, &QFutureWatcher<FittedPicture>::finished, this, [this, watcher, token, key] {
    watcher->deleteLater();
    if (token != m_current->load()) return;
    m_inFlight = false;
    m_delivered = watcher->result();
    m_deliveredKey = key;
    emit loaded(token, m_delivered.image, m_delivered.naturalSize, m_delivered.boxText);
  });
  const std::shared_ptr<std::atomic<quint64>> current = m_current;
  watcher->setFuture(QtConcurrent::run(pictureLoadPool(), [current, token, path, boxPixels] {
    const auto stillWanted = [&current, token] { return current->load() == token; };
    // A request overtaken while it waited for a thread is not worth decoding.
    if (!stillWanted()) return FittedPicture{};
    return loadFittedSync(path, boxPixels, stillWanted);
  }));
  return token;
}

void ThumbnailLoader::cancel() {
  m_current->store(0);
  m_inFlight = false;
}
