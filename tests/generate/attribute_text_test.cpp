/*
 * A table of markup strings is run through attributeText and each result compared with the text
 * that may stand between an attribute's quotes: tags and comments go, blanks collapse, and
 * characters that could end the value become references.
 */
#include "generate/attribute_text.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace album;

namespace {

TEST(AttributeText, SaysTheMarkupsWordsSafelyBetweenQuotes) {
  const struct {
    const char* name;
    QString markup;
    QString expected;
  } cases[] = {
      {"plain words stay", u"夕焼けの海 😀 Zürich"_qs, u"夕焼けの海 😀 Zürich"_qs},
      {"inline tags leave no gap", u"<b>夕焼け</b>の<a href=\"x.html\">海</a>"_qs,
       u"夕焼けの海"_qs},
      {"a line break or a block's edge is a blank", u"一行目<br>二行目<p>三</p>四"_qs,
       u"一行目 二行目 三 四"_qs},
      {"line ends and runs of blanks become one blank", u"  a\r\n\r\n b\t c  "_qs, u"a b c"_qs},
      {"a > inside a quoted attribute value does not end the tag",
       u"<a title=\"1 > 0\" href='y>z'>x</a>y"_qs, u"xy"_qs},
      {"comments are left out", u"a<!-- <b>note</b> -->b<!---->c"_qs, u"abc"_qs},
      {"quotes and brackets become references", u"\"5' < 6\" > 4"_qs,
       u"&quot;5&#39; &lt; 6&quot; &gt; 4"_qs},
      {"a < that opens no tag is text", u"a < b <3"_qs, u"a &lt; b &lt;3"_qs},
      {"references stay, a bare & does not", u"&amp; &#12354; &#x1F600; &copy; & &x y&"_qs,
       u"&amp; &#12354; &#x1F600; &copy; &amp; &amp;x y&amp;"_qs},
      {"a tag that never closes swallows the rest", u"a <img src=x onerror=alert(1)"_qs,
       u"a"_qs},
      {"nothing gives nothing", u""_qs, u""_qs},
  };
  // One loop serves the whole table, so each mismatch prints the case's name. A `<` followed by a
  // blank or a digit stays as &lt;, while `<img` without its `>` takes the rest with it.
  for (const auto& c : cases) EXPECT_EQ(attributeText(c.markup), c.expected) << c.name;
}

}  // namespace
