// A written album whose picture names and header hold characters that mean something in an
// address or that code page 932 cannot carry: every address the pages hold leads to a file on
// disk, with the shipped template and with one that puts names into every kind of place.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

#include "generate/generation_run.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "support/fake_prompt.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace album;

namespace {

const QStringList kNames = {u"plain.jpg"_qs,   u"space name.jpg"_qs, u"a#b.jpg"_qs,
                            u"50%.jpg"_qs,     u"what?.jpg"_qs,      u"tom&jerry.jpg"_qs,
                            u"it's.jpg"_qs,    u"港の朝.jpg"_qs,     u"波〜浜.jpg"_qs,
                            u"波～浜.jpg"_qs,  u"Zürich.jpg"_qs,     u"a😀.jpg"_qs,
                            u"quote\".png"_qs, u"no-extension"_qs};

QString unescapeHtml(QString value) {
  static const QRegularExpression reference(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|[a-z]+);"));
  QString out;
  qsizetype at = 0;
  for (auto it = reference.globalMatch(value); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += value.mid(at, m.capturedStart() - at);
    const QString name = m.captured(1);
    char32_t cp = 0;
    if (name.startsWith(u"#x"))
      cp = name.mid(2).toUInt(nullptr, 16);
    else if (name.startsWith(u'#'))
      cp = name.mid(1).toUInt();
    else if (name == u"amp")
      cp = '&';
    else if (name == u"lt")
      cp = '<';
    else if (name == u"gt")
      cp = '>';
    else if (name == u"quot")
      cp = '"';
    out += cp ? QString::fromUcs4(&cp, 1) : m.captured(0);
    at = m.capturedEnd();
  }
  return out + value.mid(at);
}

// Every href, src and srcset address of a page, as the browser reads the attribute.
QStringList addressesOf(const QString& page) {
  static const QRegularExpression attribute(
      QStringLiteral(R"re(\s(href|src|srcset)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList addresses;
  for (auto it = attribute.globalMatch(page); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString value = unescapeHtml(m.captured(2) + m.captured(3) + m.captured(4));
    if (m.captured(1).compare(u"srcset", Qt::CaseInsensitive) == 0) {
      for (const QString& candidate : value.split(u',', Qt::SkipEmptyParts))
        addresses << candidate.trimmed().section(u' ', 0, 0);
    } else {
      addresses << value.trimmed();
    }
  }
  return addresses;
}

// The addresses of every page of the folder that lead to no file; an empty list when all do.
QStringList brokenAddresses(const QString& outputFolder) {
  QStringList broken;
  QDirIterator pages(outputFolder, {u"*.html"_qs}, QDir::Files);
  while (pages.hasNext()) {
    const QString page = pages.next();
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly)) {
      broken << page;
      continue;
    }
    for (QString address : addressesOf(decodeCp932(f.readAll()))) {
      static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
      if (address.isEmpty() || address.startsWith(u'#') || scheme.match(address).hasMatch())
        continue;
      address = address.section(u'#', 0, 0).section(u'?', 0, 0);
      const QString relative = QUrl::fromPercentEncoding(address.toUtf8());
      if (!QFileInfo::exists(QDir::cleanPath(QFileInfo(page).absolutePath() + u'/' + relative)))
        broken << QFileInfo(page).fileName() + u": "_qs + address;
    }
  }
  return broken;
}

struct Album {
  TempFolder temp;
  Settings settings;
  FormFields fields;
  ImageList list;

