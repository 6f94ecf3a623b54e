// What a publish sends: the pages and what they link to inside the album folder, in an order
// that never shows a page before its pictures; and the links that lead nowhere.
#include "publish/publish_set.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

QStringList relatives(const PublishSet& set) {
  QStringList out;
  for (const PublishFile& f : set.files) out << f.relative;
  return out;
}

TEST(PublishSet, PagesAndWhatTheyLinkToInSendingOrder) {
  TempFolder album;
  album.write(u"images/旅 #1.jpg"_qs, "a");
  album.write(u"images/50%.jpg"_qs, "b");
  album.write(u"images/unused.jpg"_qs, "c");
  album.write(u"thumbnails/旅 #1.jpg.jpg"_qs, "d");
  album.write(u"images-no_use/old.jpg"_qs, "e");
  album.write(u"title.html"_qs, "<a href=\"html/album-index.html\">top</a>");
  album.write(u"html/album.frn"_qs, "project");
  album.write(u"html/1.html"_qs,
              "<img src=\"../images/%E6%97%85%20%231.jpg\"><a href='2.html#top'>next</a>"
              "<a href=\"https://example.jp/\">site</a><a href=\"#x\">here</a>"
              "<a href=\"../../outside.html\">home</a>");
  album.write(u"html/2.html"_qs, "<img src=\"../images/50%25.jpg?v=1\">");
  album.write(u"html/album-index.html"_qs, "<a href=\"1.html\">1</a><a href=\"../title.html\">t</a>");
  album.write(u"html/album-list.html"_qs,
              "<img src=\"../thumbnails/%E6%97%85%20%231.jpg.jpg\"><a href=\"album-index.html\">i</a>");

  const PublishSet set = collectPublishSet(album.file(u"html"_qs));
  EXPECT_TRUE(set.error.isEmpty());
  EXPECT_TRUE(set.brokenLinks.isEmpty());
  EXPECT_EQ(relatives(set),
            (QStringList{u"images/50%.jpg"_qs, u"images/旅 #1.jpg"_qs,
                         u"thumbnails/旅 #1.jpg.jpg"_qs, u"html/1.html"_qs, u"html/2.html"_qs,
                         u"title.html"_qs, u"html/album-index.html"_qs,
                         u"html/album-list.html"_qs}));

  const PublishSet whole = collectPublishSet(album.file(u"html"_qs), true);
  EXPECT_TRUE(relatives(whole).contains(u"images/unused.jpg"_qs));
  EXPECT_FALSE(relatives(whole).contains(u"images-no_use/old.jpg"_qs));
}

TEST(PublishSet, LinksThatLeadNowhereAreListed) {
  TempFolder album;
  album.write(u"images-no_use/old.jpg"_qs, "e");
  album.write(u"html/album.frn"_qs, "project");
  album.write(u"html/1.html"_qs,
              "<img src=\"../images/missing.jpg\"><img src=\"../images-no_use/old.jpg\">"
              "<a href=\"album.frn\">p</a><img srcset=\"../images/a.jpg 1x, ../images/b.jpg 2x\">");
  const PublishSet set = collectPublishSet(album.file(u"html"_qs));
  QStringList broken;
  for (const Status& s : set.brokenLinks) broken << s.reason.section(u' ', 0, 0);
  EXPECT_EQ(broken, (QStringList{u"../images/missing.jpg"_qs, u"../images-no_use/old.jpg"_qs,
                                 u"album.frn"_qs, u"../images/a.jpg"_qs, u"../images/b.jpg"_qs}));
  EXPECT_EQ(relatives(set), QStringList{u"html/1.html"_qs});
}

TEST(PublishSet, NoOutputFolderIsAnError) {
  TempFolder album;
  EXPECT_FALSE(collectPublishSet(album.file(u"html"_qs)).error.isEmpty());
}

}  // namespace
