/*
 * Works out what a publish sends by crawling the album's pages. collectPublishSet picks the start
 * pages, and the Walker reads each one, has linkAddresses pull out its addresses, and sorts every
 * address into a file to send, a further page to read, a broken link or a link outside the album.
 * addPage and follow call each other; the set of paths already seen ends that recursion when pages
 * link in circles. take sorts the gathered set and moves it out of the walker, so it comes after
 * all adding.
 */
#include "publish/publish_set.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>

#include "generate/list_page.h"
#include "imagelist/album_paths.h"
#include "platform/cp932.h"
#include "publish/publish_log.h"
#include "settings/album_file_names.h"

namespace album {

namespace {

bool isPage(const QString& name) {
  return name.endsWith(u".html", Qt::CaseInsensitive) ||
         name.endsWith(u".htm", Qt::CaseInsensitive);
}

// Goes over the value once, left to right, so what a reference yields is not decoded again:
// "&amp;lt;" becomes "&lt;", not "<".
QString unescapeReferences(const QString& value) {
  static const QRegularExpression reference(
      QStringLiteral("&(#[xX][0-9A-Fa-f]+|#[0-9]+|amp|lt|gt|quot|apos);"));
  QString out;
  qsizetype at = 0;
  for (auto it = reference.globalMatch(value); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(value).mid(at, m.capturedStart() - at);
    const QString name = m.captured(1);
    char32_t cp = 0;
    if (name.startsWith(u"#x") || name.startsWith(u"#X"))
      cp = name.mid(2).toUInt(nullptr, 16);
    else if (name.startsWith(u'#'))
      cp = name.mid(1).toUInt();
    else
      cp = name == u"amp"    ? '&'
           : name == u"lt"   ? '<'
           : name == u"gt"   ? '>'
           : name == u"quot" ? '"'
                             : '\'';
    // toUInt gives 0 for a number that does not fit, so an oversized reference, like "&#0;", stays
    // in the text as written.
    out += cp ? QString::fromUcs4(&cp, 1) : m.captured(0);
    at = m.capturedEnd();
  }
  return out + QStringView(value).mid(at).toString();
}

// An address's bytes after percent-decoding: UTF-8 when they are, else code page 932, as a
// page of this program may hold either.
// The address holds the page's bytes one to a character (linkAddresses), and a character
// reference may have added characters beyond them, which stand for their UTF-8.
QString decodeAddressPath(const QString& path) {
  QByteArray raw;
  for (const QChar c : path) {
    if (c.unicode() < 0x100)
      raw += char(c.unicode());
    else
      raw += QString(c).toUtf8();
  }
  const QByteArray bytes = QByteArray::fromPercentEncoding(raw);
  const QString utf8 = QString::fromUtf8(bytes);
  // Bytes that are not valid UTF-8 turn into replacement characters, which encode back to other
  // bytes, so a round trip that matches proves UTF-8. "%82%A0" fails it, as 0x82 cannot begin a
  // character, and is read as code page 932.
  if (utf8.toUtf8() == bytes) return utf8;
  return decodeCp932(bytes);
}

// The colon must come before any character a scheme cannot hold: "mailto:x" matches, "a/b:c" does
// not.
bool hasScheme(const QString& address) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
  return scheme.match(address).hasMatch();
}

// The state of one walk. Files are known by their path from the album folder, which is both the
// key in m_seen and the path they are published under.
class Walker {
 public:
  Walker(const AlbumPaths& paths) : m_paths(paths), m_root(QDir(paths.album)) {
    // Cleaned in the same way as the targets in follow, because the two are compared as plain
    // text.
    m_excluded = {
        QDir::cleanPath(paths.imagesSetAside()), QDir::cleanPath(paths.thumbnailsSetAside()),
        QDir::cleanPath(paths.clipsWebSetAside()), QDir::cleanPath(paths.pagesSetAside())};
    m_own = {QDir::cleanPath(paths.output), QDir::cleanPath(paths.images()),
             QDir::cleanPath(paths.thumbnails()), QDir::cleanPath(paths.smallThumbnails()),
             QDir::cleanPath(paths.clipsWeb())};
    for (const int side : kScreenCopySides) m_own << QDir::cleanPath(paths.screenCopies(side));
  }

  bool published(const QString& relative) const { return m_seen.contains(relative); }

