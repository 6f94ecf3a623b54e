#include "tools/image_tidy.h"

#include <QDir>
#include <QSet>

#include "clips/clip_facts.h"
#include "imagelist/live_photos.h"
#include "imagelist/list_procedures.h"
#include "imagelist/picture_facts.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace album {

namespace {

// One picture folder and its set-aside sibling: every file moves aside, then each used name
// comes back. `used` holds the names in the order of the pages, each once.
void tidyFolder(const QString& folder, const QString& setAside, const QStringList& used,
                ImageTidyReport& report) {
  if (!FolderExists(setAside)) {
    const Status created = CreateFolder(setAside);
    if (!created.ok) {
      // Nothing can be set aside; leaving the folder as it is loses nothing.
      report.notMoved << created;
      return;
    }
  }

  const QSet<QString> usedSet(used.begin(), used.end());
  // Every file (not the subfolders) moves aside under its own name. The target is spelled out
  // in full, so the name is never split again: a "\" in a file name stays part of the name.
  // A file that cannot go aside (its name is taken there, or the move fails) stays where it
  // was. For a used file that is where it belongs (its namesake aside, from an earlier run,
  // is kept too); an unused one is reported.
  const QStringList names =
      QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : names) {
    const Status aside = MoveFile(joinPath(folder, name), joinPath(setAside, name));
    if (!aside.ok && !usedSet.contains(name)) report.notMoved << aside;
  }

  // The set-aside folder is read once: asking it for each used name would cost a look-up per
  // page, 100,000 of them for a long album that uses a few hundred files.
  const QStringList asideList = QDir(setAside).entryList(QDir::Files | QDir::Hidden | QDir::System);
  const QSet<QString> asideNames(asideList.begin(), asideList.end());
  for (const QString& name : used) {
    if (!asideNames.contains(name)) continue;
    const QString aside = joinPath(setAside, name);
    // Where the folder still holds a file of that name it is the one the album uses now; the
    // one aside stays aside rather than being deleted to make room.
    if (FileExists(joinPath(folder, name))) continue;
    const Status back = MoveFile(aside, joinPath(folder, name));
    if (!back.ok) report.notMoved << back;
  }
}

}  // namespace

QString ImageTidyReport::message() const {
  if (notMoved.isEmpty()) return {};
  QString text = kSomeFilesNotMoved;
  for (const Status& s : notMoved) text += u'\r' + s.message();
  return text;
}

ImageTidyReport tidyImages(ImageList& list, const QString& outputFolder, Prompt& prompt) {
  ImageTidyReport report;
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(outputFolder);
  if (!paths.hasAlbumFolder()) {
    prompt.showMessage(kNoBaseFolder);
    return report;
  }
  const QString images = paths.images();
  if (!FolderExists(images)) {
    prompt.showMessage(kNoImagesFolderMessage);
    return report;
  }
  report.ran = true;

  GetFilelist(list);
  // The used names in page order, each once: a name several pages use is handled at its first
  // page. An empty list uses nothing, whatever numbering an earlier list left behind.
  QStringList usedImages;
  QStringList usedThumbnails;
  QStringList usedClipFiles;  // the web copies and posters of the clips
  QStringList usedCopies;
  QSet<QString> seen;
  if (!list.isEmpty()) {
    QStringList pages;
    for (int p = 0; p < list.pageCount(); ++p) pages << GetFN(list.entry(list.pageIndex()[p]));
    // A Live Photo's clip is no entry, but its still's page plays it: it stays with its web copy.
    const LivePhotos live = LivePhotos::inFolder(images, pages);
    for (const QString& name : pages) {
      if (!isPlainFileName(name) || seen.contains(name)) continue;
      seen.insert(name);
      usedImages << name;
      usedThumbnails << thumbnailFileName(name);
      if (isClipName(name)) usedClipFiles << clipWebFileName(name) << clipPosterFileName(name);
      usedCopies << screenCopyFileName(name);
      if (const QString avif = screenAvifFileName(name); !avif.isEmpty()) usedCopies << avif;
      if (const QString clip = live.clipOf(name); !clip.isEmpty() && !seen.contains(clip)) {
        seen.insert(clip);
        usedImages << clip;
        usedClipFiles << clipWebFileName(clip);
      }
    }
  }

  tidyFolder(images, paths.imagesSetAside(), usedImages, report);

  const QString thumbnails = paths.thumbnails();
  if (FolderExists(thumbnails))
    tidyFolder(thumbnails, paths.thumbnailsSetAside(), usedThumbnails, report);
  const QString smallThumbnails = paths.smallThumbnails();
  if (FolderExists(smallThumbnails))
    tidyFolder(smallThumbnails, paths.smallThumbnailsSetAside(), usedThumbnails, report);
  // The screen-size copies bear their pictures' names, with ".jpg" after those of another format,
  // and the AVIFs beside those written as JPEG the copy's name with ".avif" after it.
  for (const int side : kScreenCopySides) {
    const QString copies = paths.screenCopies(side);
    if (FolderExists(copies))
      tidyFolder(copies, paths.screenCopiesSetAside(side), usedCopies, report);
  }

  // A clip's web copy and poster go with it.
  const QString clipsWeb = paths.clipsWeb();
  if (FolderExists(clipsWeb)) tidyFolder(clipsWeb, paths.clipsWebSetAside(), usedClipFiles, report);

  if (!report.notMoved.isEmpty()) prompt.showMessage(report.message());
  return report;
}

}  // namespace album
