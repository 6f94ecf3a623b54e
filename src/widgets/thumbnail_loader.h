// Pictures for the thumbnail boxes: a photo fitted into a square of N pixels, the right way up,
// loaded off the user-interface thread so that a big file never freezes a window.
//
// The loads run on a small pool of their own, never on the shared one the toolkit's painting
// waits on, and every decode keeps to the memory budget of decode_budget.h: a picture that would
// pass it stays out of the box.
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
#include <functional>
#include <memory>

class QThreadPool;

struct FittedPicture {
  // The picture the right way up, no bigger than the box (a picture smaller than the box keeps
  // its own size: the box stretches it). Null when the file cannot be read as a picture.
  QImage image;
  // The picture's own size the right way up: what the proportions rule of the boxes works on.
  QSize naturalSize;
  bool fromExifThumbnail = false;
  // Why the image is null, for the user: no picture, or one too large to decode.
  QString failure;
  // What the box shows instead when the image is null: a few words, short enough for the box.
  QString boxText;
};

// The box texts: a file that is there but cannot be read as a picture (cut short, overwritten,
// not what its name says), one that would pass the memory budget, one that cannot be opened.
extern const QString kDamagedPictureText;   // "画像が壊れています"
extern const QString kPictureTooLargeText;  // "画像が大きすぎます"
extern const QString kPictureNotOpenedText;  // "画像を開けません"

// Loads on the calling thread. boxPixels is the side of the square in device pixels. Once
// stillWanted answers false the load gives up at its next read of the file.
FittedPicture loadFittedSync(const QString& path, int boxPixels,
                             const std::function<bool()>& stillWanted = {});

// The pool the loads run on: two threads, owned by the application, so that closing it waits
// only for loads that stop at their next read.
QThreadPool* pictureLoadPool();

// One loader per box. Each request gets a token and makes every earlier request stale; a stale
// load is dropped before its decode, stops reading the file when it is under way, and its
// picture is never delivered, so a box never shows the picture of an entry that is no longer
// current. Asking again for the picture being loaded, or the one just delivered (the same file
// unchanged, the same box), starts no second load. Requests return at once; the picture comes by
// loaded().
class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  explicit ThumbnailLoader(QObject* parent = nullptr);
  // Does not wait for a load under way: its result is dropped.
  ~ThumbnailLoader() override;

  // Starts loading; the returned token (never 0) is the current one from now on.
  quint64 request(const QString& path, int boxPixels);
  // How many loads requests have started (not those answered by the load under way or the
  // picture just delivered).
  int loadsStarted() const { return m_loadsStarted; }
  // Makes no request current: whatever is still loading is dropped.
  void cancel();
  quint64 currentToken() const { return m_current->load(); }

 signals:
  // The picture of the current request; a null image when the file is no readable picture,
  // and then boxText says so (FittedPicture).
  void loaded(quint64 token, const QImage& image, QSize naturalSize, const QString& boxText);

 private:
  // Shared with the loads under way, which skip their work once their token is stale.
  std::shared_ptr<std::atomic<quint64>> m_current;
  quint64 m_lastToken = 0;
  int m_loadsStarted = 0;
  // The file and box of the current request, with the file's stamp when it was asked for.
  QString m_key;
  bool m_inFlight = false;
  // The last picture delivered, under the key it was asked for.
  QString m_deliveredKey;
  FittedPicture m_delivered;
};
