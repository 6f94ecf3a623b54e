// The prepared template gives exactly what the plain steps give: designed cases for each way a
// value meets a token, and a large set of random ones built from pieces of tokens.
#include "generate/compiled_template.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "support/qt_printers.h"
#include "support/random_pieces.h"

using namespace album;

namespace {

// The reference result: applySteps changes its argument in place, so the text is taken by value
// and the caller's template stays as it was for the compiled rendering.
QString plain(QString text, const std::vector<Replacement>& steps) {
  applySteps(text, steps);
  return text;
}

TEST(CompiledTemplate, DesignedCasesMatchThePlainSteps) {
  struct {
    const char* name;
    QString templ;
    std::vector<Replacement> steps;
    QString expected;
  } cases[] = {
      {"an empty value joins two halves of a later token",
       "PARTSCOMMENTCOMMENTPARTS",
       {{"COMMENTCOMMENT", ""}, {"PARTSPARTS", "p/"}},
       "p/"},
      {"a value holding a later token gets it", "C", {{"C", "HDHDHD"}, {"HDHDHD", "h"}}, "h"},
      {"a value holding an earlier token keeps it", "CH", {{"H", "x"}, {"C", "H"}}, "Hx"},
      {"a value is not rescanned by its own step", "T", {{"T", "TT"}}, "TT"},
      {"a value and the template form a later token",
       "PPP.PPP",
       {{".", "PPP"}, {"PPPPPP", "6"}},
       "6PPP"},
      {"overlapping occurrences, leftmost first", "PPPPPPP", {{"PPPPPP", "x"}}, "xP"},
      {"a token across three pieces",
       "aXb",
       {{"X", ""}, {"a", "PP"}, {"b", "PP"}, {"PPPP", "!"}},
       "!"},
      {"token at both ends", "HDHDHDxHDHDHD", {{"HDHDHD", "h"}}, "hxh"},
      {"empty template", "", {{"A", "B"}}, ""},
      {"empty token does nothing", "abc", {{"", "x"}}, "abc"},
      {"Japanese around the tokens",
       "写真IIIIII「COMMENT」",
       {{"IIIIII", "海.jpg"}, {"COMMENT", "〜"}},
       "写真海.jpg「〜」"},
      {"free text of Japanese", "アルバムアルバム", {{"アルバム", "集"}}, "集集"},
  };
  for (const auto& c : cases) {
    const CompiledTemplate compiled(c.templ);
    EXPECT_EQ(plain(c.templ, c.steps), c.expected) << c.name << " (the plain steps)";
    EXPECT_EQ(compiled.renderText(c.steps), c.expected) << c.name;
    EXPECT_EQ(compiled.renderBytes(c.steps), encodeCp932(c.expected).bytes) << c.name;
  }
}

TEST(CompiledTemplate, RandomCasesMatchThePlainStepsTextAndBytes) {
  // Pieces of tokens, so that occurrences form across pieces and values; Japanese, a stray
  // byte's escape and an emoji for the bytes.
  const QString parts[] = {
      "P",      "PP", "PPP", "PPPPPP", "HD", "HDHD", "HDHDHD",       "I",
      "IIIIII", "A",  "AB",  "<",      ".",  "写真", "\xef\xbd\x9e", QString(QChar(0xDC81)),
      "😀",      "x"};
  const QString tokens[] = {"PPPPPP", "HDHDHD", "IIIIII", "PP", "AB", "A", "写真", "PPP", "P."};
  const QString values[] = {"",
                            "P",
                            "PPP",
                            "PPPPPP",
                            "HD",
                            "HDHD",
                            "IIIIII",
                            "A",
                            "B",
                            "あ",
                            "😀",
                            "x.jpg",
                            QString(QChar(0xDC81)) + "A"};
  RandomPieces random(20240611);
  for (int round = 0; round < 20000; ++round) {
    const QString templ = random.text(parts, 0, 14);
    std::vector<Replacement> steps;
    const int count = random.between(1, 7);
    for (int i = 0; i < count; ++i) steps.push_back({random.pick(tokens), random.pick(values)});

    const CompiledTemplate compiled(templ);
    const QString expected = plain(templ, steps);
    QString trace = "template \"" + templ + "\" steps";
    for (const Replacement& s : steps) trace += " [" + s.token + "→" + s.value + "]";
    ASSERT_EQ(compiled.renderText(steps), expected) << trace.toStdString();
    // The runs it tells of are the template's own text where they stand in the page, in order.
    std::vector<TemplateRun> runs;
    const QString page = compiled.renderText(steps, &runs);
    qsizetype behind = 0;
    for (const TemplateRun& run : runs) {
      ASSERT_GE(run.at, behind) << trace.toStdString();
      ASSERT_EQ(page.mid(run.at, run.length), templ.mid(run.from, run.length))
          << trace.toStdString();
      behind = run.at + run.length;
    }
    ASSERT_EQ(compiled.renderBytes(steps), encodeCp932(expected).bytes) << trace.toStdString();
    // A prepared template serves page after page: a second page with other values as well.
    for (Replacement& s : steps) s.value = random.pick(values);
    ASSERT_EQ(compiled.renderText(steps), plain(templ, steps)) << trace.toStdString();
  }
}

}  // namespace
