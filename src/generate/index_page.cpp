#include "generate/index_page.h"

#include "generate/page_context.h"
#include "generate/page_file.h"
#include "generate/page_names.h"
#include "generate/share_previews.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "platform/path_names.h"
#include "settings/album_file_names.h"

namespace album {

Status MakeIndex(PageContext& context, const QString& outputFolder, const ImageList& list) {
  static const QString kTitleToken = QStringLiteral("TTTTTT");
  static const QString kImage = QStringLiteral("IIIIII");
  static const QString kPictureCount = QStringLiteral("COUNTCOUNT");
  static const QString kCover = QStringLiteral("COVERCOVER");

  Status error;
  const QString* templ = context.templates.text(kIndexTemplate, &error);
  if (!templ) return error;
  // The run never gets here with an empty list; the top entry is taken whatever its kind.
  const QString first = list.isEmpty() ? QString() : GetFN(list.entry(0));
  QStringList pageNames;  // the pictures of the pages, in their order
  for (int row = 0; row < list.count(); ++row)
    if (const QString name = GetFN(list.entry(row)); !isSpecialEntry(name)) pageNames << name;
  QString text = *templ;
  // Before every other token, so that a template without them gives the page it always gave.
  replaceToken(text, shareToken(),
               indexShareTags(context.values, outputFolder,
                              pageNames.isEmpty() ? QString() : pageNames[0],
                              int(pageNames.size())));
  replaceToken(text, kPictureCount, QString::number(pageNames.size()));
  replaceToken(text, kCover,
               pageNames.isEmpty() ? QString() : nameValue(thumbnailFileName(pageNames[0])));
  replaceToken(text, kTitleToken, nameValue(context.values.header));
  replaceToken(text, kImage, nameValue(GetBaseName(first)));
  applyPageWideTokens(text, context.values);
  if (holdsMarkedNames(text)) text = placeNames(text);
  return writePage(outputFolder, context.values.header + indexPageSuffix(), text);
}

}  // namespace album