  explicit Album(const QString& templateName) {
    temp.copyFiles(QStringLiteral(FERN_SOURCE_DATA_DIR "/tt1-デフォルト"), u"tt1-デフォルト"_qs);
    temp.write(u"links/temp-image.html"_qs, encodeCp932(imagePage()).bytes);
    temp.write(u"links/temp-index.html"_qs,
               "<a href=\"IIIIII.html\">TTTTTT</a><a href='HDHDHD-list.html'>HDHDHD</a>");
    temp.write(u"links/temp-listheader.html"_qs, "<title>HDHDHD</title>");
    temp.write(u"links/temp-listparts1.html"_qs, "<tr>");
    temp.write(u"links/temp-listparts2.html"_qs,
               "<td id=PGPGPG><a href=IMIMIM1.html><img src=\"../thumbnails/THTHTH1\" "
               "srcset=\"../thumbnails/THTHTH1 2x\" alt=NAMENAME title='NAMENAME'></a>"
               "<a href=\"../images/NAMENAME\">NAMENAME</a></td>");
    temp.write(u"links/temp-listparts3.html"_qs, "</tr>");
    temp.write(u"links/temp-listspacer.html"_qs, "<td></td>");
    temp.write(u"links/temp-listfooter.html"_qs, "<a href=\"HDHDHD-index.html\">top</a>");
    temp.makeFolder(u"html"_qs);
    temp.write(u"parts/album.css"_qs, "");
    temp.write(u"index.html"_qs, "");
    QStringList entries;
    for (const QString& name : kNames) {
      temp.write(u"images/"_qs + name, "picture");
      temp.write(u"thumbnails/"_qs + thumbnailFileName(name), "thumbnail");
      entries << name + u"/comment of "_qs + name;
    }
    list.assign(entries);
    settings = Settings::defaults();
    settings.TemplatePath = templateName;
    settings.ThumbnailCount = 3;
    ReForm(list, settings.ThumbnailCount);
    settings.PartsLocation = u"../parts/"_qs;
    settings.ReturnURL = u"../index.html"_qs;
    settings.SaveFlag = u"0"_qs;
    fields.Text2 = u"旅&Müller #1"_qs;
    fields.txtFilePath = u"html"_qs;
  }

  static QString imagePage() {
    return u"<title>HDHDHD IIIIII</title><a href=\"PPPPPP.html\">前へ</a>"
           u"<a href='NNNNNN.html'>次へ</a><a href=HDHDHD-list.html#PGPGPG>一覧</a>"
           u"<img src=\"../images/IIIIII\" alt=\"IIIIII\"><p>COMMENTCOMMENT</p>"
           u"<link rel=stylesheet href=\"PARTSPARTSalbum.css\"><a href=\"RETURNRETURN\">戻る</a>"_qs;
  }

  RunReport generate() {
    FakePrompt prompt{true};
    SystemClock clock;
    return runGeneration(temp.path() + u'/', settings, fields, list, prompt, clock, nullptr,
                         u"Fernlightpage"_qs);
  }
};

TEST(AlbumLinks, EveryAddressLeadsToAFile) {
  for (const QString templateName : {u"links"_qs, u"tt1-デフォルト"_qs}) {
    SCOPED_TRACE(templateName.toStdString());
    Album album(templateName);
    const RunReport report = album.generate();
    ASSERT_TRUE(report.complete()) << failureMessage(report).toStdString();
    EXPECT_EQ(report.imagePages, kNames.size());
    // Every picture has its cell on the list page.
    const QString listPage = decodeCp932(album.temp.read(u"html/旅&Müller #1-list.html"_qs));
    EXPECT_EQ(listPage.count(u"../thumbnails/"_qs),
              kNames.size() * (templateName == u"links" ? 2 : 1));
    EXPECT_EQ(brokenAddresses(album.temp.file(u"html"_qs)), QStringList());
  }
}

// Texts show each character as itself; the header and names in text are no addresses.
TEST(AlbumLinks, TextsShowTheCharactersThemselves) {
  Album album(u"links"_qs);
  ASSERT_TRUE(album.generate().complete());
  const QString page = decodeCp932(album.temp.read(u"html/Zürich.html"_qs));
  EXPECT_TRUE(page.contains(u"<title>旅&amp;M&#xFC;ller #1 Z&#xFC;rich.jpg</title>"_qs))
      << page.toStdString();
  EXPECT_TRUE(page.contains(u"<p>comment of Z&#xFC;rich.jpg</p>"_qs)) << page.toStdString();
  const QString wave = decodeCp932(album.temp.read(u"html/波〜浜.html"_qs));
  EXPECT_TRUE(wave.contains(u"alt=\"波&#x301C;浜.jpg\""_qs)) << wave.toStdString();
}

}  // namespace
