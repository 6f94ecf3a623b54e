// Where an album's files lie: one answer for every command.
#include "imagelist/album_paths.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

// The images folder is a sibling of the output folder, so the text must show the output folder's
// parent: "/html" gives "/images/a.jpg", while "html" and "/" give nothing. The file part must be
// a plain name; an empty one, "." or "..", and one with either kind of separator give nothing.
TEST(AlbumPaths, PictureInTheImagesFolderBesideTheOutputFolder) {
  const struct {
    const char* output;
    const char* filePart;
    std::optional<QString> path;
  } cases[] = {
      {"/album/html", "a.jpg", QStringLiteral("/album/images/a.jpg")},
      {"/album/html/", "a.jpg", QStringLiteral("/album/images/a.jpg")},
      {"./html", "夕焼け.jpg", QStringLiteral("./images/夕焼け.jpg")},
      {"/html", "a.jpg", QStringLiteral("/images/a.jpg")},
      {"", "a.jpg", std::nullopt},
      {"html", "a.jpg", std::nullopt},
      {"/", "a.jpg", std::nullopt},
      {"/album/html", "", std::nullopt},
      {"/album/html", ".", std::nullopt},
      {"/album/html", "..", std::nullopt},
      {"/album/html", "../a.jpg", std::nullopt},
      {"/album/html", "..\\a.jpg", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlbumPaths::ofOutputFolder(QString::fromUtf8(c.output))
                  .picture(QString::fromUtf8(c.filePart)),
              c.path)
        << c.output << " " << c.filePart;
  }
}

// "html", "./html" and the absolute path name the same folders once the application folder is
// known; an empty field names none.
TEST(AlbumPaths, RelativeAndAbsoluteOutputFoldersAgree) {
  // Leading "./" parts are dropped and a trailing separator is kept, but ".." is not resolved:
  // "../album/html" becomes "/app/../album/html".
  const struct {
    const char* text;
    const char* output;
    const char* album;
  } cases[] = {
      {"html", "/app/html", "/app"},
      {"./html", "/app/html", "/app"},
      {"././html/", "/app/html/", "/app"},
      {"/app/html", "/app/html", "/app"},
      {"album/html", "/app/album/html", "/app/album"},
      {"../album/html", "/app/../album/html", "/app/../album"},
      {"Müller/html", "/app/Müller/html", "/app/Müller"},
      {".", "/app/", "/"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // The application folder with or without its trailing separator.
    for (const QString& app : {QStringLiteral("/app/"), QStringLiteral("/app")})
      EXPECT_EQ(outputFolderPath(app, QString::fromUtf8(c.text)), QString::fromUtf8(c.output));
    // The same texts through AlbumPaths::of, which must agree with outputFolderPath and also find
    // the album folder, the parent of the output folder.
    const AlbumPaths paths = AlbumPaths::of(QStringLiteral("/app/"), QString::fromUtf8(c.text));
    EXPECT_EQ(paths.output, QString::fromUtf8(c.output)) << c.text;
    EXPECT_EQ(paths.album, QString::fromUtf8(c.album)) << c.text;
    if (paths.hasAlbumFolder()) {
      // The root already ends in a separator, and "/" with "/images" behind it would give
      // "//images"; the row "." therefore expects "/images".
      const QString in = paths.album == u"/" ? QString() : paths.album;
      EXPECT_EQ(paths.images(), in + u"/images"_qs) << c.text;
      EXPECT_EQ(paths.thumbnails(), in + u"/thumbnails"_qs) << c.text;
      EXPECT_EQ(paths.imagesSetAside(), in + u"/images-no_use"_qs) << c.text;
      EXPECT_EQ(paths.thumbnailsSetAside(), in + u"/thumbnails-no_use"_qs) << c.text;
    }
  }
}

TEST(AlbumPaths, ThumbnailNameKeepsTheExtensionsCase) {
  const struct {
    const char* picture;
    const char* thumbnail;
  } cases[] = {{"IMG_0012.jpg", "IMG_0012.jpg.jpg"},
               {"IMG_1.JPG", "IMG_1.JPG.JPG"},
               {"photo", "photo."},
               {"a.b.png", "a.b.png.png"},
               {"Zürich 😀.jpg", "Zürich 😀.jpg.jpg"}};
  for (const auto& c : cases)
    EXPECT_EQ(thumbnailFileName(QString::fromUtf8(c.picture)), QString::fromUtf8(c.thumbnail));
}

}  // namespace
