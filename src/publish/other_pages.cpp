/*
 * Tells the user about the pages a publish leaves out and moves them away on a Yes. The lines
 * returned follow the path taken: none without such pages, one after a dry run or a No, and after
 * a Yes one for the pages moved plus one for each that could not be.
 */
#include "publish/other_pages.h"

#include "imagelist/album_paths.h"
#include "platform/path_names.h"
#include "tools/page_set_aside.h"

namespace album {

namespace {

// At most this many names in one text; the rest are counted.
constexpr qsizetype kNamesShown = 30;

QString named(const QStringList& names, QStringView separator) {
  // With 32 names the first 30 are joined and "…ほか 2 個" follows; with 30 or fewer, mid gives the
  // whole list.
  QString out = names.mid(0, kNamesShown).join(separator);
  if (names.size() > kNamesShown)
    out += separator.toString() + QStringLiteral("…ほか %1 個").arg(names.size() - kNamesShown);
  return out;
}

QString whose(const PublishSet& set) {
  return set.header.isEmpty() ? QStringLiteral("今のアルバム")
                              : QStringLiteral("今のアルバム（Header「%1」）").arg(set.header);
}

}  // namespace

QStringList offerToSetAsideOtherPages(const PublishSet& set, Prompt& prompt, bool dryRun) {
  const QStringList& pages = set.otherPages;
  if (pages.isEmpty()) return {};
  const QString aside = GetFileName(AlbumPaths::ofOutputFolder(set.outputFolder).pagesSetAside());
  if (dryRun)
    return {QStringLiteral("%1のページではないため送らないページ %2 個: %3")
                .arg(whose(set))
                .arg(pages.size())
                .arg(named(pages, u"、"))};
  const bool yes = prompt.askYesNo(
      QStringLiteral("出力フォルダに、%1のページではないページが %2 個あります"
                     "（前の Header や前のリストで作ったページなど）。これらは公開しません。\r")
          .arg(whose(set))
          .arg(pages.size()) +
      named(pages, u"\r") +
      QStringLiteral("\r出力フォルダから「%1」フォルダに移しますか？").arg(aside));
  if (!yes)
    return {QStringLiteral("%1のページではないため送らないページ %2 個は出力フォルダに残しています")
                .arg(whose(set))
                .arg(pages.size())};
  const PagesSetAside moved = setPagesAside(set.outputFolder, pages);
  QStringList lines;
  // The count is of the pages really moved: if 3 of 5 went, it says 3, and the line is left out
  // when none did.
  if (!moved.moved.isEmpty())
    lines << QStringLiteral("%1のページではないページ %2 個を「%3」フォルダに移しました")
                 .arg(whose(set))
                 .arg(moved.moved.size())
                 .arg(aside);
  for (const Status& s : moved.notMoved)
    lines << QStringLiteral("移せませんでした: ") + s.message();
  return lines;
}

}  // namespace album
