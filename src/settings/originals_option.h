// Whether the pages of a template folder link the camera's originals: the file "originals.txt"
// of the folder. The originals carry everything the camera wrote (the place, its serial
// number, the owner's name); the screen-size copies carry none of it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/prompt.h"
#include "settings/project_answers.h"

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

// The same warning as a question, with a button for each remedy, in the order of
// placeAnswerOfButton; the last, 「あとで決める」, chooses none.
Prompt::Question placeQuestion(const QStringList& withPlace);
PlaceAnswer placeAnswerOfButton(int button);  // Ask for the last button and any other
// Asks placeQuestion; Ask when withPlace is empty or the user chose nothing.
PlaceAnswer askAboutPlaces(Prompt& prompt, const QStringList& withPlace);

// Whether the pages link the originals: as the template folder's option says, unless the
// project chose to keep them unpublished.
bool pagesLinkOriginals(const QString& templateFolder, PlaceAnswer places);

// The notes an album's run gives about the originals: the option's own note; when the pages
// link the originals (pagesLinkOriginals), `places` is still Ask and some of `names` (file
// parts in the images folder `images`) carry a place, the warning about it; when they do not
// link them, a warning about the pictures whose format no screen-size copy can be written in,
// which then show on no page; and in either case a warning naming the pictures browsers do not
// show as they are (HEIC, TIFF) that have no screen-size copy yet, whose pages therefore show no
// picture. A caller that asked about the places itself passes the answer it got (AsTaken when
// none was chosen), so that the warning is not given twice.
QStringList originalsNotes(const QString& templateFolder, const QString& images,
                           const QStringList& names, PlaceAnswer places = PlaceAnswer::Ask);
// The same, with the pictures that carry a place told by `withPlace` (asked only when the
// warning needs them) rather than read from the files again: a caller that already knows each
// picture's facts spares every original a second reading.
QStringList originalsNotes(const QString& templateFolder, const QString& images,
                           const QStringList& names, PlaceAnswer places,
                           const std::function<QStringList()>& withPlace);

}  // namespace album
