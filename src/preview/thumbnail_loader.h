// Pictures for the thumbnail boxes: a photo fitted into a square of N pixels, the right way up,
// loaded off the user-interface thread so that a big file never freezes a window.
//
// The cheapest source that fills the box is used: the small picture a camera embeds in the
// JPEG's EXIF block when it is at least as big as the box, otherwise a decode scaled while
// reading (never a whole 24-megapixel decode for a box of 105 pixels).
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <atomic>
#include <memory>

struct FittedPicture {
  // The picture the right way up, no bigger than the box (a picture smaller than the box keeps
  // its own size: the box stretches it). Null when the file cannot be read as a picture.
  QImage image;
  // The picture's own size the right way up: what the proportions rule of the boxes works on.
  QSize naturalSize;
  bool fromExifThumbnail = false;
};

// Loads on the calling thread. boxPixels is the side of the square in device pixels.
FittedPicture loadFittedSync(const QString& path, int boxPixels);

// One loader per box. Each request gets a token and makes every earlier request stale; the
// picture of a stale request is dropped when it arrives, so a box never shows the picture of an
// entry that is no longer current. Requests return at once; the picture comes by loaded().
class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  explicit ThumbnailLoader(QObject* parent = nullptr);
  // Does not wait for a load under way: its result is dropped.
  ~ThumbnailLoader() override;

  // Starts loading; the returned token (never 0) is the current one from now on.
  quint64 request(const QString& path, int boxPixels);
  // Makes no request current: whatever is still loading is dropped.
  void cancel();
  quint64 currentToken() const { return m_current->load(); }

 signals:
  // The picture of the current request; a null image when the file is no readable picture.
  void loaded(quint64 token, const QImage& image, QSize naturalSize);

 private:
  // Shared with the loads under way, which skip their work once their token is stale.
  std::shared_ptr<std::atomic<quint64>> m_current;
  quint64 m_lastToken = 0;
};
