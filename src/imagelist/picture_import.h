// Bringing dropped pictures into the album: each file from outside the album's "images" folder is
// copied into it, so that the name the list gets names a picture that is there. It links no
// widgets: the window runs a PictureImport off its own thread behind a progress dialog, the
// command line (--add) prints its progress, and both append the names that arrived to the list.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "imagelist/album_paths.h"
#include "platform/prompt.h"
#include "platform/status.h"

namespace album {

// What an import did, for the list and for the user.
struct ImportReport {
  // The names to append to the list, in the order the files were given: those copied, those
  // whose bytes were already there, those already in the images folder and (as ever) folders,
  // which are appended by their name and never copied.
  QStringList names;
  // Clips kept beside the still brought in with them (live_photos.h), under the still's base
  // name: in the images folder, and not in names.
  QStringList liveClips;
  int copied = 0;
  QStringList renamed;     // "DSC0001.JPG → DSC0001 (2).JPG", namesakes added under a free name
  // "a\nb.jpg → a_b.jpg": pictures whose own name the list file cannot carry (entry_names.h),
  // added under the carried name (or its first free number); the original name shown with its
  // control characters visible.
  QStringList renamedForList;
  QStringList leftOut;     // names of namesakes the user chose to leave out
  QList<Status> failures;  // files that could not be brought in, with the reason
  QStringList notStarted;  // names left for the cancel, the one under way included
  bool noAlbumFolder = false;  // no output folder: the names were added, nothing was copied

  bool cancelled() const { return !notStarted.isEmpty(); }
  // The message for the user, lines joined by "\r"; empty when everything asked for arrived
  // under its own name or a namesake's number, or was left out by the user's own answer.
  QString message() const;
};

// Called with the number of files done and the number given, and the name of the file now being
// brought in (empty once all are done): once before the first file, then once per file. Calls
// come from the thread that runs the import.
using ImportProgress = std::function<void(int done, int total, const QString& name)>;

class PictureImport {
 public:
  // sources: the dropped paths in their order; album: where the pictures go (images()).
  PictureImport(AlbumPaths album, QStringList sources);

  // Brings the files in one by one, making the images folder when it is missing, and first
  // removing from it the temporary files that runs killed while copying left behind
  // (removeStaleTemporaryFiles):
  // - only a picture comes in (admission.h, by its content; a link is followed to what it
  //   names); anything else is a failure with its reason, and nothing of it is copied;
  // - a picture already in the images folder, or a folder: its name, nothing copied;
  // - a name the list file cannot carry (entry_names.h) is never listed as it is: a picture
  //   is copied under carriedName (renamedForList says so; one already in the images folder
  //   too), a folder, or a name without an album folder, is a failure with that reason;
  // - a path the system gave with bytes that are no UTF-8 cannot be opened by its decoded
  //   name: a failure that says so;
  // - a free name in the images folder: the file is copied there (copyToFreeName: atomic, its
  //   times kept, never over another file);
  // - a file of that name with the same bytes: its name, nothing copied;
  // - a file of that name with other bytes is never written over: prompt.askYesNo asks whether
  //   to add the new one under the first free name "DSC0001 (2).JPG", "(3)" … (a name whose file
  //   already holds the same bytes counts as free, and is used without a copy); No leaves it
  //   out. The prompt is called on the thread that runs the import.
  // - a Live Photo, a still and a clip of one base name among the sources (liveClipsAmong), is
  //   one entry: the clip is brought in right after its still, under the still's base name as
  //   it arrived (IMG_0200 (2).MOV after IMG_0200 (2).HEIC), and goes to liveClips instead of
  //   names; a clip whose still did not arrive, or that could not take its base name, comes in
  //   as any picture does.
  // Without an album folder (no output folder) the names are added as they always were and
  // nothing is copied. cancel is read between files and during each copy; once set, the copy
  // under way is undone and the rest are not started. Safe to run on any thread.
  ImportReport run(Prompt& prompt, const ImportProgress& progress,
                   const std::atomic<bool>& cancel) const;

  const AlbumPaths& album() const { return m_album; }
  const QStringList& sources() const { return m_sources; }

 private:
  AlbumPaths m_album;
  QStringList m_sources;
};

// The n-th free-name candidate of a picture's name (n from 2): "DSC0001.JPG" gives
// "DSC0001 (2).JPG"; a name without an extension, or with only a leading dot, gets the number at
// its end ("README (2)", ".hidden (2)").
QString numberedName(const QString& name, int n);

// The namesake question, two lines joined by "\r".
QString namesakeQuestion(const QString& name, const QString& freeName);

}  // namespace album
