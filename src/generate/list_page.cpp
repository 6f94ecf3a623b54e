#include "generate/list_page.h"

#include "clips/clip_facts.h"
#include "generate/attribute_text.h"
#include "generate/clip_lengths.h"
#include "generate/page_context.h"
#include "generate/page_file.h"
#include "generate/page_names.h"
#include "settings/template_folder.h"
#include "imagelist/list_procedures.h"
#include "platform/cp932.h"
#include "platform/path_names.h"

namespace album {

namespace {

const QString kThumbnail = QStringLiteral("THTHTH1");
const QString kBaseName = QStringLiteral("IMIMIM1");
const QString kTotalPages = QStringLiteral("TOTALPAGES");
const QString kPage = QStringLiteral("PGPGPG");
const QString kName = QStringLiteral("NAMENAME");
// The cells a row has, for a template that lays rows out by it (wrapping them on a phone) or
// tells the browser how wide a thumbnail is shown (the sizes of a srcset).
const QString kRowCells = QStringLiteral("ROWCELLS");
// The entry's comment as an alt text, as on the image page.
const QString kCommentAsText = QStringLiteral("ALTALT");
// Over a clip's thumbnail: that it plays, and how long.
const QString kClipMark = QStringLiteral("CLIPMARK");

// The play mark (U+25B6) as a character reference: code page 932 cannot hold it.
QString clipMark(const QString& fileName, const QHash<QString, double>& seconds) {
  const auto length = seconds.constFind(fileName);
  if (length == seconds.cend())
    return QStringLiteral(
        "<span class=\"clip-mark\" role=\"img\" aria-label=\"動画\">&#9654;</span>");
  const QString text = clipDurationText(*length);
  return QStringLiteral(
             "<span class=\"clip-mark\" role=\"img\" aria-label=\"動画 %1\">&#9654; %1</span>")
      .arg(text);
}

}  // namespace

const std::array<const QString*, 6>& listPagePieces() {
  static const std::array<const QString*, 6> pieces = {&kListHeaderTemplate, &kListParts1Template,
                                                       &kListParts2Template, &kListParts3Template,
                                                       &kListSpacerTemplate, &kListFooterTemplate};
  return pieces;
}

ListPageText buildListPage(PageContext& context, int rowWidth, const ListPageEntries& list) {
  ListPageText page;
  // All six pieces before anything else: a missing one, even the spacer cell of a list without
  // spacers, leaves an earlier page untouched.
  const QString* pieces[6];
  for (int i = 0; i < 6; ++i) {
    pieces[i] = context.templates.text(*listPagePieces()[size_t(i)], &page.error);
    if (!pieces[i]) return page;
  }
  QString head = *pieces[0];
  const QString& rowOpening = *pieces[1];
  QString imageCell = *pieces[2];
  const QString& rowClosing = *pieces[3];
  QString spacerCell = *pieces[4];
  const QString& foot = *pieces[5];

  const int T = rowWidth >= 1 ? rowWidth : 1;
  // In the head and the cells, before any name goes into the page: a name is never searched
  // for it.
  for (QString* piece : {&head, &imageCell, &spacerCell})
    replaceToken(*piece, kRowCells, QString::number(T));
  // A comment goes in after every other replacement of the page, the page-wide ones included:
  // the cell tokens run over the row built so far, and none of them may search a comment. Its
  // place is held until then.
  const qsizetype altsPerCell = imageCell.count(kCommentAsText);
  replaceToken(imageCell, kCommentAsText, heldPlace());
  // A picture's cell holds no mark: made once, so that a long list of pictures pays nothing for
  // the token; a clip's cell gets its mark in place of the token.
  const bool marksClips = imageCell.contains(kClipMark);
  const QString clipCell = imageCell;
  if (marksClips) replaceToken(imageCell, kClipMark, QString());
  QStringList alts;
  const QString totalPages = QString::number(list.pageCount);
  // The rows go straight into the page, which is sized once for them: a list of 100,000 entries
  // makes a page of megabytes, and every copy or regrowth of it costs as much as building it.
  const QStringList& entries = list.entries;
  const qsizetype rows = entries.size() / (T + 1) + 1;
  page.text.reserve(head.size() + foot.size() +
                    rows * (rowOpening.size() + rowClosing.size() + T * (imageCell.size() + 64)));
  page.text += head;
  QString row;
  int counter = 1;
  for (qsizetype rowStart = 0; rowStart < entries.size(); rowStart += T + 1) {
    row.truncate(0);
    for (int j = 0; j < T && rowStart + j < entries.size(); ++j) {
      const QString fileName = GetFN(entries[rowStart + j]);
      // A separator line never stands in a slot of a list in row form; should a hand-made
      // list put one there, it shows nothing rather than a cell with a page number.
      if (fileName == ImageList::kDummy || fileName == ImageList::kSeparator) continue;
      if (fileName == ImageList::kSpacer) {
        row += spacerCell;
        continue;
      }
      QString cell = imageCell;
      if (marksClips && isClipFilePart(fileName)) {
        cell = clipCell;
        replaceToken(cell, kClipMark, clipMark(fileName, list.clipSeconds));
      }
      replaceToken(cell, kThumbnail, nameValue(thumbnailFileName(fileName)));
      if (altsPerCell > 0) {
        const QString alt = verbatimValue(attributeText(GetComment(entries[rowStart + j])));
        for (qsizetype k = 0; k < altsPerCell; ++k) alts << alt;
      }
      row += cell;
      // Over the whole row built so far: a spacer cell before this image takes its values.
      replaceToken(row, kBaseName, nameValue(GetBaseName(fileName)));
      replaceToken(row, kTotalPages, totalPages);
      replaceToken(row, kPage, QString::number(counter));
      replaceToken(row, kName, nameValue(fileName));
      ++counter;
    }
    page.text += rowOpening;
    page.text += row;
    page.text += rowClosing;
  }
  page.text += foot;
  applyPageWideTokens(page.text, context.values);
  if (altsPerCell > 0) page.text = fillHeldPlaces(page.text, alts);
  if (holdsMarkedNames(page.text)) page.text = placeNames(page.text);
  return page;
}

ListPageBytes listPageBytes(PageContext& context, int rowWidth, const ListPageEntries& list) {
  ListPageText page = buildListPage(context, rowWidth, list);
  if (!page.error.ok) return {{}, page.error};
  return {encodeCp932(page.text).bytes, {}};
}

Status MakeList(const QString& appFolder, const Settings& settings, const FormFields& fields,
                const ListPageEntries& list) {
  PageContext context{TemplateSet(templateFolderPath(appFolder, settings.TemplatePath)),
                      PageValues::from(settings, fields)};
  const QString outputFolder = outputFolderPath(appFolder, fields.outputFolder);
  ListPageEntries withLengths = list;
  withLengths.clipSeconds = clipLengths(outputFolder, list.entries);
  ListPageBytes page = listPageBytes(context, settings.rowWidth(), withLengths);
  if (!page.error.ok) return page.error;
  return writePageBytes(outputFolder, context.values.header + kListPageSuffix,
                        std::move(page.bytes));
}

}  // namespace album
