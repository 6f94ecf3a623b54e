// Where the files of an album lie, for every command alike: the output folder the pages go
// into, and beside it (in its parent folder, the album folder) "images" with the pictures,
// "thumbnails" with their thumbnails and the set-aside folders of the tidy-up. Generation,
// thumbnails, automatic dummy insertion, the tidy-up, the thumbnail box and the preview all ask
// here, so "html", "./html" and the absolute path of the same folder lead each of them to the
// same files.
#pragma once

#include <QString>
#include <optional>

namespace album {

// The output folder as a full path. A relative one ("html", "./html", "../album/html") is taken
// from the application folder, fixed at start-up, never from whatever the current folder is
// later; an absolute one stays as it is, and "" stays "" (no folder chosen).
QString outputFolderPath(const QString& appFolder, const QString& outputFolderText);

// The path of a file directly inside a folder, without a doubled separator.
QString outputFilePath(const QString& outputFolder, const QString& fileName);

struct AlbumPaths {
  QString output;  // full path of the output folder, "" when none is chosen
  QString album;   // its parent folder, "" when it has none (no output folder, or the root)

  static AlbumPaths of(const QString& appFolder, const QString& outputFolderText);
  // For an output folder that is already a full path (or that a test gives as it is).
  static AlbumPaths ofOutputFolder(const QString& outputFolder);

  bool hasAlbumFolder() const { return !album.isEmpty(); }
  QString images() const;
  QString thumbnails() const;
  QString imagesSetAside() const;      // "images-no_use"
  QString thumbnailsSetAside() const;  // "thumbnails-no_use"
  // The thumbnails at half their side ("thumbnails-small", 160 pixels beside 320), under the
  // thumbnails' own names: a list shown small, on a phone, fetches no more than it shows.
  QString smallThumbnails() const;
  QString smallThumbnailsSetAside() const;  // "thumbnails-small-no_use"
  // The screen-size copies whose longer side is at most `side` pixels ("screen-1280" for 1280),
  // each under screenCopyFileName (picture_facts.h), and their set-aside folder
  // ("screen-1280-no_use").
  QString screenCopies(int side) const;
  QString screenCopiesSetAside(int side) const;
  // The clips' web copies and posters ("clips-web"), under clipWebFileName and
  // clipPosterFileName, and their set-aside folder ("clips-web-no_use").
  QString clipsWeb() const;
  QString clipsWebSetAside() const;
  // The pages the album no longer publishes (left from an earlier header or list), set aside
  // beside the output folder under its name: "html-no_use" for "html".
  QString pagesSetAside() const;
  // The picture of a file part (GetFN of an entry) in the images folder. None without an album
  // folder, or when the file part is no plain file name (empty, ".", "..", or holding a
  // separator): entry names come from files anyone may have written and must never address a
  // file outside the images folder.
  std::optional<QString> picture(const QString& filePart) const;
};

// The thumbnail of a picture: its file name, ".", and its extension, the case kept.
// "IMG_0012.jpg" gives "IMG_0012.jpg.jpg"; a name without extension ends in a bare dot.
QString thumbnailFileName(QStringView pictureName);

// The web copy of a clip and its poster, named by the clip's file name and what they hold:
// "VID_0102.MOV" gives "VID_0102.MOV.mp4" and "VID_0102.MOV.jpg", so that two clips that differ
// only in their extension keep apart.
QString clipWebFileName(QStringView clipName);
QString clipPosterFileName(QStringView clipName);
inline constexpr char kClipsWebFolderName[] = "clips-web";

// The longer sides of the screen-size copies, smallest first: 1280 fills a laptop's or a
// phone's screen (a 390-pixel phone at 3x is 1170 device pixels wide), 1920 a desktop's of
// 1920 x 1080, 2560 a large or dense one. Each step is at most 1.5 times the one before, so a
// browser never takes a copy of more than 1.5 times the pixels its box needs.
// Never more than the picture itself: a smaller picture's copies are its own size.
inline constexpr int kScreenCopySides[] = {1280, 1920, 2560};

// The folder name of the screen-size copies of one side: "screen-1280".
QString screenCopiesFolderName(int side);

// The messages of the commands that need the images folder.
extern const QString kNoImagesFolderMessage;  // "imagesフォルダがありません"

}  // namespace album
