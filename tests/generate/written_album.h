// A written album for the tests of the addresses in pages: pictures with the given names, the
// shipped template and a template "links" that puts names into every kind of place, and the
// addresses its pages hold, read as a browser reads them.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "generate/generation_run.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "support/fake_prompt.h"
#include "support/temp_folder.h"

namespace written_album {

using namespace album;

// Names picked for what they do to an address: a blank, a hash, a percent sign that starts no
// valid escape, a question mark, quotes and letters outside ASCII. The two wave names differ in
// one code point, U+301C against U+FF5E.
inline const QStringList kNames = {u"plain.jpg"_qs,   u"space name.jpg"_qs, u"a#b.jpg"_qs,
                            u"50%.jpg"_qs,     u"what?.jpg"_qs,      u"tom&jerry.jpg"_qs,
                            u"it's.jpg"_qs,    u"港の朝.jpg"_qs,     u"波〜浜.jpg"_qs,
                            u"波～浜.jpg"_qs,  u"Zürich.jpg"_qs,     u"a😀.jpg"_qs,
                            u"quote\".png"_qs, u"no-extension"_qs};

// Works in one pass; what a reference gives is not read again, so "&amp;#35;" becomes "&#35;" and
// not "#". A reference without its semicolon does not match and stays as it stands.
inline QString unescapeHtml(QString value) {
  static const QRegularExpression reference(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|[a-z]+);"));
  QString out;
  qsizetype at = 0;
  for (auto it = reference.globalMatch(value); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += value.mid(at, m.capturedStart() - at);
    const QString name = m.captured(1);
    char32_t cp = 0;
    // "#x" has to be tried before "#": "#x26" starts with both, and read as a decimal number it
    // fails and gives 0.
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
    // cp is still 0 for a name not listed above, such as nbsp, and for a number that does not
    // parse; the reference then stays in the text as written.
    out += cp ? QString::fromUcs4(&cp, 1) : m.captured(0);
    at = m.capturedEnd();
  }
  return out + value.mid(at);
}

// The addresses of a srcset: each candidate's runs up to a blank, without the commas around it.
inline QStringList srcsetAddresses(const QString& value) {
  QStringList addresses;
  // Tells whether the next word is an address or a descriptor. "a.jpg 2x, b.jpg" gives a.jpg, then
  // 2x, whose comma ends the candidate, then b.jpg as an address again.
  bool address = true;
  for (QString word : value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    // Read before the commas are cut off below, or the end of the candidate would be lost.
    const bool ends = word.endsWith(u',');
    if (address) {
      while (word.startsWith(u',')) word.remove(0, 1);
      while (word.endsWith(u',')) word.chop(1);
      if (!word.isEmpty()) addresses << word;
      address = ends;
    } else {
      address = ends;
    }
  }
  return addresses;
}

// Every href, src and srcset address of a page's tags, read attribute after attribute as the
// browser reads them (a quoted value may hold anything but its quote).
inline QStringList addressesOf(const QString& page) {
  static const QRegularExpression tag(QStringLiteral(R"re(<[A-Za-z][^\s/>]*)re"));
  // \G ties each match to the end of the one before, so the reading stops at the tag's > instead
  // of running on into the text. An attribute without a value matches too, with empty groups.
  static const QRegularExpression attribute(QStringLiteral(
      R"re(\G[\s/]*([^\s/>=][^\s/>=]*)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]*)))?)re"));
  QStringList addresses;
  for (auto tags = tag.globalMatch(page); tags.hasNext();) {
    const QRegularExpressionMatch t = tags.next();
    for (auto it = attribute.globalMatch(page, t.capturedEnd()); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString name = m.captured(1).toLower();
      // At most one of the three groups took part and the others are empty, so joining them gives
      // the value. References are resolved after the quotes are found, so &quot; cannot end a
      // value early.
      const QString value = unescapeHtml(m.captured(2) + m.captured(3) + m.captured(4));
      if (name == u"srcset")
        addresses << srcsetAddresses(value);
      else if (name == u"href" || name == u"src")
        addresses << value.trimmed();
    }
  }
  return addresses;
}

// The addresses of every page of the folder that lead to no file; an empty list when all do.
inline QStringList brokenAddresses(const QString& outputFolder) {
  QStringList broken;
  QDirIterator pages(outputFolder, {u"*.html"_qs}, QDir::Files);
  while (pages.hasNext()) {
    const QString page = pages.next();
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly)) {
      // A page that cannot be opened is listed itself, or it would pass as one without broken
      // addresses.
      broken << page;
      continue;
    }
    for (QString address : addressesOf(decodeCp932(f.readAll()))) {
      static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
      if (address.isEmpty() || address.startsWith(u'#') || scheme.match(address).hasMatch())
        continue;
      // Cut while still percent-encoded: "a%23b.jpg" stays whole and is decoded to a#b.jpg below,
      // while a bare "a#b.jpg" shrinks to "a" and is reported unless such a file exists.
      address = address.section(u'#', 0, 0).section(u'?', 0, 0);
      const QString relative = QUrl::fromPercentEncoding(address.toUtf8());
      if (!QFileInfo::exists(QDir::cleanPath(QFileInfo(page).absolutePath() + u'/' + relative)))
        broken << QFileInfo(page).fileName() + u": "_qs + address;
    }
  }
  return broken;
}

