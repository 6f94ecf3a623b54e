// The image tidy-up ("使っていない画像ファイルを移動する"): files of the images and thumbnails
// folders that no page of the list uses are set aside into "images-no_use" and
// "thumbnails-no_use"; set-aside files the list uses again come back.
#pragma once

#include <QList>
#include <QString>

#include "imagelist/album_paths.h"
#include "imagelist/image_list.h"
#include "platform/prompt.h"
#include "platform/status.h"

namespace album {

inline const QString kNoBaseFolder =
    QStringLiteral("出力フォルダが指定されていないため、画像ファイルを移動できません");
inline const QString kSomeFilesNotMoved = QStringLiteral("移動できなかったファイルがあります");

struct ImageTidyReport {
  // False when the command was refused (no images folder, no base folder): nothing changed.
  bool ran = false;
  // Every file that could not be put where it belongs, with the reason; each stayed where it was.
  QList<Status> notMoved;

  // The text shown to the user when something could not be moved: kSomeFilesNotMoved, then one
  // line per file ("\r" breaks the lines); empty when everything was moved.
  QString message() const;
};

// Tidies the picture folders of outputFolder. The base folder B is the parent folder of the
// output folder; without one (an empty or bare output folder) the command shows kNoBaseFolder and
// touches nothing. Without B/images it shows kNoImagesFolder and touches nothing. Otherwise it
// renumbers the pages (GetFilelist), moves every file of B/images into B/images-no_use (created
// when missing), and brings back from there each file a page uses, the pages taken in list order.
// The thumbnails follow the same way (name + "." + extension of each used name) when
// B/thumbnails exists, and are passed over silently when it does not; so do the thumbnails at
// half size in B/thumbnails-small (into B/thumbnails-small-no_use), and the screen-size
// copies (the used names themselves, and the AVIFs beside them) in each of B/screen-1280, B/screen-1920 and B/screen-2560
// that exists, into B/screen-1280-no_use and so on.
//
// No file is ever lost or overwritten:
// - a file whose name already stands in the set-aside folder stays where it was; when it is
//   unused, the report lists it (the used ones are exactly where they belong);
// - a used file whose name stands in both folders keeps the copy in the images folder there and
//   its namesake in the set-aside folder (nothing is deleted);
// - a move that fails leaves the file where it was and is listed in the report;
// - file parts that are no plain file name (empty, ".", "..", holding a separator) are passed
//   over; only files move, subfolders stay.
// When the report is not empty its message() is shown through prompt as well.
ImageTidyReport tidyImages(ImageList& list, const QString& outputFolder, Prompt& prompt);

}  // namespace album
