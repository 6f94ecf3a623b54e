/*
 * Judges from a link's text alone whether it stays in the album folder, and words its report line.
 */
#include "publish/outside_links.h"

namespace album {

bool OutsideLink::insideAlbumFolder() const {
  // The slash in "../" matters: "..notes/a.html" is a name inside the folder, "../parts/a.css" is
  // not. An empty place counts as inside.
  return !relative.startsWith(u'/') && relative != u".." && !relative.startsWith(u"../");
}

QString OutsideLink::line() const {
  QString where;
  switch (onHost) {
    case OnHost::NotChecked:
      break;
    case OnHost::Beyond:
      where = QStringLiteral("、公開先のフォルダの外のため確かめていません");
      break;
    case OnHost::There:
      where = QStringLiteral("、サーバーにあります");
      break;
    case OnHost::Missing:
      where = QStringLiteral("、サーバーにもありません。リンク先を置くか、リンクを直してください");
      break;
    case OnHost::CannotTell:
      where = QStringLiteral("、サーバーのフォルダを読めず確かめられません");
      break;
  }
  return QStringLiteral("アルバムの外へのリンク: %1（%2 ページ%3）")
      .arg(address)
      .arg(pages)
      .arg(where);
}

}  // namespace album