// The constructor writes the templates and files and sets settings, fields and list to match;
// generate() then makes the pages from them. A test may change the members between the two.
struct Album {
  QStringList names;

  TempFolder temp;
  Settings settings;
  FormFields fields;
  ImageList list;

  // screenCopies: whether the screen-size copies are on disk, as after the thumbnails' run.
  explicit Album(const QString& templateName, QStringList pictureNames = kNames,
                 bool screenCopies = true)
      : names(std::move(pictureNames)) {
    temp.copyFiles(QStringLiteral(FERN_SOURCE_DATA_DIR "/tt1-デフォルト"), u"tt1-デフォルト"_qs);
    // This page holds Japanese text and so has to be encoded; the other templates written here are
    // ASCII, whose bytes are the same in code page 932.
    temp.write(u"links/temp-image.html"_qs, encodeCp932(imagePage()).bytes);
    temp.write(u"links/temp-index.html"_qs,
               "<a href=\"IIIIII.html\">TTTTTT</a><a href='HDHDHD-list.html'>HDHDHD</a>");
    temp.write(u"links/temp-listheader.html"_qs, "<title>HDHDHD</title>");
    temp.write(u"links/temp-listparts1.html"_qs, "<tr>");
    temp.write(u"links/temp-listparts2.html"_qs,
               "<td id=PGPGPG><!--> <a href=IMIMIM1.html><img src=\"../thumbnails/THTHTH1\" "
               "srcset=\"../thumbnails/THTHTH1 2x\" alt=NAMENAME title='NAMENAME'></a>"
               "<!-- NAMENAME --!><a href=\"../images/NAMENAME\" data-n=NAMENAME "
               "style=\"background:url(../images/NAMENAME)\">NAMENAME</a><img NAMENAME>"
               "<script>go('IMIMIM1.html')</script><!---></td>");
    temp.write(u"links/temp-listparts3.html"_qs, "</tr>");
    temp.write(u"links/temp-listspacer.html"_qs, "<td></td>");
    temp.write(u"links/temp-listfooter.html"_qs, "<a href=\"HDHDHD-index.html\">top</a>");
    temp.makeFolder(u"html"_qs);
    // Empty targets for the addresses that PartsLocation and ReturnURL below give as seen from
    // html/; brokenAddresses asks just whether a file exists.
    temp.write(u"parts/album.css"_qs, "");
    temp.write(u"index.html"_qs, "");
    QStringList entries;
    for (const QString& name : names) {
      temp.write(u"images/"_qs + name, "picture");
      temp.write(u"thumbnails/"_qs + thumbnailFileName(name), "thumbnail");
      temp.write(u"thumbnails-small/"_qs + thumbnailFileName(name), "thumbnail at half size");
      for (const int side : kScreenCopySides)
        if (screenCopies) temp.write(screenCopiesFolderName(side) + u'/' + name, "screen-size copy");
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
    // The templates put HDHDHD into addresses as well as text, so the header too holds a blank, an
    // ampersand, a hash and a letter that code page 932 lacks.
    fields.header = u"旅&Müller #1"_qs;
    fields.outputFolder = u"html"_qs;
  }

  static QString imagePage() {
    return u"<title>HDHDHD IIIIII</title><a href=\"PPPPPP.html\">前へ</a>"
           u"<a href='NNNNNN.html'>次へ</a><a href=HDHDHD-list.html#PGPGPG>一覧</a>"
           u"<img src=\"../images/IIIIII\" alt=\"IIIIII\"><p>COMMENTCOMMENT</p>"
           u"<link rel=stylesheet href=\"PARTSPARTSalbum.css\"><a href=\"RETURNRETURN\">戻る</a>"
           u"<!-- IIIIII --><img IIIIII><script>var next = \"NNNNNN.html\";</script>"
           u"<style>a { background: url('../images/IIIIII'); }</style>"_qs;
  }

  RunReport generate() {
    FakePrompt prompt{true};
    SystemClock clock;
    return runGeneration(temp.path() + u'/', settings, fields, list, prompt, clock, nullptr,
                         u"Fernlightpage"_qs);
  }
};

}  // namespace written_album
