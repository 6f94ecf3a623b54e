// A written album whose picture names and header hold characters that mean something in an
// address or that code page 932 cannot carry: every address the pages hold leads to a file on
// disk, with the shipped template and with one that puts names into every kind of place.
#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "written_album.h"

using namespace album;
using namespace written_album;

namespace {

TEST(AlbumLinks, EveryAddressLeadsToAFile) {
  for (const QString templateName : {u"links"_qs, u"tt1-デフォルト"_qs}) {
    SCOPED_TRACE(templateName.toStdString());
    Album album(templateName);
    const RunReport report = album.generate();
    ASSERT_TRUE(report.complete()) << failureMessage(report).toStdString();
    EXPECT_EQ(report.imagePages, kNames.size());
    // Every picture has its cell on the list page.
    const QString listPage = decodeCp932(album.temp.read(u"html/旅&Müller #1-list.html"_qs));
    EXPECT_EQ(listPage.count(u"../thumbnails/"_qs),
              kNames.size() * (templateName == u"links" ? 2 : 1));
    EXPECT_EQ(brokenAddresses(album.temp.file(u"html"_qs)), QStringList());
  }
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
