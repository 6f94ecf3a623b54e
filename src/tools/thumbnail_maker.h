// Making the thumbnails of an album: for every page of the list, the missing or outdated
// thumbnail in the folder "thumbnails" beside the output folder (and the same at half its side in
// "thumbnails-small") and screen-size copies in the folders "screen-1280", "screen-1920", "screen-2560"
// there, made from the picture of the folder "images" (beside each copy written as JPEG, the
// same pixels as an AVIF, which browsers that show AVIF fetch instead; the thumbnails stay JPEG
// alone, as an AVIF of their size looks no better than the JPEG in fewer bytes); of a clip, its poster and web copy in
// "clips-web" and its thumbnails from the poster (tools/clip_files.h). It links no widgets: the window runs a
// ThumbnailJob off its own thread and shows the progress, the command line prints it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

#include "formats/avif_writer.h"

#include "imagelist/album_paths.h"
#include "imagelist/image_list.h"
#include "platform/status.h"
#include "settings/settings_store.h"

namespace album {

struct ThumbnailFailure {
  QString name;    // the file part of the page's entry
  QString reason;  // for the user, in Japanese
  StatusKind kind = StatusKind::Other;
};

// What a run did. A run stopped by a check made nothing. Otherwise each page's picture counts
// once among the thumbnails (made or skipped) when its thumbnail was made or up to date, once
// among the screen-size copies (screenMade, screenSkipped) when they were, and is named in
// failed or counted in notStarted (after a cancel) when what it needed was not made.
struct ThumbnailReport {
  QString stopped;    // the message of the check that stopped the run; empty when it ran
  QStringList notes;  // what the user should know that stopped nothing (the size file ignored)
  // The originals the pages link that carry a place, while the project has not said what to do
  // about them (placeWarning tells the user of them).
  QStringList withPlace;
  int side = 0;       // the longer side the thumbnails were made with
  int made = 0;
  int skipped = 0;                   // up to date, left alone
  QList<ThumbnailFailure> failed;    // in list order
  int notStarted = 0;                // left for the cancel; those made before it are whole
  int screenMade = 0;     // pictures whose screen-size copies were made
  int screenSkipped = 0;  // pictures whose screen-size copies were all up to date
  int clipsMade = 0;      // clips whose poster or web copy was made
  int clipsSkipped = 0;   // clips whose poster and web copy were up to date

  bool cancelled() const { return notStarted > 0; }
  // Everything the list needs was made or already up to date.
  bool complete() const { return stopped.isEmpty() && failed.isEmpty() && notStarted == 0; }
  // The report for the user, one line each: the place warning and the notes, the counts, then
  // the reason of every failure.
  QStringList lines() const;
};

// Called with the number of thumbnails finished (made or failed) and the number to make:
// once with done 0 before the first, then once per thumbnail with done rising by one. A clip,
// whose web copy takes a while, also tells how far it has come in between, in calls with done
// unchanged: underWay is the part of the items under way already done, counted in items (a
// clip half copied adds 0.5), so that done + underWay of total is what the run has done. While
// no clip is under way (always, in an album of pictures) underWay is 0. Calls never overlap, but come from the worker that finished the thumbnail, not from the
// thread that called run(): a window must hand them to its own thread (a queued signal).
using ThumbnailProgress = std::function<void(int done, int total, double underWay)>;

class ThumbnailJob {
 public:
  // The album's thumbnails: renumbers the list (GetFilelist) and copies from it, the settings
  // and the fields everything the run needs, so that run() may go on on another thread while
  // the window and its list change. Call it on the thread that owns the list.
  // The folders are those of the pages: a relative output folder is taken from appFolder
  // (outputFolderPath), the template folder is the folder of appFolder named by the last
  // component of TemplatePath (templateFolderPath; none when there is no such folder).
  static ThumbnailJob forAlbum(const QString& appFolder, const Settings& settings,
                               const FormFields& fields, ImageList& list);

  // outputFolder: the folder the pages go to; pictureNames: the file parts of the pages in list
  // order (repeats and special entries allowed: they are passed over).
  ThumbnailJob(QString outputFolder, QString templateFolder, QStringList pictureNames);

  // Checks the folders, then makes what is missing or older than its picture with `threads`
  // workers (0: one per core). The cancel flag is read before each thumbnail: once it is set no
  // further thumbnail is started, the ones under way are finished whole, and run() returns.
  // Each thumbnail replaces its file atomically, so neither a cancel nor a crash leaves a part
  // of a file. Pictures of the images folder are never written.
  ThumbnailReport run(const ThumbnailProgress& progress, const std::atomic<bool>& cancel,
                      int threads = 0) const;

  // How the AVIFs beside the screen-size copies are encoded, or none to make none. None until
  // asked for: the AV1 encoder holds some 100 MB per copy of 2560 beside the decode budget,
  // which the budget does not count yet. Set it only where avifEncoderAvailable().
  void setAvifStyle(std::optional<AvifStyle> style) { m_avif = style; }

  const QString& outputFolder() const { return m_outputFolder; }
  const QString& templateFolder() const { return m_templateFolder; }
  const QStringList& pictureNames() const { return m_pictureNames; }

 private:
  QString m_outputFolder;
  QString m_templateFolder;
  QStringList m_pictureNames;
  PlaceAnswer m_places = PlaceAnswer::Ask;  // the project's answer about originals with a place
  std::optional<AvifStyle> m_avif;
};

// The messages of the checks that stop a run.
extern const QString kNoOutputFolderMessage;  // "出力フォルダが指定されていません"

}  // namespace album
