#include "generate/image_page.h"

#include "generate/page_context.h"
#include "generate/page_file.h"
#include "generate/page_names.h"
#include "generate/picture_tokens.h"
#include "generate/share_previews.h"
#include "platform/cp932.h"
#include "platform/path_names.h"

namespace album {

namespace {

// The steps of an image page: its own tokens, then the page-wide ones with the comment.
std::vector<Replacement> imageSteps(const CompiledTemplate& templ, const PageValues& values,
                                    const ImagePageEntry& page) {
  const QString& previousPage = page.previousPage;
  const QString& nextPage = page.nextPage;
  const QString& picture = page.picture;
  const QString& comment = page.comment;
  static const QString kPrevious = QStringLiteral("PPPPPP");
  static const QString kNext = QStringLiteral("NNNNNN");
  static const QString kImage = QStringLiteral("IIIIII");
  static const QString kPage = QStringLiteral("PGPGPG");
  std::vector<Replacement> steps;
  steps.reserve(20);
  if (templ.text().contains(shareToken()))
    steps.push_back({shareToken(), imageShareTags(values, page)});
  if (usesPictureTokens(templ.text()))
    appendPictureSteps(steps, page.folder, picture, previousPage, nextPage, values.linkOriginals,
                       page.liveClip, page.survey);
  steps.push_back({kPrevious, nameValue(GetBaseName(previousPage))});
  steps.push_back({kNext, nameValue(GetBaseName(nextPage))});
  steps.push_back({kImage, nameValue(picture)});
  steps.push_back({kPage, QString::number(page.index) + u'/' + QString::number(page.pageCount)});
  appendPageWideSteps(steps, values, &comment);
  return steps;
}

}  // namespace

Status MakeImage(PageContext& context, const QString& previousPage, const QString& nextPage,
                 const QString& picture, int index, int pageCount, const QString& path,
                 const QString& comment) {
  Status error;
  const CompiledTemplate* templ = context.templates.compiled(kImageTemplate, &error);
  // A name with a folder in it is refused for that, whatever the template.
  if (!templ && isPlainFileName(picture)) return error;
  return writePrepared(prepareImage(
      templ, context.values,
      {previousPage, nextPage, picture, index, pageCount, path, comment, {}}));
}

PreparedPage prepareImage(const CompiledTemplate* templ, const PageValues& values,
                          const ImagePageEntry& page, Comparison compare) {
  const QString& picture = page.picture;
  // The entry's name comes from a list the user may not have written: a name with a folder in
  // it would put its page outside the output folder.
  if (!isPlainFileName(picture)) {
    PreparedPage refused;
    refused.refusal = Status::Error(
        StatusKind::BadData, picture,
        QStringLiteral(
            "画像のファイル名にフォルダの区切りが含まれているため、ページを書き込みません"));
    return refused;
  }
  return prepareImage(*templ, page, imageSteps(*templ, values, page), compare);
}

std::vector<Replacement> imagePageSteps(const CompiledTemplate& templ, const PageValues& values,
                                        const ImagePageEntry& page) {
  return imageSteps(templ, values, page);
}

QString imagePageName(const QString& picture) {
  return GetBaseName(picture) + QStringLiteral(".html");
}

PreparedPage prepareImage(const CompiledTemplate& templ, const ImagePageEntry& page,
                          const std::vector<Replacement>& steps, Comparison compare) {
  const QString& path = page.folder;
  const QString pageName = imagePageName(page.picture);
  for (const Replacement& step : steps)
    if (holdsMarkedNames(step.value))
      return preparePageBytes(path, pageName, placedPageBytes(templ, steps), compare);
  // One page of many: only the inserted values are encoded; the template's bytes are reused.
  return preparePageBytes(path, pageName, templ.renderBytes(steps), compare);
}

}  // namespace album
