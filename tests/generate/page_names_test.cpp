// Names in pages: an address where the page uses one, text elsewhere, and plain names as they
// always were.
#include "generate/page_names.h"

#include <gtest/gtest.h>

#include "generate/substitution.h"
#include "support/qt_printers.h"

using namespace album;

namespace {

QString place(const char* templ, const char* name) {
  QString text = QString::fromUtf8(templ);
  replaceToken(text, QStringLiteral("NAME"), nameValue(QString::fromUtf8(name)));
  return holdsMarkedNames(text) ? placeNames(text) : text;
}

TEST(PageNames, EachNameTakesTheFormOfItsPlace) {
  const struct {
    const char* templ;
    const char* name;
    const char* page;
  } cases[] = {
      // Plain names, Japanese ones included, go in as they are.
      {R"x(<a href="NAME.html">NAME</a>)x", "IMG_0012",
       R"x(<a href="IMG_0012.html">IMG_0012</a>)x"},
      {R"x(<a href="NAME.html">NAME</a>)x", "港の朝", R"x(<a href="港の朝.html">港の朝</a>)x"},
      // Characters that cut or change an address.
      {R"x(<a href="NAME.html">NAME</a>)x", "a#1 b%2?c",
       R"x(<a href="a%231%20b%252%3Fc.html">a#1 b%2?c</a>)x"},
      {R"x(<img src='../images/NAME' alt="NAME">)x", "it's & \"q\".jpg",
       R"x(<img src='../images/it%27s%20%26%20%22q%22.jpg' alt="it&#39;s &amp; &quot;q&quot;.jpg">)x"},
      {R"x(<a href=NAME.html title=NAME>x</a>)x", "a b",
       R"x(<a href=a%20b.html title=a&#32;b>x</a>)x"},
      // Characters the page cannot carry as themselves.
      {R"x(<img src="../thumbnails/NAME"><p>NAME</p>)x", "Zürich😀.jpg",
       R"x(<img src="../thumbnails/Z%C3%BCrich%F0%9F%98%80.jpg"><p>Z&#xFC;rich&#x1F600;.jpg</p>)x"},
      {R"x(<a href="NAME.html">NAME</a>)x", "波〜浜",
       R"x(<a href="波%E3%80%9C浜.html">波&#x301C;浜</a>)x"},
      {R"x(<a href="NAME.html">NAME</a>)x", "波～浜",
       R"x(<a href="波%EF%BD%9E浜.html">波&#xFF5E;浜</a>)x"},
      // Scripts, styles, and address attributes other than href and src.
      {R"x(<script>go("NAME.html")</script>NAME)x", "a&b",
       R"x(<script>go("a%26b.html")</script>a&amp;b)x"},
      {R"x(<div style="background:url(../images/NAME)" data-x="NAME"></div>)x", "a b",
       R"x(<div style="background:url(../images/a%20b)" data-x="a b"></div>)x"},
      {R"x(<img srcset="../thumbnails/NAME 2x">)x", "a b",
       R"x(<img srcset="../thumbnails/a%20b 2x">)x"},
      // A comment is no address; what follows it is read as before.
      {R"x(<!-- <a href="NAME"> --><a href="NAME">)x", "a b",
       R"x(<!-- <a href="a b"> --><a href="a%20b">)x"},
      // Comments end where a browser ends them, and no name ends one.
      {R"x(<!--><a title=NAME>)x", "a b", R"x(<!--><a title=a&#32;b>)x"},
      {R"x(<!---><a title=NAME>)x", "a b", R"x(<!---><a title=a&#32;b>)x"},
      {R"x(<!-- x --!><a title=NAME>)x", "a b", R"x(<!-- x --!><a title=a&#32;b>)x"},
      {R"x(<!x><? y ></ z><a title=NAME>)x", "a b", R"x(<!x><? y ></ z><a title=a&#32;b>)x"},
      {R"x(<!-- NAME -->)x", "a --!> b", R"x(<!-- a &#45;&#45;!&gt; b -->)x"},
      // Inside a tag outside any value a name adds one harmless attribute name at most.
      {R"x(<img NAME>)x", "a b onerror=alert(1)", R"x(<img a%20b%20onerror%3Dalert%281%29>)x"},
      {R"x(<img alt="x"NAME>)x", "a=b", R"x(<img alt="x"a%3Db>)x"},
      // Scripts end at their own end tag only, and not inside their escapes.
      {R"x(<script>"</scripty>NAME"</script>)x", "a b", R"x(<script>"</scripty>a%20b"</script>)x"},
      {R"x(<script><!--<script></script>NAME</script>-->)x", "a b",
       R"x(<script><!--<script></script>a%20b</script>-->)x"},
      {R"x(<title><a href=NAME></title>)x", "a b", R"x(<title><a href=a b></title>)x"},
      // Nor does a name end a script or a title, or begin a script's escape.
      {R"x(<title></titNAME</title>)x", "le x", R"x(<title></tit&#108;e x</title>)x"},
      {R"x(<script></scrNAME</script>)x", "ipt x", R"x(<script></scr%69pt%20x</script>)x"},
      {R"x(<script><!NAME</script>)x", "--a b", R"x(<script><!%2D%2Da%20b</script>)x"},
      // A scheme would make the link something else: it stays relative.
      {R"x(<a href="NAME.html">NAME</a>)x", "javascript:x", R"x(<a href="./javascript:x.html">javascript:x</a>)x"},
      {R"x(<a href=NAME.html>)x", "Data:t,x", R"x(<a href=./Data:t,x.html>)x"},
      {R"x(<a href="x-NAME">)x", "vbscript:x", R"x(<a href="x-vbscript%3Ax">)x"},
      {R"x(<img src="../images/NAME">)x", "data:x", R"x(<img src="../images/data:x">)x"},
      {R"x(<img srcset="a.jpg 1x, NAME 2x">)x", "data:x", R"x(<img srcset="a.jpg 1x, ./data:x 2x">)x"},
      // The marks themselves are characters like any other in a name.
      {R"x(<p title="NAME">NAME</p>)x", "\uFDD1\" x=\"", R"x(<p title="&#xFDD1;&quot; x=&quot;">&#xFDD1;&quot; x=&quot;</p>)x"},
      {R"x(<a href="NAME">NAME</a>)x", "\uFDD0\uFDD2\uFDD1", R"x(<a href="%EF%B7%90%EF%B7%92%EF%B7%91">&#xFDD0;&#xFDD2;&#xFDD1;</a>)x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(place(c.templ, c.name), QString::fromUtf8(c.page)) << c.templ << " / " << c.name;
}

// Characters that QString's own conversions treat apart, and mixes of today's names in each
// kind of place: the forms they always had, byte for byte.
TEST(PageNames, CharactersOfTheirOwnKeepTheirForms) {
  const QString stray(QChar(0xDC81));  // a byte that is no code page 932, as read
  const QString lone(QChar(0xD800));   // half of a pair, alone
  const struct {
    QString templ;
    QString name;
    QString page;
  } cases[] = {
      // U+FEFF has always been left out of every form (the conversions took it for a
      // byte-order mark).
      {u"<a href=\"NAME.html\">NAME</a>"_qs, u"a\uFEFFb c"_qs, u"<a href=\"ab%20c.html\">ab c</a>"_qs},
      {u"<img NAME>"_qs, u"\uFEFF😀 a"_qs, u"<img %F0%9F%98%80%20a>"_qs},
      {u"<a href=\"NAME.html\">NAME</a>"_qs, stray + u" b"_qs,
       u"<a href=\""_qs + stray + u"%20b.html\">"_qs + stray + u" b</a>"_qs},
      {u"<a href=\"NAME.html\">NAME</a>"_qs, lone + u" b"_qs, u"<a href=\"%3F%20b.html\">&#xD800; b</a>"_qs},
      {u"<img NAME>"_qs, lone + u"ü"_qs, u"<img %3F%C3%BC>"_qs},
      {u"<script>go(\"NAME\")</script><p>NAME</p>"_qs, u"波〜浜 #1 100%?"_qs,
       u"<script>go(\"波%E3%80%9C浜%20%231%20100%25%3F\")</script><p>波&#x301C;浜 #1 100%?</p>"_qs},
      // Names that one form would make alike stay apart in it.
      {u"<a href=\"NAME.html\">NAME</a>"_qs, u"a%20b"_qs, u"<a href=\"a%2520b.html\">a%20b</a>"_qs},
      {u"<a title=NAME>NAME</a>"_qs, u"a&#32;b"_qs, u"<a title=a&amp;#32;b>a&amp;#32;b</a>"_qs},
      {u"<a href=\"NAME\" title=NAME>"_qs, u"\uFDD2" "0\uFDD0 x"_qs,
       u"<a href=\"%EF%B7%920%EF%B7%90%20x\" title=&#xFDD2;0&#xFDD0;&#32;x>"_qs},
  };
  for (const auto& c : cases) {
    QString text = c.templ;
    replaceToken(text, QStringLiteral("NAME"), nameValue(c.name));
    EXPECT_EQ(placeNames(text), c.page) << c.templ.toStdString() << " / " << c.name.toStdString();
  }
}

TEST(PageNames, PlainNamesAreNotMarked) {
  for (const char* name : {"IMG_0012.jpg", "港の朝.jpg", "a-b_c(1)+[2].jpg", "dummy---dummy"})
    EXPECT_EQ(nameValue(QString::fromUtf8(name)), QString::fromUtf8(name)) << name;
}

// A name put into another by a later replacement is placed with it, and no mark is left over.
TEST(PageNames, NamesInsideNamesLeaveNoMarks) {
  QString text = QStringLiteral("<a href=\"X.html\">X</a>");
  replaceToken(text, QStringLiteral("X"), nameValue(QStringLiteral("a b HD")));
  replaceToken(text, QStringLiteral("HD"), nameValue(QStringLiteral("c#d")));
  EXPECT_EQ(placeNames(text), QStringLiteral("<a href=\"a%20b%20c%23d.html\">a b c#d</a>"));
}

}  // namespace
