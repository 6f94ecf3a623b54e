#include "generate/index_page.h"

#include "generate/page_context.h"
#include "generate/page_file.h"
#include "generate/page_names.h"
#include "imagelist/list_procedures.h"
#include "platform/path_names.h"

namespace album {

Status MakeIndex(PageContext& context, const QString& outputFolder, const ImageList& list) {
  static const QString kTitleToken = QStringLiteral("TTTTTT");
  static const QString kImage = QStringLiteral("IIIIII");

  Status error;
  const QString* templ = context.templates.text(kIndexTemplate, &error);
  if (!templ) return error;
  // The run never gets here with an empty list; the top entry is taken whatever its kind.
  const QString first = list.isEmpty() ? QString() : GetFN(list.entry(0));
  QString text = *templ;
  replaceToken(text, kTitleToken, nameValue(context.values.header));
  replaceToken(text, kImage, nameValue(GetBaseName(first)));
  applyPageWideTokens(text, context.values);
  if (holdsMarkedNames(text)) text = placeNames(text);
  return writePage(outputFolder, context.values.header + QStringLiteral("-index.html"), text);
}

}  // namespace album