  void addPage(const QString& local) {
    // The page is marked as seen before its links are read; a link back to it, even from itself,
    // ends here.
    if (!add(local)) return;
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
      qCWarning(lcPublish) << "page not readable:" << local << file.errorString();
      // The page is already among the files by now; it is this entry that makes the publisher stop
      // before sending.
      m_set.brokenLinks << Status::Error(StatusKind::Other, local,
                                         QStringLiteral("ページを読めません"));
      return;
    }
    const QString folder = QFileInfo(local).absolutePath();
    QSet<QString> outsideOfPage;  // the places outside this page leads to, counted once
    for (const QString& address : linkAddresses(file.readAll()))
      follow(local, folder, address, outsideOfPage);
  }

  // Adds a file once; false when it was there already.
  bool add(const QString& local) {
    const QString relative = m_root.relativeFilePath(local);
    if (m_seen.contains(relative)) return false;
    m_seen.insert(relative);
    PublishFile file{relative, local, PublishFile::Stage::Linked};
    if (isPage(relative)) {
      // Only a page directly in the output folder can be an entry; one with the same ending in a
      // subfolder is an ordinary page.
      const bool entry = QFileInfo(local).absolutePath() == QDir::cleanPath(m_paths.output) &&
                         (relative.endsWith(kListPageSuffix, Qt::CaseInsensitive) ||
                          relative.endsWith(indexPageSuffix(), Qt::CaseInsensitive));
      file.stage = entry ? PublishFile::Stage::Entry : PublishFile::Stage::Page;
    }
    m_set.files << file;
    return true;
  }

  // Uses add, not addPage, so a page found in such a folder is sent without its links being
  // followed.
  void addFolder(const QString& folder) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) add(it.next());
  }

  PublishSet take() {
    // The publisher sends runs of equal stage one after another and relies on this order:
    // images/a.jpg, then html/1.html, then html/x-list.html.
    std::stable_sort(m_set.files.begin(), m_set.files.end(),
                     [](const PublishFile& a, const PublishFile& b) {
                       if (a.stage != b.stage) return a.stage < b.stage;
                       return a.relative < b.relative;
                     });
    return std::move(m_set);
  }

 private:
  void follow(const QString& page, const QString& folder, QString address,
              QSet<QString>& outsideOfPage) {
    address = address.trimmed();
    // "//" has to be caught here, or the test for a single leading "/" below would take another
    // host's address for a path on this one.
    if (address.isEmpty() || address.startsWith(u'#') || address.startsWith(u"//") ||
        hasScheme(address))
      return;
    const QString original = address;
    // Cut before percent-decoding, so that a "%23" or "%3F" in a file name stays part of the name.
    // "2.html?x=1#top" gives "2.html"; "?x=1" gives nothing and is passed over.
    address = address.section(u'#', 0, 0).section(u'?', 0, 0);
    if (address.isEmpty()) return;
    // From the site's root: the host's own, wherever the album stands in it.
    if (address.startsWith(u'/'))
      return outside(outsideOfPage, original, decodeAddressPath(address));
    // cleanPath resolves the "..": from /a/html, "../images/a%20b.jpg" becomes /a/images/a b.jpg.
    const QString target = QDir::cleanPath(folder + u'/' + decodeAddressPath(address));
    const QString relative = m_root.relativeFilePath(target);
    if (relative.startsWith(QStringLiteral("../")) || relative == u"..")
      return outside(outsideOfPage, original, relative);
    const auto broken = [&](StatusKind kind, const QString& why) {
      qCWarning(lcPublish) << "broken link in" << page << "to" << original << ":" << why;
      m_set.brokenLinks << Status::Error(kind, page, original + QStringLiteral(" (") + why + u')');
    };
    // Checked before existence, so a link into a set-aside folder is broken whether or not its
    // file is there. The added "/" keeps a sibling whose name merely begins the same from
    // matching.
    for (const QString& excluded : m_excluded)
      if (target == excluded || target.startsWith(excluded + u'/'))
        return broken(StatusKind::Other,
                      QStringLiteral("使っていない画像のフォルダにあるため公開しません"));
    const QFileInfo info(target);
    const bool own = std::any_of(m_own.begin(), m_own.end(), [&](const QString& place) {
      return target == place || target.startsWith(place + u'/');
    });
    if (!info.exists()) {
      if (!own) return outside(outsideOfPage, original, relative);
      return broken(StatusKind::NotFound, QStringLiteral("ファイルがありません"));
    }
    // A folder stands for its index.html, which is then walked like any page.
    if (info.isDir()) {
      const QString index = target + QStringLiteral("/index.html");
      if (QFileInfo(index).isFile()) return addPage(index);
      if (!own) return outside(outsideOfPage, original, relative);
      return broken(StatusKind::NotFound, QStringLiteral("フォルダです"));
    }
    if (info.suffix().compare(projectFileExtension(), Qt::CaseInsensitive) == 0 ||
        info.fileName().compare(settingsFileName(), Qt::CaseInsensitive) == 0)
      return broken(StatusKind::Other, QStringLiteral("設定ファイルは公開しません"));
    if (isPage(target))
      addPage(target);
    else
      add(target);
  }

  // A link to the site around the album, listed once; each page that holds it counted once.
  void outside(QSet<QString>& outsideOfPage, const QString& address, QString relative) {
    if (relative == u".") relative.clear();  // the album folder itself
    // A page linking twice to ../top.html and another linking once give one entry with pages = 2,
    // showing the address as first met.
    if (outsideOfPage.contains(relative)) return;
    outsideOfPage.insert(relative);
    const auto known = m_outsideIndex.constFind(relative);
    if (known != m_outsideIndex.constEnd()) {
      ++m_set.outsideLinks[*known].pages;
      return;
    }
    // The size before the append is the index the new entry gets.
    m_outsideIndex.insert(relative, m_set.outsideLinks.size());
    m_set.outsideLinks << OutsideLink{address, relative, 1, OutsideLink::OnHost::NotChecked};
  }

  // Only a reference: the paths must outlive the walker.
  const AlbumPaths& m_paths;
  QDir m_root;
  QStringList m_excluded;
  QStringList m_own;                         // the output folder and the album's picture folders
  QHash<QString, qsizetype> m_outsideIndex;  // a place outside to its entry in outsideLinks
  QSet<QString> m_seen;
  PublishSet m_set;
};

}  // namespace

