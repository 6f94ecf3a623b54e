// What a publish sends: the pages and what they link to inside the album folder, in an order
// that never shows a page before its pictures; and the links that lead nowhere.
#include "publish/publish_set.h"

#include <gtest/gtest.h>

#include "generate/generate_fixture.h"
#include "support/fake_prompt.h"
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

// The site around the album (the Return URL, the parts folder, a page from the site's root) is
// named once however many pages link it; a link into the album's own folders that leads
// nowhere is still broken.
TEST(PublishSet, LinksToTheSiteAroundTheAlbumAreListedOnce) {
  TempFolder album;
  album.write(u"images/a.jpg"_qs, "a");
  const QByteArray around =
      "<a href=\"../index.html\">top</a><link href=\"../../parts/style.css\">"
      "<a href=\"/top.html\">site</a><a href=\"../other/\">other</a>";
  album.write(u"html/1.html"_qs, around + "<img src=\"../images/a.jpg\">");
  album.write(u"html/2.html"_qs, around + "<a href=\"../index.html#x\">again</a>");
  album.write(u"html/3.html"_qs,
              "<a href=\"../index.html\">top</a><img src=\"../thumbnails-small/a.jpg.jpg\">"
              "<a href=\"4.html\">gone</a><img src=\"../screen-1280/a.jpg\">");
  const PublishSet set = collectPublishSet(album.file(u"html"_qs));

  struct Row {
    QString address, relative;
    int pages;
  };
  const Row expected[] = {{u"../index.html"_qs, u"index.html"_qs, 3},
                          {u"../../parts/style.css"_qs, u"../parts/style.css"_qs, 2},
                          {u"/top.html"_qs, u"/top.html"_qs, 2},
                          {u"../other/"_qs, u"other"_qs, 2}};
  ASSERT_EQ(set.outsideLinks.size(), qsizetype(std::size(expected)));
  for (qsizetype i = 0; i < set.outsideLinks.size(); ++i) {
    const OutsideLink& link = set.outsideLinks[i];
    EXPECT_EQ(link.address, expected[i].address);
    EXPECT_EQ(link.relative, expected[i].relative);
    EXPECT_EQ(link.pages, expected[i].pages) << link.address.toStdString();
  }
  QStringList broken;
  for (const Status& s : set.brokenLinks) broken << s.reason.section(u' ', 0, 0);
  EXPECT_EQ(broken, (QStringList{u"../thumbnails-small/a.jpg.jpg"_qs, u"4.html"_qs,
                                 u"../screen-1280/a.jpg"_qs}));
}

// With a header, what goes is its list and index pages and what they lead to; the folder's
// other pages (an earlier header's, a picture's no longer listed) are named, and their broken
// links stop nothing.
TEST(PublishSet, OnlyTheHeadersPagesGo) {
  TempFolder album;
  album.write(u"images/a.jpg"_qs, "a");
  album.write(u"html/abc-list.html"_qs, "<a href=\"1.html\">1</a><a href=\"abc-index.html\">i</a>");
  album.write(u"html/abc-index.html"_qs, "<a href=\"1.html\">1</a>");
  album.write(u"html/1.html"_qs, "<img src=\"../images/a.jpg\"><a href=\"abc-list.html\">l</a>");
  album.write(u"html/9.html"_qs, "<img src=\"../images/nine.jpg\">");
  album.write(u"html/abcabc-list.html"_qs, "<a href=\"9.html\">9</a>");
  album.write(u"html/a-list.html"_qs, "<img src=\"../thumbnails/missing.jpg\">");
  album.write(u"html-no_use/old.html"_qs, "old");

  const PublishSet set = collectPublishSet(album.file(u"html"_qs), false, u"abc"_qs);
  EXPECT_TRUE(set.error.isEmpty());
  EXPECT_TRUE(set.brokenLinks.isEmpty()) << set.brokenLinks.first().message().toStdString();
  EXPECT_EQ(relatives(set), (QStringList{u"images/a.jpg"_qs, u"html/1.html"_qs,
                                         u"html/abc-index.html"_qs, u"html/abc-list.html"_qs}));
  EXPECT_EQ(set.otherPages, (QStringList{u"9.html"_qs, u"a-list.html"_qs, u"abcabc-list.html"_qs}));

  // A header that has no pages there yet: nothing is published, and the error says so.
  const PublishSet none = collectPublishSet(album.file(u"html"_qs), false, u"旅"_qs);
  EXPECT_TRUE(none.error.contains(u"旅-list.html"_qs)) << none.error.toStdString();
  EXPECT_TRUE(none.files.isEmpty());
}

// A new album as the shipped template and the default settings make it, its header typed over
// once: the Return URL leads to the site around it, the first header's pages stay behind, and
// nothing is broken.
TEST(PublishSet, ANewAlbumOfTheShippedTemplatePublishesAfterTheHeaderChanged) {
  GenerateFixture f;
  f.temp.copyFiles(QStringLiteral(FERN_SOURCE_DATA_DIR "/tt1-デフォルト"), u"tt"_qs);
  f.settings.ReturnURL = u"../index.html"_qs;
  f.settings.PartsLocation = u"../../parts/"_qs;
  for (const QString& name : {u"a.jpg"_qs, u"b.jpg"_qs, u"c.jpg"_qs}) {
    f.temp.write(u"images/"_qs + name, "picture");
    f.temp.write(u"thumbnails/"_qs + name + u".jpg"_qs, "thumbnail");
    f.temp.write(u"thumbnails-small/"_qs + name + u".jpg"_qs, "small thumbnail");
  }
  f.entries({u"a.jpg"_qs, u"b.jpg"_qs, u"c.jpg"_qs});
  for (const QString& header : {u"abcabc"_qs, u"abc"_qs}) {
    f.fields.header = header;
    FakePrompt prompt;
    ScriptedClock clock({u"10:00:00"_qs, u"10:00:01"_qs});
    ASSERT_TRUE(runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt, clock, nullptr,
                              "t")
                    .complete());
  }
  const PublishSet set = collectPublishSet(f.output(), false, u"abc"_qs);
  EXPECT_TRUE(set.error.isEmpty()) << set.error.toStdString();
  EXPECT_TRUE(set.brokenLinks.isEmpty()) << set.brokenLinks.first().message().toStdString();
  ASSERT_FALSE(set.outsideLinks.isEmpty());
  EXPECT_EQ(set.outsideLinks[0].address, u"../index.html"_qs);
  EXPECT_EQ(set.outsideLinks[0].pages, 5);  // three pictures' pages, the index and the list
  EXPECT_EQ(set.otherPages, (QStringList{u"abcabc-index.html"_qs, u"abcabc-list.html"_qs}));
}

TEST(PublishSet, NoOutputFolderIsAnError) {
  TempFolder album;
  EXPECT_FALSE(collectPublishSet(album.file(u"html"_qs)).error.isEmpty());
}

}  // namespace
