/*
 * Turns the output folder's text into a full path and derives the album's other folders from it by
 * joining names, without touching the disk. The output folder is resolved first, its parent is
 * taken once as the album folder, and the folder methods build on that stored parent. An empty
 * album makes them return an empty string, so callers have to test for it before using a path.
 */
#include "imagelist/album_paths.h"

#include "platform/path_names.h"

namespace album {

const QString kNoImagesFolderMessage = QStringLiteral("imagesフォルダがありません");

QString outputFolderPath(const QString& appFolder, const QString& outputFolderText) {
  // With no application folder a relative text comes back unchanged, still relative.
  if (outputFolderText.isEmpty() || outputFolderText.startsWith(u'/') || appFolder.isEmpty())
    return outputFolderText;
  // Leading "./" pieces are dropped in a loop, so "././html" under "/app" becomes "/app/html". A
  // leading "../" is not resolved here and stays in the path.
  QStringView relative(outputFolderText);
  while (relative.startsWith(u"./")) relative = relative.mid(2);
  // A lone "." means the application folder itself, so nothing is added after the base's slash.
  if (relative == u".") relative = {};
  const QString base = appFolder.endsWith(u'/') ? appFolder : appFolder + u'/';
  return base + relative.toString();
}

QString outputFilePath(const QString& outputFolder, const QString& fileName) {
  // "html/" and "html" name the same folder; keep the path the user reads in a message tidy.
  if (outputFolder.endsWith(u'/')) return outputFolder + fileName;
  return joinPath(outputFolder, fileName);
}

AlbumPaths AlbumPaths::of(const QString& appFolder, const QString& outputFolderText) {
  return ofOutputFolder(outputFolderPath(appFolder, outputFolderText));
}

AlbumPaths AlbumPaths::ofOutputFolder(const QString& outputFolder) {
  AlbumPaths paths;
  paths.output = outputFolder;
  // The parent is computed only here; changing output afterwards would leave album pointing at the
  // old place.
  paths.album = GetParentFolderName(outputFolder);
  return paths;
}

QString AlbumPaths::images() const {
  return album.isEmpty() ? QString() : joinPath(album, u"images");
}

QString AlbumPaths::thumbnails() const {
  return album.isEmpty() ? QString() : joinPath(album, u"thumbnails");
}

QString AlbumPaths::imagesSetAside() const {
  return album.isEmpty() ? QString() : joinPath(album, u"images-no_use");
}

QString AlbumPaths::thumbnailsSetAside() const {
  return album.isEmpty() ? QString() : joinPath(album, u"thumbnails-no_use");
}

QString AlbumPaths::smallThumbnails() const {
  return album.isEmpty() ? QString() : joinPath(album, u"thumbnails-small");
}

QString AlbumPaths::smallThumbnailsSetAside() const {
  return album.isEmpty() ? QString() : joinPath(album, u"thumbnails-small-no_use");
}

// side is not checked against kScreenCopySides: any number gives a folder name.
QString AlbumPaths::screenCopies(int side) const {
  return album.isEmpty() ? QString() : joinPath(album, screenCopiesFolderName(side));
}

QString AlbumPaths::screenCopiesSetAside(int side) const {
  return album.isEmpty() ? QString()
                         : joinPath(album, screenCopiesFolderName(side) + QStringLiteral("-no_use"));
}

QString AlbumPaths::clipsWeb() const {
  return album.isEmpty() ? QString() : joinPath(album, QString::fromLatin1(kClipsWebFolderName));
}

QString AlbumPaths::clipsWebSetAside() const {
  return album.isEmpty() ? QString()
                         : joinPath(album, QString::fromLatin1(kClipsWebFolderName) +
                                               QStringLiteral("-no_use"));
}

QString AlbumPaths::pagesSetAside() const {
  // Trailing slashes go first so that the last component is the folder's own name: "/a/html//"
  // gives "html" and then "/a/html-no_use". The size test keeps a lone "/" from being cut to
  // nothing.
  QStringView folder(output);
  while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
  return album.isEmpty() ? QString()
                         : joinPath(album, GetFileName(folder) + QStringLiteral("-no_use"));
}

QString clipWebFileName(QStringView clipName) { return clipName.toString() + QStringLiteral(".mp4"); }
QString clipPosterFileName(QStringView clipName) { return clipName.toString() + QStringLiteral(".jpg"); }

QString screenCopiesFolderName(int side) {
  return QStringLiteral("screen-") + QString::number(side);
}

std::optional<QString> AlbumPaths::picture(const QString& filePart) const {
  // The name is checked before joining, and the album test ensures images() is not empty here.
  if (album.isEmpty() || !isPlainFileName(filePart)) return std::nullopt;
  return joinPath(images(), filePart);
}

QString thumbnailFileName(QStringView pictureName) {
  return pictureName.toString() + u'.' + GetExtensionName(pictureName);
}

}  // namespace album
