/*
 * Groups a list's file names by the page each would write, and words the Japanese messages about
 * groups where pages collide. sharedPages does the grouping; sharedPageWarnings runs it on the
 * whole list and keeps the groups a new name belongs to, while sharedPageNote takes one finished
 * group. The small helpers phrase a group for both messages and count on its having two or more
 * entries.
 */
#include "imagelist/shared_pages.h"

#include <QHash>
#include <QSet>

#include "imagelist/list_procedures.h"
#include "platform/path_names.h"

namespace album {

namespace {

QString pageNameOf(const QString& name) { return GetBaseName(name) + QStringLiteral(".html"); }

QString quoted(const QStringList& names) {
  QStringList out;
  for (const QString& name : names) out << u'「' + name + u'」';
  return out.join(u'と');
}

// "IMG_0200.html", or "IMG_0200.html と img_0200.html" with what makes them one.
QString pagesText(const SharedPage& shared) {
  if (shared.pages.size() == 1) return shared.pages.first();
  return shared.pages.join(QStringLiteral(" と ")) +
         QStringLiteral("（大文字と小文字を区別しない場所では同じファイル）");
}

QString allOf(const SharedPage& shared) {
  return shared.entries.size() == 2 ? QStringLiteral("どちらも") : QStringLiteral("いずれも");
}

}  // namespace

QList<SharedPage> sharedPages(const QStringList& names) {
  QHash<QString, qsizetype> groupOf;  // case-folded page name → index in groups
  QList<SharedPage> groups;
  QSet<QString> seen;
  for (const QString& name : names) {
    if (isSpecialEntry(name) || !isPlainFileName(name) || seen.contains(name)) continue;
    seen.insert(name);
    const QString page = pageNameOf(name);
    // The folded name serves only as the key: IMG_0200.HEIC, IMG_0200.MOV and img_0200.png fall
    // into one group with three entries but two pages, IMG_0200.html and img_0200.html.
    const QString key = page.toCaseFolded();
    if (!groupOf.contains(key)) {
      groupOf.insert(key, groups.size());
      groups.append(SharedPage{});
    }
    // Taken after the append, which may move the list's elements and would leave an earlier
    // reference dangling.
    SharedPage& group = groups[groupOf.value(key)];
    group.entries << name;
    if (!group.pages.contains(page)) group.pages << page;
  }
  QList<SharedPage> shared;
  // Walking groups rather than the hash keeps the order in which each page name first appeared.
  for (SharedPage& group : groups)
    if (group.entries.size() > 1) shared << std::move(group);
  return shared;
}

QStringList sharedPageWarnings(const QStringList& names, const QStringList& added) {
  const QSet<QString> fresh(added.cbegin(), added.cend());
  QStringList warnings;
  for (const SharedPage& shared : sharedPages(names)) {
    bool holdsAdded = false;
    for (const QString& entry : shared.entries) holdsAdded = holdsAdded || fresh.contains(entry);
    if (!holdsAdded) continue;
    // One arg call fills all the places in a single pass, so a file name containing "%2" is not
    // itself replaced.
    warnings << QStringLiteral(
                    "%1のページは%2 %3 です。実行すると後のページが前のページを上書きします"
                    "（名前を変えるか、リストから外してください）")
                    .arg(quoted(shared.entries), allOf(shared), pagesText(shared));
  }
  return warnings;
}

QString sharedPageNote(const SharedPage& shared, const QString& kept) {
  QStringList others = shared.entries;
  others.removeOne(kept);
  // Told apart by case, both pages stay on a disk that keeps case, and only there.
  const QString lost = shared.pages.size() == 1
                           ? QStringLiteral("上書きされました")
                           : QStringLiteral("大文字と小文字を区別しない場所では上書きされます");
  return QStringLiteral(
             "%1のページは%2 %3 です。残ったのは最後に書いた「%4」のページで、%5のページは%6")
      .arg(quoted(shared.entries), allOf(shared), pagesText(shared), kept, quoted(others), lost);
}

}  // namespace album
