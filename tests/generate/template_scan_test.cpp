// Names placed page after page from one template, with what the scanner learnt of the
// template's text replayed, come out exactly as placed over each whole page on its own: designed
// cases where replaying could go wrong, and many random pages.
#include "generate/template_scan.h"

#include <gtest/gtest.h>

#include <thread>

#include "generate/page_names.h"
#include "platform/cp932.h"
#include "support/qt_printers.h"
#include "support/random_pieces.h"

using namespace album;

namespace {

const QString kName = QStringLiteral("NAME");
const QString kComment = QStringLiteral("COMMENT");

std::vector<Replacement> steps(const QString& name, const QString& comment) {
  return {{kComment, verbatimValue(comment)}, {kName, nameValue(name)}};
}

// The page placed as a whole, in code page 932.
QByteArray placedWhole(const CompiledTemplate& templ, const std::vector<Replacement>& steps) {
  return encodeCp932(placeNames(templ.renderText(steps))).bytes;
}

// The page placed with the template's runs, against the same page placed as a whole.
void expectSame(const CompiledTemplate& templ, const std::vector<Replacement>& steps,
                const std::string& trace) {
  EXPECT_EQ(placedPageBytes(templ, steps), placedWhole(templ, steps)) << trace;
}

const QString kLong = QStringLiteral("text long enough that the scanner learns it ");

TEST(TemplateScan, PagesAfterTheFirstComeOutAsPlacedWhole) {
  const struct {
    const char* what;
    QString templ;
    std::vector<std::pair<QString, QString>> pages;  // name, comment
  } cases[] = {
      {"a comment with markup leaves the next run in another place",
       "<p>COMMENT" + kLong + "<a href=\"NAME.html\">NAME</a>" + kLong + "</p>",
       {{"a b", "plain"}, {"a b", "<a title='"}, {"a b", "<!-- "}, {"a#b", "plain"}}},
      {"a run ends in the start of an end tag that a comment completes",
       "<script>" + kLong + "</scrCOMMENT" + kLong + "NAME</script>NAME",
       {{"a b", "x"}, {"a b", "ipt>"}, {"a b", "ipt"}, {"a&b", "ipt "}}},
      {"the longest end tag a step reads ahead for",
       "<noframes>" + kLong + "</noframesCOMMENT" + kLong + "NAME",
       {{"a b", "x"}, {"a b", ">"}, {"a b", "/"}}},
      {"a run ends in the opening of a comment",
       kLong + "<!COMMENT" + kLong + "<a href=NAME>",
       {{"a b", "x"}, {"a b", "--"}, {"a b", "-- x -->"}}},
      {"a script's escape opened by a comment",
       "<script>" + kLong + "<COMMENT" + kLong + "</script><a title=NAME>",
       {{"a b", "x"}, {"a b", "!--"}, {"a b", "!--<script>"}}},
      {"runs shorter than a step reads ahead",
       "<a href=\"NAME\">NAME</a><i>NAME</i>",
       {{"a b", ""}, {"😀", ""}}},
      {"a name and its neighbours in one tag",
       "<img NAME" + kLong + "alt=NAME" + kLong + "src='../images/NAME'>",
       {{"a b", ""}, {"x=y", ""}, {"javascript:x", ""}}},
      {"a template holding the marks itself",
       QStringLiteral("<p title=\"\uFDD0") + kLong + QStringLiteral("NAME\uFDD1\">") + kLong +
           QStringLiteral("\uFDD2") + "0NAME",
       {{"a b", ""}, {"c%d", ""}}},
      {"names that one form would make alike",
       "<a href=\"NAME.html\">" + kLong + "NAME</a>" + kLong + "<i title=NAME>",
       {{"a b", ""}, {"a%20b", ""}, {"a&#32;b", ""}, {"波〜浜", ""}, {"波～浜", ""}, {"a b", ""}}},
      {"a template of Japanese, an emoji and a stray byte",
       "<p title=\"写真😀" + QString(QChar(0xDC81)) + "\">" + kLong + "NAME</p>〜" + kLong +
           "<img alt=NAME>",
       {{"a b", ""}, {"波〜浜", ""}, {"😀", ""}}},
      {"more states than a run keeps",
       "<i>COMMENT" + kLong + "<a href=\"NAME.html\">" + kLong,
       {{"a b", "<a"},
        {"a b", "<b "},
        {"a b", "<c d"},
        {"a b", "<e f='"},
        {"a b", "<g h=\""},
        {"a b", "<!--"},
        {"a b", "<a"},
        {"a b", "<g h=\""}}},
  };
  for (const auto& c : cases) {
    const CompiledTemplate templ(c.templ);
    for (const auto& [name, comment] : c.pages)
      expectSame(templ, steps(name, comment),
                 std::string(c.what) + " / " + name.toStdString() + " / " + comment.toStdString());
  }
}

// A later replacement (the free text searches for what the user typed) may cut a name's mark
// away: the name then runs on into the template's text, or its end stands alone.
TEST(TemplateScan, NamesCutByALaterReplacementComeOutAsPlacedWhole) {
  const QString open(QChar(0xFDD0)), close(QChar(0xFDD1));
  const QString templ = "<a href=\"NAME\">" + kLong + "<img src=OTHER>" + kLong + "</a>NAME";
  const std::vector<Replacement> cases[] = {
      {{kName, nameValue("a b")}, {"OTHER", close}, {"b" + close, "x"}},  // up to another's end
      {{kName, nameValue("a b")}, {"OTHER", "o"}, {"b" + close, "x"}},    // up to the page's end
      {{kName, nameValue("a b")}, {"OTHER", nameValue("c d")}, {open + "c", "z"}},
      {{kName, nameValue("a b")}, {"OTHER", "o"}, {"\">" + kLong.left(4), open}},
  };
  const CompiledTemplate compiled(templ);
  for (const auto& steps : cases)
    expectSame(compiled, steps,
               steps[2].token.toStdString() + " / " + steps[2].value.toStdString());
}

// Pieces of markup, the tokens among them, and names and comments of every kind, so that runs
// end anywhere and are reached in any state.
TEST(TemplateScan, RandomPagesComeOutAsPlacedWhole) {
  const QString parts[] = {"<a href=\"", "\">",         "</a>",        "<img src='../images/",
                           "' alt=\"",   "<p>",         "</p>",        "<script>",
                           "</script>",  "<title>",     "</title>",    "<!-- ",
                           " -->",       "<div title=", " data-x=",    ">",
                           "<style>",    "</style>",    "<textarea>",  "</textarea>",
                           "<img ",      "<noscript>",  "</noscript>", "go(\"",
                           "\");",       "<!--",        "-->",         "</scr",
                           "</tit",      "<",           "!",           "'",
                           "\"",         " ",           "写真",        kLong,
                           "NAME",       "NAME",        "COMMENT"};
  const QString names[] = {"a b",
                           "a#1",
                           "50%",
                           "what?",
                           "Zürich",
                           "a😀",
                           "波〜浜",
                           "港",
                           "x=y",
                           "javascript:x",
                           "\uFDD0\uFDD1",
                           "\uFDD2"
                           "0",
                           "--",
                           "ipt",
                           "le",
                           "a\uFEFFb",
                           "q\"'`",
                           "plain"};
  const QString comments[] = {"",       "text",  "<b>", "</b>", "<a title='", "'",
                              "\"",     "<!-- ", "-->", "ipt>", "<script>",   "</script>",
                              "\uFDD0", "〜",    "!--", "le>"};
  RandomPieces random(20270104);
  for (int round = 0; round < 400; ++round) {
    const QString text = random.text(parts, 1, 30);
    const CompiledTemplate templ(text);
    for (int page = 0; page < 12; ++page) {
      const std::vector<Replacement> pageSteps = steps(random.pick(names), random.pick(comments));
      ASSERT_EQ(placedPageBytes(templ, pageSteps), placedWhole(templ, pageSteps))
          << text.toStdString() << " / " << pageSteps[1].value.toStdString() << " / "
          << pageSteps[0].value.toStdString();
    }
  }
}

// Pages are made on every core: each thread learns the template for itself.
TEST(TemplateScan, ThreadsPlacingPagesOfOneTemplateAgree) {
  const CompiledTemplate templ("<p>COMMENT" + kLong + "<a href=\"NAME.html\">NAME</a>" + kLong);
  const QString names[] = {"a b", "a#b", "Zürich", "😀"};
  const QString comments[] = {"x", "<a title='", "<!--"};
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 300; ++k) {
        const auto s = steps(names[(k + t) % 4], comments[k % 3]);
        if (placedPageBytes(templ, s) != placedWhole(templ, s)) ++wrong[size_t(t)];
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
