// Whether the pages of a template folder link the camera's originals: the file "originals.txt"
// of the folder. The originals carry everything the camera wrote (the place, its serial
// number, the owner's name); the screen-size copies carry none of it.
#pragma once

#include <QString>
#include <QStringList>

namespace album {

extern const QString kOriginalsFile;  // "originals.txt"
extern const QString kOriginalsHidden;  // "none": the file's word for "link only the copies"

struct OriginalsOption {
  bool linked = true;  // the pages link the originals (the default: no file, or "link")
  // Empty when the file was absent or understood; otherwise why it was not followed, for the
  // user (the originals stay linked then).
  QString note;
};

// The first word of kOriginalsFile in templateFolder: "none" hides the originals, "link" (or
// no file, or an empty folder name) links them; any other word links them with a note.
OriginalsOption readOriginalsOption(const QString& templateFolder);

// The warning for pages that link originals carrying a place: how many, which (the first ten),
// and how to keep the originals unpublished. Empty when withPlace is.
QString placeWarning(const QStringList& withPlace);

// The notes an album's run gives about the originals: the option's own note; when the pages
// link the originals and some of `names` (file parts in the images folder `images`) carry a
// place, the warning about it; when they do not, a warning about the pictures whose format no
// screen-size copy can be written in, which then show on no page; and in either case a warning
// naming the pictures browsers do not show as they are (HEIC, TIFF) that have no screen-size copy
// yet, whose pages therefore show no picture.
QStringList originalsNotes(const QString& templateFolder, const QString& images,
                           const QStringList& names);

}  // namespace album
