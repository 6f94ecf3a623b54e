// The list page: the whole album as rows of thumbnails, laid out in the rows of the image
// list, written from six template pieces as header + "-list.html" in the output folder.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

#include "imagelist/image_list.h"
#include "platform/status.h"
#include "settings/settings_store.h"

namespace album {

struct PageContext;

// What a list page is made of: the list's entries in their order and the number of pages the
// list counts (as GetFilelist left it). Plain values, so that a copy can be made into a page on
// another thread while the list goes on changing.
struct ListPageEntries {
  QStringList entries;
  int pageCount = 0;
  // The clips' lengths in seconds by file part (clipLengths), read before the page is built; a
  // clip missing here is marked as a clip without a length.
  QHash<QString, double> clipSeconds;

  ListPageEntries(QStringList listEntries, int pages)
      : entries(std::move(listEntries)), pageCount(pages) {}
  // The list as it stands.
  ListPageEntries(const ImageList& list)  // NOLINT: a list is what most callers hold
      : entries(list.entries()), pageCount(list.pageCount()) {}
};

// Writes the list page of the list as it stands into the output folder fields.outputFolder (a
// relative one is taken from appFolder); the caller completes the last row first
// (DummyControl), as the list page relies on the row form. The six pieces are read from the
// template folder (application folder + last component of TemplatePath) before the page is
// touched: a missing piece, a missing output folder or a header that would put the page
// outside the output folder writes nothing and leaves an earlier page whole. A page that
// already holds exactly these bytes is not rewritten. The Status names the file and the reason
// of a failure. In the header piece and the two cell pieces "ROWCELLS" is the row width, the
// cells a full row has (an additive token: pieces without it give the page they always gave);
// it is filled before the names go in, so a name holding it stays as it is. In the image cell
// "ALTALT" is the entry's comment as the plain text of an attribute, put in after every other
// replacement of the page, so that no token written in a comment is replaced. In the image cell
// "CLIPMARK" is, for a clip, a play mark with the clip's length ("0:07") to lay over its
// thumbnail, and nothing for a picture; it is filled before the names go in, as ROWCELLS. MakeList
// reads the lengths of the clips among the entries itself (clipLengths).
Status MakeList(const QString& appFolder, const Settings& settings, const FormFields& fields,
                const ListPageEntries& list);

// The list page's name is the header and this.
inline const QString kListPageSuffix = QStringLiteral("-list.html");

// The six template pieces a list page is made of, in the order they are read: header, row
// opening, image cell, row closing, spacer cell, footer.
const std::array<const QString*, 6>& listPagePieces();

// The text of the list page before encoding, or an error when a piece cannot be read; for
// tests and benchmarks that want the page without the file.
struct ListPageText {
  QString text;
  Status error;
};
ListPageText buildListPage(PageContext& context, int rowWidth, const ListPageEntries& list);

// The same in code page 932, as the page is written; a run builds it beside its image pages.
struct ListPageBytes {
  QByteArray bytes;
  Status error;
};
ListPageBytes listPageBytes(PageContext& context, int rowWidth, const ListPageEntries& list);

}  // namespace album
