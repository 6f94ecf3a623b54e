// The scanner that moves over quiet stretches at once stands, wherever it stops, where stepping
// character by character stands; one that takes another's state stands where that one does.
#include "generate/markup_scanner.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/random_pieces.h"

using namespace album;

namespace {

// A scanner moved by step alone to limit or beyond.
void stepTo(MarkupScanner& scanner, QStringView text, qsizetype& i, qsizetype limit) {
  while (i < limit) scanner.step(text, i);
}

TEST(MarkupScanner, AdvanceStandsWhereSteppingStands) {
  const QString parts[] = {"<a href=\"",
                           "x y",
                           "\">",
                           "</a>",
                           "<IMG SRC='",
                           "'",
                           "<p>",
                           "</P>",
                           "<script>",
                           "</script>",
                           "<title>",
                           "</title>",
                           "<!-- ",
                           " -->",
                           "<div Title=",
                           " data-x=",
                           ">",
                           "<style>",
                           "</style>",
                           "<textarea>",
                           "</textarea>",
                           "<img ",
                           "<noframes>",
                           "</noframes>",
                           "<!--",
                           "-->",
                           "<script><!--",
                           "<script>",
                           "</scr",
                           "<!x>",
                           "<?y>",
                           "</ z>",
                           "<",
                           "!",
                           "-",
                           "\"",
                           " ",
                           "\t",
                           "/",
                           "=",
                           "写真",
                           "Ü",
                           "😀",
                           "plaintext",
                           "<plaintext>",
                           "text and more text",
                           "javascript:",
                           "data:"};
  RandomPieces random(20270104);
  for (int round = 0; round < 3000; ++round) {
    const QString text = random.text(parts, 1, 24);
    // With a shape too, which the quiet stretches feed as well (its scanners differ in where
    // they note it, so those are compared by the shapes they note).
    QStringList shapeStepped, shapeAdvanced;
    const bool shaped = round % 2 == 0;
    MarkupScanner stepped(shaped ? &shapeStepped : nullptr);
    MarkupScanner advanced(shaped ? &shapeAdvanced : nullptr);
    MarkupScanner taken;  // follows stepped by take, sharing its strings from one stop to the next
    qsizetype i = 0, j = 0;
    while (j < text.size()) {
      const qsizetype limit = std::min(text.size(), j + random.between<qsizetype>(1, 40));
      advanced.advance(text, j, limit);
      stepTo(stepped, text, i, limit);
      ASSERT_EQ(j, i) << text.toStdString() << " up to " << limit;
      if (!shaped) {
        ASSERT_TRUE(advanced == stepped) << text.toStdString() << " up to " << limit;
      }
      ASSERT_EQ(advanced.place(), stepped.place()) << text.toStdString() << " up to " << limit;
      ASSERT_EQ(advanced.previous(), stepped.previous())
          << text.toStdString() << " up to " << limit;
      taken.take(stepped);
      ASSERT_TRUE(taken == stepped) << text.toStdString() << " up to " << limit;
    }
    EXPECT_EQ(shapeAdvanced, shapeStepped) << text.toStdString();
  }
}

// pass is the same as advancing over the inserted text.
TEST(MarkupScanner, PassedTextMovesTheScannerAsThePageWould) {
  const struct {
    const char* before;
    const char* inserted;
  } cases[] = {{"<a href=\"", "x y\" title=\"z"},
               {"<p>", "<b>bold</b> "},
               {"<script>", "x</script>"},
               {"<TITLE>", "a</title><i"},
               {"<!-- ", "a -- b -->"}};
  for (const auto& c : cases) {
    const QString before = QString::fromUtf8(c.before), inserted = QString::fromUtf8(c.inserted);
    MarkupScanner passed, stepped;
    qsizetype i = 0;
    stepTo(passed, before, i, before.size());
    passed.pass(inserted);
    const QString whole = before + inserted;
    qsizetype k = 0;
    stepTo(stepped, whole, k, whole.size());
    EXPECT_TRUE(passed == stepped) << c.before << c.inserted;
    EXPECT_EQ(passed.place(), stepped.place()) << c.before << c.inserted;
  }
}

}  // namespace