QStringList linkAddresses(const QByteArray& page) {
  // The whitespace required in front keeps "data-src" from matching as "src".
  static const QRegularExpression attribute(
      QStringLiteral(R"re((?:\s)(href|src|srcset|poster)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
      QRegularExpression::CaseInsensitiveOption);
  // Latin-1 keeps every byte as one character: addresses are ASCII, other text is passed over.
  const QString text = QString::fromLatin1(page);
  QStringList out;
  for (auto it = attribute.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // At most one of the three groups took part in the match and the others are empty, so joining
    // them gives the value under any quoting.
    QString value = m.captured(2) + m.captured(3) + m.captured(4);
    value = unescapeReferences(value);
    if (m.captured(1).compare(u"srcset", Qt::CaseInsensitive) == 0) {
      // "a.jpg 1x, b.jpg 2x" gives a.jpg and b.jpg; the width or density after the space is
      // dropped.
      for (const QString& candidate : value.split(u',', Qt::SkipEmptyParts))
        out << candidate.trimmed().section(u' ', 0, 0);
    } else {
      out << value;
    }
  }
  return out;
}

PublishSet collectPublishSet(const QString& outputFolder, bool wholeFolders,
                             const QString& header) {
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(QDir::cleanPath(outputFolder));
  if (paths.output.isEmpty() || !paths.hasAlbumFolder() || !QFileInfo(paths.output).isDir()) {
    PublishSet none;
    none.error = QStringLiteral("出力フォルダがありません: %1").arg(outputFolder);
    return none;
  }
  QStringList found;
  for (const QString& name : QDir(paths.output).entryList(QDir::Files, QDir::Name))
    if (isPage(name)) found << name;
  // The header's entry pages; the album's other pages are the ones they lead to.
  const QStringList entries =
      header.isEmpty() ? found : QStringList{header + kListPageSuffix, header + indexPageSuffix()};
  // One of the header's two pages is enough to start from.
  QStringList starts;
  for (const QString& name : entries)
    if (found.contains(name)) starts << name;
  // With an empty header, an output folder without pages is not an error; the walk just starts
  // from none.
  if (starts.isEmpty() && !header.isEmpty()) {
    PublishSet none;
    none.error = QStringLiteral(
                     "出力フォルダ %1 に Header「%2」のページ（%3）がありません。"
                     "先に「実行」でページを作ってください")
                     .arg(paths.output, header, entries.join(QStringLiteral("、")));
    return none;
  }
  Walker walker(paths);
  for (const QString& name : starts) walker.addPage(outputFilePath(paths.output, name));
  // Has to follow the pages: a page added here first would count as seen, and addPage would then
  // skip its links.
  if (wholeFolders) {
    walker.addFolder(paths.images());
    walker.addFolder(paths.thumbnails());
    walker.addFolder(paths.smallThumbnails());
  }
  const QDir root(paths.album);
  QStringList others;
  // Asks with the same album-relative path that add stores; a bare file name would never be found.
  for (const QString& name : found)
    if (!walker.published(root.relativeFilePath(outputFilePath(paths.output, name))))
      others << name;
  PublishSet set = walker.take();
  set.otherPages = others;
  set.outputFolder = paths.output;
  set.header = header;
  return set;
}

}  // namespace album
