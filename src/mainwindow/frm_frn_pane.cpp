// The browser pane's calls and the thumbnail picture of frmFRN.
#include <QLabel>
#include <cmath>

#include "mainwindow/frm_frn.h"
#include "platform/path_names.h"
#include "preview/browser_pane.h"
#include "preview/thumbnail_loader.h"

void frmFRN::navigatePreview(const QString& address, bool noCache) {
  // The album's pages, pictures and thumbnails lie beside the output folder; the program's own
  // pages (the start page, the templates) in its folder.
  wbThumbWin->setAlbumFolders({GetParentFolderName(outputFolder()), appFolder()});
  wbThumbWin->navigate(address, noCache);
}

void frmFRN::reloadPreview() { wbThumbWin->reload(); }

void frmFRN::loadThumbnail(const QString& path) {
  // The box is sized and placed already; the picture follows when it is read, off the
  // user-interface thread. Its longer side needs no more pixels than the box's side.
  const qreal ratio = imgThumb->devicePixelRatioF();
  m_thumbLoader->request(path,
                         int(std::ceil(std::max(imgThumb->width(), imgThumb->height()) * ratio)));
}

void frmFRN::thumbnailLoaded(quint64, const QImage& image) {
  // Only the current request's picture arrives here; the loader drops stale ones.
  if (!image.isNull()) imgThumb->setPixmap(QPixmap::fromImage(image));
}
