// Automatic dummy insertion ("A.D.I."): for rows of two thumbnails, every landscape picture gets
// a row of its own (itself and a dummy entry), while the other entries stand in pairs in list
// order. Landscape is told by the file name or by the picture's size.
#pragma once

#include <QString>

#include "imagelist/list_commands.h"
#include "imagelist/picture_probe.h"
#include "platform/prompt.h"

namespace album {

inline const QString kAdiNeedsTwoColumns =
    QStringLiteral("A.D.I.はサムネイル列数が「２」のときのみ動作します");

// The answers of TateYokoCheck.
enum class Orientation {
  NoFile,     // "NOFILE": no picture to measure
  Portrait,   // "TATE": taller than wide
  Landscape,  // "YOKO": wider than tall
  Square,     // "ONAJI"
};

// The orientation of the picture FileName in the images folder of outputFolder (picture_probe.h).
// NoFile when there is no such file, and also when there is no picture to measure: no images
// folder (empty output folder), a name that is no plain file name, or a file the probe cannot
// read as a picture. Only Landscape counts as landscape.
Orientation TateYokoCheck(const QString& outputFolder, const QString& FileName,
                          PictureProbe& probe);

// The landscape test by name: the base name of the file part ends in the upper-case "H".
bool isLandscapeByName(const QString& filePart);

// The walk on a list without separator lines and dummy entries: each landscape entry becomes the
// first of its pair with a dummy entry as the second; a landscape entry found second in its pair
// changes texts with the first (marks stay with the positions) and the displaced entry goes on to
// the next pair. HVName tests by name, HVSize by TateYokoCheck. Neither lays the list out again.
void HVName(ImageList& list);
void HVSize(ImageList& list, const QString& outputFolder, PictureProbe& probe);

// The command "A.D.I.": nothing on an empty list; the message kAdiNeedsTwoColumns (and no change)
// when the row width is not 2; otherwise removes every separator line and dummy entry, walks the
// list (HVName for LandscapeTest::ByName, HVSize for BySize), lays it out in rows of two and
// renumbers. Running it twice gives the same list as running it once.
// Outcome: ThumbView, focus to the list, refresh after an edit.
CommandOutcome autoDummyInsert(ImageList& list, const ListOptions& options,
                               const QString& outputFolder, PictureProbe& probe, Prompt& prompt);

}  // namespace album
