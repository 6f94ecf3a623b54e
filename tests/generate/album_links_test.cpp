// A written album whose picture names and header hold characters that mean something in an
// address or that code page 932 cannot carry: every address the pages hold leads to a file on
// disk, with the shipped template and with one that puts names into every kind of place.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>

#include "platform/path_names.h"
#include "support/exif_jpeg.h"
#include "support/qt_printers.h"
#include "tools/thumbnail_maker.h"
#include "written_album.h"

using namespace album;
using namespace written_album;

namespace {

TEST(AlbumLinks, EveryAddressLeadsToAFile) {
  for (const QString& templateName : {u"links"_qs, u"tt1-デフォルト"_qs}) {
    SCOPED_TRACE(templateName.toStdString());
    Album album(templateName);
    const RunReport report = album.generate();
    ASSERT_TRUE(report.complete()) << failureMessage(report).toStdString();
    EXPECT_EQ(report.imagePages, kNames.size());
    // Every picture has its cell on the list page.
    const QString listPage = decodeCp932(album.temp.read(u"html/旅&Müller #1-list.html"_qs));
    // Each template names the thumbnail in src and srcset; the shipped one the small one too.
    EXPECT_EQ(listPage.count(u"../thumbnails/"_qs), kNames.size() * 2);
    if (templateName != u"links") {
      EXPECT_EQ(listPage.count(u"../thumbnails-small/"_qs), kNames.size());
    }
    EXPECT_EQ(brokenAddresses(album.temp.file(u"html"_qs)), QStringList());
  }
}

// Picture pages name what is on disk when they are written: the originals before the
// thumbnails' run has made the screen-size copies, the copies after it, and the original still
// for a GIF, whose copies cannot be written. Every address leads to a file each time.
TEST(AlbumLinks, PicturePagesShowTheCopiesThatExist) {
  const QStringList names = {u"Zürich #1.jpg"_qs, u"a😀 50%.jpg"_qs, u"波〜浜.jpg"_qs,
                             u"anim ü.gif"_qs};
  Album album(u"tt1-デフォルト"_qs, names, false);
  QFile gif(QStringLiteral(FERN_TEST_DATA "/pictures/blue-40x30.gif"));
  ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
  const QByteArray gifBytes = gif.readAll();
  const QByteArray jpeg = exif_jpeg::encodeJpeg(exif_jpeg::quadrants(1600, 1200));
  for (const QString& name : names)
    album.temp.write(u"images/"_qs + name, name.endsWith(u".gif") ? gifBytes : jpeg);

  const auto shownFolders = [&] {
    QStringList folders;
    for (const QString& name : names) {
      const QString page =
          decodeCp932(album.temp.read(u"html/"_qs + GetBaseName(name) + u".html"_qs));
      static const QRegularExpression src(QStringLiteral("<img id=\"photo\" src=\"\\.\\./([^/]+)/"));
      folders << src.match(page).captured(1);
    }
    return folders;
  };

  ASSERT_TRUE(album.generate().complete());
  EXPECT_EQ(brokenAddresses(album.temp.file(u"html"_qs)), QStringList());
  EXPECT_EQ(shownFolders(), QStringList({u"images"_qs, u"images"_qs, u"images"_qs, u"images"_qs}));

  const std::atomic<bool> cancel{false};
  const ThumbnailReport made =
      ThumbnailJob(album.temp.file(u"html"_qs), QString(), names).run({}, cancel, 2);
  EXPECT_EQ(made.screenMade, 3) << made.lines().join(u'\n').toStdString();
  ASSERT_TRUE(album.generate().complete());
  EXPECT_EQ(brokenAddresses(album.temp.file(u"html"_qs)), QStringList());
  EXPECT_EQ(shownFolders(), QStringList({u"screen-1280"_qs, u"screen-1280"_qs,
                                         u"screen-1280"_qs, u"images"_qs}));
}

// Texts show each character as itself; the header and names in text are no addresses.
TEST(AlbumLinks, TextsShowTheCharactersThemselves) {
  Album album(u"links"_qs);
  ASSERT_TRUE(album.generate().complete());
  const QString page = decodeCp932(album.temp.read(u"html/Zürich.html"_qs));
  EXPECT_TRUE(page.contains(u"<title>旅&amp;M&#xFC;ller #1 Z&#xFC;rich.jpg</title>"_qs))
      << page.toStdString();
  EXPECT_TRUE(page.contains(u"<p>comment of Z&#xFC;rich.jpg</p>"_qs)) << page.toStdString();
  const QString wave = decodeCp932(album.temp.read(u"html/波〜浜.html"_qs));
  EXPECT_TRUE(wave.contains(u"alt=\"波&#x301C;浜.jpg\""_qs)) << wave.toStdString();
}

}  // namespace
