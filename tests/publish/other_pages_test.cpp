// The output folder's pages that a publish leaves out: named, and set aside beside the output
// folder only when the user says so, never over a page already set aside.
#include "publish/other_pages.h"

#include <gtest/gtest.h>

#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

// Each test builds an album in a temporary folder, lets collectPublishSet sort its html pages for
// the header abc, and hands the set to offerToSetAsideOtherPages with a prompt whose answer is
// fixed beforehand. The checks then compare the lines returned with the files on disk, so a
// message that claims a move is held against what really moved.
TEST(OtherPages, SetAsideOnlyOnYes) {
  struct Case {
    const char* name;
    bool dryRun;
    bool answer;
    bool asked;
    bool moved;
    QString says;
  } cases[] = {
      {"dry run", true, true, false, false, u"送らないページ 2 個: a-list.html、old.html"_qs},
      {"no", false, false, true, false, u"送らないページ 2 個は出力フォルダに残しています"_qs},
      {"yes", false, true, true, true, u"ページ 2 個を「html-no_use」フォルダに移しました"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder album;
    album.write(u"html/abc-list.html"_qs, "<a href=\"1.html\">1</a>");
    album.write(u"html/1.html"_qs, "one");
    album.write(u"html/a-list.html"_qs, "stale");
    album.write(u"html/old.html"_qs, "<img src=\"../images/gone.jpg\">");
    // abc-list.html leads to 1.html, so those two go; a-list.html and old.html are reached from
    // neither and make up the 2 in the messages.
    const PublishSet set = collectPublishSet(album.file(u"html"_qs), false, u"abc"_qs);
    FakePrompt prompt{c.answer};
    const QStringList lines = offerToSetAsideOtherPages(set, prompt, c.dryRun);
    // The dry run's prompt would answer yes, so a question asked there by mistake shows here. It
    // is an ASSERT because questions[0] below needs an element.
    ASSERT_EQ(prompt.questions.size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_TRUE(prompt.questions[0].contains(u"a-list.html\rold.html"_qs))
          << prompt.questions[0].toStdString();
      EXPECT_TRUE(prompt.questions[0].contains(u"Header「abc」"_qs));
    }
    EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.join(u'\n').contains(c.says)) << lines.join(u'\n').toStdString();
    EXPECT_EQ(album.names(u"html"_qs).size(), c.moved ? 2 : 4);
    EXPECT_EQ(album.read(u"html-no_use/a-list.html"_qs), c.moved ? "stale" : "");
  }
}

TEST(OtherPages, APageAlreadySetAsideIsNeverReplaced) {
  TempFolder album;
  album.write(u"html/abc-list.html"_qs, "list");
  album.write(u"html/a-list.html"_qs, "new stale");
  album.write(u"html/b-list.html"_qs, "stale");
  album.write(u"html-no_use/a-list.html"_qs, "set aside before");
  const PublishSet set = collectPublishSet(album.file(u"html"_qs), false, u"abc"_qs);
  FakePrompt prompt{true};
  const QStringList lines = offerToSetAsideOtherPages(set, prompt, false);
  // One name in the way must not stop the rest: both copies of a-list.html keep their own bytes,
  // while b-list.html still moves.
  EXPECT_EQ(album.read(u"html-no_use/a-list.html"_qs), "set aside before");
  EXPECT_EQ(album.read(u"html/a-list.html"_qs), "new stale");
  EXPECT_EQ(album.read(u"html-no_use/b-list.html"_qs), "stale");
  ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines[0].contains(u"ページ 1 個を"_qs)) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(u"移せませんでした: "_qs) && lines[1].contains(u"a-list.html"_qs))
      << lines[1].toStdString();
}

}  // namespace
