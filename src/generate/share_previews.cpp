#include "generate/share_previews.h"

#include <QUrl>

#include "clips/clip_facts.h"
#include "generate/attribute_text.h"
#include "generate/image_page.h"
#include "generate/page_names.h"
#include "imagelist/album_paths.h"
#include "imagelist/picture_facts.h"
#include "platform/path_names.h"
#include "settings/album_file_names.h"

namespace album {

namespace {

// The side of the copy a preview shows: large enough for every chat's card, and the copy every
// picture has.
constexpr int kPreviewSide = 1280;

// An attribute value of ours between double quotes: the addresses hold no quote once encoded,
// but a path may hold "&".
QString attributeSafe(QString text) {
  return text.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;"));
}

QString metaTag(const char* kind, const char* key, const QString& value) {
  return QStringLiteral("<meta %1=\"%2\" content=\"%3\">")
      .arg(QLatin1String(kind), QLatin1String(key), value);
}

// The tags in their order; the values are either our own encoded addresses or tokens of the page
// that later steps fill in the form an attribute needs (HDHDHD, PGPGPG, ALTALT).
QString tags(const QString& title, const QString& description, const QString& image,
             const QString& url) {
  QStringList lines;
  lines << metaTag("property", "og:title", title);
  if (!description.isEmpty()) lines << metaTag("property", "og:description", description);
  if (!image.isEmpty()) lines << metaTag("property", "og:image", attributeSafe(image));
  lines << metaTag("property", "og:url", attributeSafe(url));
  lines << metaTag("name", "twitter:card",
                   image.isEmpty() ? QStringLiteral("summary")
                                   : QStringLiteral("summary_large_image"));
  return lines.join(QStringLiteral("\r\n"));
}

// The picture a preview of a page of `picture` shows: the copy the page is made for, whether or
// not it is there yet (a preview is fetched once the album is published, copies and all).
QString previewImage(const PageValues& values, const QString& picture) {
  if (picture.isEmpty()) return {};
  if (isClipName(picture))
    return albumFileAddress(values.publicAddress, QLatin1String(kClipsWebFolderName),
                            clipPosterFileName(picture));
  if (copyWriteFormat(picture).isEmpty())  // a GIF: its page shows the original
    return values.linkOriginals ? albumFileAddress(values.publicAddress, QStringLiteral("images"),
                                                   picture)
                                : QString();
  return albumFileAddress(values.publicAddress, screenCopiesFolderName(kPreviewSide),
                          screenCopyFileName(picture));
}

// The output folder's own name, the folder of the pages below the album folder.
QString pagesFolderName(QString outputFolder) {
  while (outputFolder.size() > 1 && (outputFolder.endsWith(u'/') || outputFolder.endsWith(u'\\')))
    outputFolder.chop(1);
  return GetFileName(outputFolder);
}

}  // namespace

std::optional<QString> publicAlbumAddress(const QString& typed, QString* error) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return QString();
  const auto fail = [&](const QString& why) -> std::optional<QString> {
    if (error) *error = why;
    return std::nullopt;
  };
  const QUrl url(text, QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
    return fail(QStringLiteral("公開アドレスは https:// か http:// で始まる、アルバムのフォルダの"
                               "アドレスで指定してください: %1")
                    .arg(text));
  if (url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
    return fail(QStringLiteral("公開アドレスに ?、#、ユーザー名やパスワードは使えません: %1")
                    .arg(text));
  QUrl folder = url.adjusted(QUrl::NormalizePathSegments);
  folder.setScheme(scheme);
  if (!folder.path().endsWith(u'/')) folder.setPath(folder.path() + u'/');
  return QString::fromLatin1(folder.toEncoded());
}

QString albumFileAddress(const QString& albumAddress, const QString& folder, const QString& name) {
  return albumAddress + QString::fromLatin1(QUrl::toPercentEncoding(folder)) + u'/' +
         QString::fromLatin1(QUrl::toPercentEncoding(name));
}

const QString& shareToken() {
  static const QString kShare = QStringLiteral("SHARESHARE");
  return kShare;
}

QString imageShareTags(const PageValues& values, const ImagePageEntry& page) {
  if (values.publicAddress.isEmpty()) return {};
  const QString url = albumFileAddress(values.publicAddress, pagesFolderName(page.folder),
                                       GetBaseName(page.picture) + QStringLiteral(".html"));
  // ALTALT is the comment's plain text and is filled last, so nothing in the comment reaches
  // into the tag.
  return tags(QStringLiteral("HDHDHD 写真 PGPGPG"),
              attributeText(page.comment).isEmpty() ? QString() : QStringLiteral("ALTALT"),
              previewImage(values, page.picture), url);
}

QString indexShareTags(const PageValues& values, const QString& outputFolder,
                       const QString& cover, int pictureCount) {
  if (values.publicAddress.isEmpty()) return {};
  const QString url = albumFileAddress(values.publicAddress, pagesFolderName(outputFolder),
                                       values.header + indexPageSuffix());
  return tags(QStringLiteral("HDHDHD"),
              QStringLiteral("写真 %1 枚").arg(pictureCount), previewImage(values, cover), url);
}

}  // namespace album
