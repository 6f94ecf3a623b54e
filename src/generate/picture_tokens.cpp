#include "generate/picture_tokens.h"

#include <array>

#include "generate/page_names.h"
#include "imagelist/album_paths.h"
#include "imagelist/picture_facts.h"

namespace album {

namespace {

const QString kScreen = QStringLiteral("SCREENSCREEN");
const QString kSrcset = QStringLiteral("SRCSETSRCSET");
const QString kWidth = QStringLiteral("WIDTHWIDTH");
const QString kHeight = QStringLiteral("HEIGHTHEIGHT");
const QString kPreviousScreen = QStringLiteral("PREVSCREEN");
const QString kNextScreen = QStringLiteral("NEXTSCREEN");
const QString kOriginalLink = QStringLiteral("ORIGINALLINK");
const QString kTaken = QStringLiteral("TAKENTAKEN");
const QString kCamera = QStringLiteral("CAMERACAMERA");

const std::array<const QString*, 9> kTokens = {&kScreen,         &kSrcset,     &kWidth,
                                               &kHeight,         &kPreviousScreen, &kNextScreen,
                                               &kOriginalLink,   &kTaken,      &kCamera};

// The address of a copy from a page of the output folder: the copies' folders lie beside it.
QString copyAddress(int side, const QString& name) {
  return QStringLiteral("../") + screenCopiesFolderName(side) + u'/' + nameValue(name);
}

}  // namespace

bool usesPictureTokens(const QString& templateText) {
  for (const QString* token : kTokens)
    if (templateText.contains(*token)) return true;
  return false;
}

void appendPictureSteps(std::vector<Replacement>& steps, const QString& outputFolder,
                        const QString& picture, const QString& previous, const QString& next,
                        bool linkOriginals) {
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(outputFolder);
  const std::optional<QString> file = paths.picture(picture);
  const PictureFacts facts = file ? readPictureFacts(*file) : PictureFacts{};
  const int smallest = kScreenCopySides[0];

  // Each copy with its width; a copy that would be no larger than the one before it is the
  // picture's own size again and is left out.
  QString srcset;
  QSize shown;
  if (facts.upright) {
    QSize before;
    for (const int side : kScreenCopySides) {
      const QSize size = screenCopySize(*facts.upright, side);
      if (size == before) break;
      if (!shown.isValid()) shown = size;
      if (!srcset.isEmpty()) srcset += QStringLiteral(", ");
      srcset += copyAddress(side, picture) + u' ' + QString::number(size.width()) + u'w';
      before = size;
    }
  } else {
    srcset = copyAddress(smallest, picture);
  }

  steps.push_back({kScreen, copyAddress(smallest, picture)});
  steps.push_back({kSrcset, srcset});
  steps.push_back({kWidth, shown.isValid() ? QString::number(shown.width()) : QString()});
  steps.push_back({kHeight, shown.isValid() ? QString::number(shown.height()) : QString()});
  steps.push_back({kPreviousScreen, copyAddress(smallest, previous)});
  steps.push_back({kNextScreen, copyAddress(smallest, next)});
  steps.push_back({kOriginalLink, linkOriginals ? QStringLiteral("<a class=\"original\" href=\"../images/") +
                                                      nameValue(picture) +
                                                      QStringLiteral("\">元の写真</a>")
                                                : QString()});
  steps.push_back({kTaken, facts.exif.dateTaken});
  steps.push_back({kCamera, nameValue(facts.exif.cameraModel)});
}

}  // namespace album
