// The substitution rule and the page-wide tokens: order, conditions, and what a value that
// holds a token becomes.
#include "generate/substitution.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

// The text before and after one call of replaceToken; name is printed when they differ.
struct ReplaceCase {
  const char* name;
  QString text, token, value, expected;
};

TEST(ReplaceToken, ScansOnceLeftToRightWithoutOverlap) {
  // Matches are taken from the left and the search goes on behind each one: in "AAAAA" the token
  // "AA" is found at 0 and 2, and the last A stands alone, giving "bbA". Going on behind the
  // inserted value is also what lets "T" become "TT" and end there.
  const ReplaceCase cases[] = {
      {"every occurrence", "aXXbXXc", "XX", "-", "a-b-c"},
      {"no overlap: AAAA holds two AA", "AAAAA", "AA", "b", "bbA"},
      {"inserted text is not rescanned", "T", "T", "TT", "TT"},
      {"value that forms a token with its neighbour stays", "XT", "XT", "X", "X"},
      {"case-sensitive", "bgcbgc BGCBGC", "BGCBGC", "#fff", "bgcbgc #fff"},
      {"empty value removes", "aHDHDHDb", "HDHDHD", "", "ab"},
      {"empty token replaces nothing", "abc", "", "x", "abc"},
      {"values go in verbatim", "<p>T</p>", "T", "<b>&amp;\"</b>", "<p><b>&amp;\"</b></p>"},
  };
  for (const ReplaceCase& c : cases) {
    // replaceToken changes its argument in place, so it works on a copy of the constant case.
    QString text = c.text;
    replaceToken(text, c.token, c.value);
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

// No value here is empty, so each step has something to put in; a case then clears or changes just
// the values it is about, and its result shows that step's condition.
PageValues sampleValues() {
  PageValues v;
  v.header = "trip";
  v.backgroundColour = "#101010";
  v.textColour = "#202020";
  v.freeSearch = "Sample";
  v.freeReplacement = "Free";
  v.partsLocation = "../../parts/";
  v.returnUrl = "../index.html";
  return v;
}

struct WideCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can have no captures.
  void (*change)(PageValues&);
  QString text;
  QString comment;  // null: the index and list pages, which have no comment token
  QString expected;
};

// The order is free text, background, text colour, header, comment, parts, return address. A value
// is searched by the steps after its own: a text colour of "HDHDHD" ends as "trip", while a header
// of "TCTCTC" stays, its step being past. ALTALT comes after them, so RETURNRETURN within the alt
// text is kept though the same word in the comment is filled. Empty colours skip their step; an
// empty header, parts location or return address removes its token.
TEST(PageWideTokens, FixedOrderAndConditions) {
  const QString all = "Sample|BGCBGC|TCTCTC|HDHDHD|COMMENTCOMMENT|PARTSPARTS|RETURNRETURN";
  const WideCase cases[] = {
      {"all run; no comment token outside the image page", [](PageValues&) {}, all, QString(),
       "Free|#101010|#202020|trip|COMMENTCOMMENT|../../parts/|../index.html"},
      {"the image page fills the comment", [](PageValues&) {}, all, "c",
       "Free|#101010|#202020|trip|c|../../parts/|../index.html"},
      {"empty search text skips the free replacement",
       [](PageValues& v) { v.freeSearch.clear(); }, all, QString(),
       "Sample|#101010|#202020|trip|COMMENTCOMMENT|../../parts/|../index.html"},
      {"empty background colour leaves BGCBGC", [](PageValues& v) { v.backgroundColour.clear(); },
       all, QString(), "Free|BGCBGC|#202020|trip|COMMENTCOMMENT|../../parts/|../index.html"},
      {"empty text colour leaves TCTCTC", [](PageValues& v) { v.textColour.clear(); }, all,
       QString(), "Free|#101010|TCTCTC|trip|COMMENTCOMMENT|../../parts/|../index.html"},
      {"empty header, parts and return remove their tokens",
       [](PageValues& v) { v.header.clear(), v.partsLocation.clear(), v.returnUrl.clear(); },
       all, QString(), "Free|#101010|#202020||COMMENTCOMMENT||"},
      {"empty free replacement deletes every occurrence",
       [](PageValues& v) { v.freeReplacement.clear(); }, "Sample-Sample", QString(), "-"},
      {"free text replaced into a later token gets that token filled",
       [](PageValues& v) { v.freeReplacement = "HDHDHD"; }, "Sample", QString(), "trip"},
      {"a comment holding later tokens gets them, earlier ones stay",
       [](PageValues&) {}, "COMMENTCOMMENT", "PARTSPARTS RETURNRETURN HDHDHD BGCBGC", 
       "../../parts/ ../index.html HDHDHD BGCBGC"},
      {"a header holding an earlier token keeps it", [](PageValues& v) { v.header = "TCTCTC"; },
       "HDHDHD", QString(), "TCTCTC"},
      {"a colour holding the header token gets it", [](PageValues& v) { v.textColour = "HDHDHD"; },
       "TCTCTC", QString(), "trip"},
      {"the free search text is matched case-sensitively", [](PageValues&) {}, "sample SAMPLE",
       QString(), "sample SAMPLE"},
      {"the comment's words as an attribute, searched by no later step",
       [](PageValues&) {}, "<img alt=\"ALTALT\">COMMENTCOMMENT",
       "<b>\"海\"</b> RETURNRETURN", "<img alt=\"&quot;海&quot; RETURNRETURN\"><b>\"海\"</b> ../index.html"},
      {"no alt text outside the image page", [](PageValues&) {}, "ALTALT", QString(), "ALTALT"},
  };
  for (const WideCase& c : cases) {
    // Built anew for each case, so that a value cleared by one does not stay cleared for the next.
    PageValues v = sampleValues();
    c.change(v);
    QString text = c.text;
    // A null pointer means a page without a comment, which leaves COMMENTCOMMENT and ALTALT
    // standing. The test is isNull and not isEmpty, because an empty comment would still be a
    // comment.
    applyPageWideTokens(text, v, c.comment.isNull() ? nullptr : &c.comment);
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

}  // namespace
