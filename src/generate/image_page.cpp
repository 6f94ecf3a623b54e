#include "generate/image_page.h"

#include "generate/page_context.h"
#include "generate/page_file.h"
#include "platform/path_names.h"

ImagePageText buildImagePage(PageContext& context, const QString& PPPPPP, const QString& NNNNNN,
                             const QString& IIIIII, int index, int ImageCount,
                             const QString& Comment) {
  static const QString kPrevious = QStringLiteral("PPPPPP");
  static const QString kNext = QStringLiteral("NNNNNN");
  static const QString kImage = QStringLiteral("IIIIII");
  static const QString kPage = QStringLiteral("PGPGPG");

  ImagePageText page;
  const QString* templ = context.templates.text(kImageTemplate, &page.error);
  if (!templ) return page;
  page.text = *templ;
  replaceToken(page.text, kPrevious, GetBaseName(PPPPPP));
  replaceToken(page.text, kNext, GetBaseName(NNNNNN));
  replaceToken(page.text, kImage, IIIIII);
  replaceToken(page.text, kPage, QString::number(index) + u'/' + QString::number(ImageCount));
  applyPageWideTokens(page.text, context.values, &Comment);
  return page;
}

Status MakeImage(PageContext& context, const QString& PPPPPP, const QString& NNNNNN,
                 const QString& IIIIII, int index, int ImageCount, const QString& path,
                 const QString& Comment) {
  // The entry's name comes from a list the user may not have written: a name with a folder in
  // it would put its page outside the output folder.
  if (!isPlainFileName(IIIIII))
    return Status::Error(
        IIIIII, QStringLiteral("画像のファイル名にフォルダの区切りが含まれているため、ページを書き込みません"));
  ImagePageText page = buildImagePage(context, PPPPPP, NNNNNN, IIIIII, index, ImageCount, Comment);
  if (!page.error.ok) return page.error;
  return writePage(path, GetBaseName(IIIIII) + QStringLiteral(".html"), page.text);
}
