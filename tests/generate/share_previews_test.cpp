// Share previews: the public address as the user types it, and the og: and twitter: tags the
// image and index pages carry with it (and only with it), their addresses absolute and encoded.
#include "generate/share_previews.h"

#include <gtest/gtest.h>

#include "generate/generation_run.h"
#include "generate_fixture.h"
#include "support/fake_prompt.h"

using namespace album;

TEST(SharePreviews, PublicAddressAsTyped) {
  const struct {
    const char* typed;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"https://example.jp/album", "https://example.jp/album/"},
      {" https://Example.JP/アルバム/ ", "https://example.jp/%E3%82%A2%E3%83%AB%E3%83%90%E3%83%A0/"},
      {"https://例え.jp/a b/", "https://xn--r8jz45g.jp/a%20b/"},
      {"http://example.jp", "http://example.jp/"},
      {"https://example.jp/a%20b/", "https://example.jp/a%20b/"},
      {"https://example.jp/100%/", "https://example.jp/100%25/"},
      {"https://example.jp/x/../album/", "https://example.jp/album/"},
      {"", ""},
      {"ftp://example.jp/album/", nullptr},
      {"example.jp/album/", nullptr},
      {"/album/", nullptr},
      {"https://example.jp/album/?a=1", nullptr},
      {"https://example.jp/album/#top", nullptr},
      {"https://me:secret@example.jp/album/", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QString error;
    const std::optional<QString> address = publicAlbumAddress(QString::fromUtf8(c.typed), &error);
    if (!c.expected) {
      EXPECT_FALSE(address) << address->toStdString();
      EXPECT_TRUE(error.startsWith(u"公開アドレス")) << error.toStdString();
    } else {
      ASSERT_TRUE(address) << error.toStdString();
      EXPECT_EQ(*address, QString::fromUtf8(c.expected));
    }
  }
}

// Both pages of a run, with the address and without; a name in another script with a blank, "#"
// and "%" stays one path segment in every address, and the comment reaches the description as
// the plain text of an attribute.
TEST(SharePreviews, PagesCarryTagsOnlyWithAnAddress) {
  const QString withAddress[] = {
      // the image page of the first picture
      "<meta property=\"og:title\" content=\"hd 写真 1/3\">\r\n"
      "<meta property=\"og:description\" content=\"夏 &quot;海&quot;\">\r\n"
      "<meta property=\"og:image\" content=\"https://example.jp/%E6%97%85/screen-1280/"
      "%E6%97%85%20%F0%9F%98%80%23%25.jpg\">\r\n"
      "<meta property=\"og:url\" content=\"https://example.jp/%E6%97%85/html/"
      "%E6%97%85%20%F0%9F%98%80%23%25.html\">\r\n"
      "<meta name=\"twitter:card\" content=\"summary_large_image\">",
      // a picture without a comment: no description; a GIF shows its original
      "<meta property=\"og:title\" content=\"hd 写真 2/3\">\r\n"
      "<meta property=\"og:image\" content=\"https://example.jp/%E6%97%85/images/a.gif\">\r\n"
      "<meta property=\"og:url\" content=\"https://example.jp/%E6%97%85/html/a.html\">\r\n"
      "<meta name=\"twitter:card\" content=\"summary_large_image\">",
      // the index page: its cover
      "<meta property=\"og:title\" content=\"hd\">\r\n"
      "<meta property=\"og:description\" content=\"写真 3 枚\">\r\n"
      "<meta property=\"og:image\" content=\"https://example.jp/%E6%97%85/screen-1280/"
      "%E6%97%85%20%F0%9F%98%80%23%25.jpg\">\r\n"
      "<meta property=\"og:url\" content=\"https://example.jp/%E6%97%85/html/hd-index.html\">\r\n"
      "<meta name=\"twitter:card\" content=\"summary_large_image\">",
  };
  for (const bool known : {true, false}) {
    SCOPED_TRACE(known);
    GenerateFixture f;
    f.templ("temp-image.html", "SHARESHARE");
    f.templ("temp-index.html", "SHARESHARE");
    f.listPieces("", "", "", "", "", "");
    f.entries({"旅 😀#%.jpg/<b>夏</b> \"海\"", "a.gif", "c.jpg", ImageList::kDummy});
    FakePrompt prompt{true};
    ScriptedClock clock({"10:00:00", "10:00:01"});
    const RunReport report =
        runGeneration(f.appFolder(), f.settings, f.fields, f.list, prompt, clock, nullptr, "t", {},
                      known ? *publicAlbumAddress("https://example.jp/旅") : QString());
    ASSERT_TRUE(report.complete()) << failureMessage(report).toStdString();
    EXPECT_EQ(f.page("旅 😀#%.html"), known ? withAddress[0] : QString());
    EXPECT_EQ(f.page("a.html"), known ? withAddress[1] : QString());
    EXPECT_EQ(f.page("hd-index.html"), known ? withAddress[2] : QString());
  }
}
