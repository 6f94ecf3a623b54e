// Pictures and a header named by an attacker: whatever a name holds, the pages have the shape
// they have with plain names (no element, attribute, comment or scheme address more or less),
// and every link still leads to its file.
#include <gtest/gtest.h>

#include "generate/markup_scanner.h"
#include "platform/path_names.h"
#include "support/qt_printers.h"
#include "written_album.h"

using namespace album;
using namespace written_album;

namespace {

const QStringList kHostile = {
    u"x\uFDD1\" onerror=\"alert(7)\" y=\".jpg"_qs,   // the closing mark
    u"\uFDD0open.jpg"_qs,                            // an opening mark that never closes
    u"\uFDD2\uFDD1\uFDD0\uFDD1.jpg"_qs,              // the escape and both marks
    u"nonchar\uFFFE\uFFFF.jpg"_qs,
    u"javascript:alert(1).jpg"_qs,
    u"JaVaScRiPt:alert(2).jpg"_qs,
    u"data:text,x.jpg"_qs,
    u"vbscript:x.jpg"_qs,
    u"a b onerror=alert(1) src=x.jpg"_qs,            // blanks and "=" after a name
    u"<img src=x onerror=alert(1)>.jpg"_qs,
    u"q\"'`.jpg"_qs,
    u"--><!--->--!>.jpg"_qs,
    u"x=y.jpg"_qs,
};
const QString kHostileHeader = u"javascript:h\uFDD1\" onmouseover=\"x <b>"_qs;

QStringList plainNames(qsizetype count) {
  QStringList names;
  // Marked for their "%", so that inside a tag they take the form the others take.
  for (qsizetype i = 0; i < count; ++i) names << u"n%"_qs + QString::number(i) + u".jpg"_qs;
  return names;
}

// The comments are the user's own markup; here they say nothing.
void plainComments(Album& album) {
  QStringList entries;
  for (const QString& name : album.names) entries << name + u"/c"_qs;
  album.list.assign(entries);
  ReForm(album.list, album.settings.ThumbnailCount);
}

QStringList shapeOf(const Album& album, const QString& page) {
  return markupShape(decodeCp932(album.temp.read(u"html/"_qs + page)));
}

TEST(HostileNames, PagesKeepTheShapeOfPlainNames) {
  for (const QString& templateName : {u"links"_qs, u"tt1-デフォルト"_qs}) {
    SCOPED_TRACE(templateName.toStdString());
    Album hostile(templateName, kHostile);
    hostile.fields.header = kHostileHeader;
    plainComments(hostile);
    Album plain(templateName, plainNames(kHostile.size()));
    plain.fields.header = u"hd"_qs;
    plainComments(plain);
    ASSERT_TRUE(hostile.generate().complete());
    ASSERT_TRUE(plain.generate().complete());

    for (const QString& kind : {u"-index.html"_qs, u"-list.html"_qs})
      EXPECT_EQ(shapeOf(hostile, kHostileHeader + kind), shapeOf(plain, u"hd"_qs + kind)) << kind.toStdString();
    for (qsizetype i = 0; i < kHostile.size(); ++i)
      EXPECT_EQ(shapeOf(hostile, GetBaseName(kHostile[i]) + u".html"_qs),
                shapeOf(plain, GetBaseName(plain.names[i]) + u".html"_qs))
          << kHostile[i].toStdString();

    EXPECT_EQ(brokenAddresses(hostile.temp.file(u"html"_qs)), QStringList());
    // Read without this program's scanner: no address a browser would run or show as data.
    static const QRegularExpression scheme(QStringLiteral("^\\s*(javascript|vbscript|data:text)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QDirIterator pages(hostile.temp.file(u"html"_qs), {u"*.html"_qs}, QDir::Files);
    while (pages.hasNext()) {
      const QString page = pages.next();
      QFile file(page);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
      for (const QString& address : addressesOf(decodeCp932(file.readAll())))
        EXPECT_FALSE(scheme.match(address).hasMatch()) << page.toStdString() << ": " << address.toStdString();
    }
  }
}

// The link to the page of a name that reads like a scheme stays relative, and its own bytes
// are the name's, so it still names the page's file.
TEST(HostileNames, SchemeNamesStayRelative) {
  Album album(u"links"_qs, kHostile);
  ASSERT_TRUE(album.generate().complete());
  const QString list = decodeCp932(album.temp.read(u"html/旅&Müller #1-list.html"_qs));
  EXPECT_TRUE(list.contains(u"href=./javascript:alert(1).html>"_qs)) << list.toStdString();
  EXPECT_TRUE(list.contains(u"href=./JaVaScRiPt:alert(2).html>"_qs)) << list.toStdString();
  EXPECT_TRUE(list.contains(u"href=\"../images/data:text,x.jpg\""_qs)) << list.toStdString();
}

}  // namespace
