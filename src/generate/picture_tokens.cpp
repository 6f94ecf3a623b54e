#include "generate/picture_tokens.h"

#include <QList>
#include <array>
#include <optional>

#include "clips/clip_facts.h"
#include "clips/clip_web_copy.h"
#include "generate/album_survey.h"
#include "generate/camera_tokens.h"
#include "generate/page_names.h"
#include "imagelist/album_paths.h"
#include "imagelist/picture_facts.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace album {

namespace {

const QString kScreen = QStringLiteral("SCREENSCREEN");
const QString kSrcset = QStringLiteral("SRCSETSRCSET");
// The srcset of the AVIFs beside the copies, for a <source type="image/avif"> before the <img>:
// empty while there are none, and a browser passes over a <source> without candidates.
const QString kAvifSrcset = QStringLiteral("AVIFSRCSET");
const QString kWidth = QStringLiteral("WIDTHWIDTH");
const QString kHeight = QStringLiteral("HEIGHTHEIGHT");
const QString kPreviousScreen = QStringLiteral("PREVSCREEN");
const QString kNextScreen = QStringLiteral("NEXTSCREEN");
const QString kOriginalLink = QStringLiteral("ORIGINALLINK");
const QString kTaken = QStringLiteral("TAKENTAKEN");
const QString kCamera = QStringLiteral("CAMERACAMERA");
// Around the picture of a template that plays clips: a clip's <video> opens before it and closes
// after it, so that the picture (the poster) is what a browser without video shows; empty on a
// picture's page.
const QString kClipStart = QStringLiteral("CLIPSTART");
const QString kClipEnd = QStringLiteral("CLIPEND");

// Around the picture of a Live Photo's still: the element that holds the picture and, hidden
// until a press on the picture plays it, the clip taken with it; empty on every other page.
const QString kLiveStart = QStringLiteral("LIVESTART");
const QString kLiveEnd = QStringLiteral("LIVEEND");

const std::array<const QString*, 14> kTokens = {
    &kScreen,    &kSrcset,  &kAvifSrcset, &kWidth,     &kHeight,
    &kPreviousScreen, &kNextScreen, &kOriginalLink, &kTaken, &kCamera,
    &kClipStart, &kClipEnd, &kLiveStart,  &kLiveEnd};

// The addresses of a picture's files from a page of the output folder: the copies' folders and
// "images" lie beside it.
QString copyFileAddress(int side, const QString& fileName) {
  return QStringLiteral("../") + screenCopiesFolderName(side) + u'/' + nameValue(fileName);
}
QString copyAddress(int side, const QString& name) {
  return copyFileAddress(side, screenCopyFileName(name));
}
QString originalAddress(const QString& name) {
  return QStringLiteral("../images/") + nameValue(name);
}

// A clip's poster and web copy from a page of the output folder.
QString clipFileAddress(const QString& fileName) {
  return QStringLiteral("../") + QLatin1String(kClipsWebFolderName) + u'/' + nameValue(fileName);
}

// The screen-size copies of a picture that are on disk now, smallest first. Pages may be written
// before the copies are made, and some pictures never get any (a GIF: its format cannot be
// written), so a page names only what it finds.
QList<int> existingCopySides(const AlbumPaths& paths, const QString& picture,
                             const AlbumSurvey* survey) {
  QList<int> sides;
  if (!paths.picture(picture)) return sides;
  const QString copy = screenCopyFileName(picture);
  for (const int side : kScreenCopySides)
    if (survey ? survey->fileExists(paths.screenCopies(side), copy)
               : FileExists(joinPath(paths.screenCopies(side), copy)))
      sides << side;
  return sides;
}

// What a page shows of a picture: the address its <img> loads and that file's size when the
// header tells it (never a guess), and the srcsets of the copies and of their AVIFs that exist.
struct ShownPicture {
  QString address;
  QSize size;
  QString srcset;
  QString avifSrcset;
};

void appendCandidate(QString& srcset, const QString& candidate) {
  if (!srcset.isEmpty()) srcset += QStringLiteral(", ");
  srcset += candidate;
}

// The smallest copy there is; without one the original, so that a page written before the
// copies still shows its picture. With the originals kept unpublished, or an original browsers
// do not show (a HEIC, a TIFF), it names the copy that is still to be made instead.
ShownPicture shownPicture(const AlbumPaths& paths, const QString& picture,
                          const std::optional<QSize>& upright, bool linkOriginals,
                          const AlbumSurvey* survey) {
  ShownPicture shown;
  QSize before;
  const QString avif = screenAvifFileName(picture);
  for (const int side : existingCopySides(paths, picture, survey)) {
    const QSize size = upright ? screenCopySize(*upright, side) : QSize();
    if (shown.address.isEmpty()) {
      shown.address = copyAddress(side, picture);
      shown.size = size;
    }
    // A copy no larger than the one before it is the picture's own size again.
    if (!size.isValid() || size == before) continue;
    const QString width = u' ' + QString::number(size.width()) + u'w';
    appendCandidate(shown.srcset, copyAddress(side, picture) + width);
    if (!avif.isEmpty() && (survey ? survey->fileExists(paths.screenCopies(side), avif)
                                   : FileExists(joinPath(paths.screenCopies(side), avif))))
      appendCandidate(shown.avifSrcset, copyFileAddress(side, avif) + width);
    before = size;
  }
  if (!shown.address.isEmpty()) return shown;
  // A picture of which no copy can be made at all (no extension, one no reader knows) has
  // nothing better to show than itself.
  if (linkOriginals && (browsersShow(picture) || copyWriteFormat(picture).isEmpty())) {
    shown.address = originalAddress(picture);
    if (upright) shown.size = *upright;
  } else {
    shown.address = copyAddress(kScreenCopySides[0], picture);
  }
  return shown;
}

// What a neighbour's page shows first: a clip's poster, a picture's copy (or original).
QString neighbourAddress(const AlbumPaths& paths, const QString& name, bool linkOriginals,
                         const AlbumSurvey* survey) {
  if (isClipName(name)) return clipFileAddress(clipPosterFileName(name));
  return shownPicture(paths, name, std::nullopt, linkOriginals, survey).address;
}

// A clip's page: its poster stands where a picture would (a template that predates clips shows
// it, with a link to the clip where the original's link would be), and the <video> around it
// plays the web copy at the poster's size, so nothing moves when it starts. The web copy holds
// nothing of the phone's, so it is linked even with the originals held back.
void appendClipSteps(std::vector<Replacement>& steps, const AlbumPaths& paths,
                     const std::optional<QString>& file,
                     const QString& clip, const QString& previous, const QString& next,
                     bool linkOriginals, const AlbumSurvey* survey) {
  const std::optional<ClipFacts> facts = file ? readClipFacts(*file) : std::nullopt;
  const QSize size = facts ? clipWebSize(*facts) : QSize();
  const QString width = size.isValid() ? QString::number(size.width()) : QString();
  const QString height = size.isValid() ? QString::number(size.height()) : QString();
  const QString poster = clipFileAddress(clipPosterFileName(clip));
  const QString web = clipFileAddress(clipWebFileName(clip));
  steps.push_back({kScreen, poster});
  steps.push_back({kSrcset, QString()});
  steps.push_back({kAvifSrcset, QString()});
  steps.push_back({kWidth, width});
  steps.push_back({kHeight, height});
  steps.push_back({kPreviousScreen, neighbourAddress(paths, previous, linkOriginals, survey)});
  steps.push_back({kNextScreen, neighbourAddress(paths, next, linkOriginals, survey)});
  steps.push_back({kOriginalLink, QStringLiteral("<a class=\"clip\" href=\"") + web +
                                      QStringLiteral("\">動画を再生</a>")});
  steps.push_back({kTaken, QString()});
  steps.push_back({kCamera, QString()});
  appendCameraSteps(steps, nullptr);
  steps.push_back({kClipStart,
                   QStringLiteral("<video id=\"clip\" controls playsinline preload=\"metadata\" "
                                  "poster=\"%1\" width=\"%2\" height=\"%3\" src=\"%4\">")
                       .arg(poster, width, height, web)});
  steps.push_back({kClipEnd, QStringLiteral("</video>")});
  steps.push_back({kLiveStart, QString()});
  steps.push_back({kLiveEnd, QString()});
}

// A Live Photo's still: its clip's web copy stands beside the picture, hidden, at the picture's
// size and with the picture as its poster, so that nothing moves when it plays in its place. It
// is named only once the thumbnails' run has made it: a page written before shows the still.
void appendLiveSteps(std::vector<Replacement>& steps, const AlbumPaths& paths,
                     const QString& liveClip, const ShownPicture& shown, const QString& width,
                     const QString& height, const AlbumSurvey* survey) {
  const QString web = clipWebFileName(liveClip);
  if (liveClip.isEmpty() || !(survey ? survey->fileExists(paths.clipsWeb(), web)
                                     : FileExists(joinPath(paths.clipsWeb(), web)))) {
    steps.push_back({kLiveStart, QString()});
    steps.push_back({kLiveEnd, QString()});
    return;
  }
  steps.push_back({kLiveStart, QStringLiteral("<div class=\"live\">")});
  steps.push_back(
      {kLiveEnd, QStringLiteral("<video class=\"live\" src=\"%1\" poster=\"%2\" width=\"%3\" "
                                "height=\"%4\" playsinline preload=\"none\" hidden></video>"
                                "<button type=\"button\" class=\"live-mark\" "
                                "title=\"長押しで動画を再生\">LIVE</button></div>")
                     .arg(clipFileAddress(clipWebFileName(liveClip)), shown.address, width,
                          height)});
}

}  // namespace

bool usesPictureTokens(const QString& templateText) {
  for (const QString* token : kTokens)
    if (templateText.contains(*token)) return true;
  return usesCameraTokens(templateText);
}

void appendPictureSteps(std::vector<Replacement>& steps, const QString& outputFolder,
                        const QString& picture, const QString& previous, const QString& next,
                        bool linkOriginals, const QString& liveClip,
                        const AlbumSurvey* survey) {
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(outputFolder);
  const std::optional<QString> file = paths.picture(picture);
  if (isClipName(picture)) {
    appendClipSteps(steps, paths, file, picture, previous, next, linkOriginals, survey);
    return;
  }
  const auto surveyed = [&]() -> PictureFacts {
    const SurveyedPicture* found = file ? survey->picture(picture) : nullptr;
    return found ? found->facts : PictureFacts{};
  };
  const PictureFacts facts = survey ? surveyed() : file ? readPictureFacts(*file) : PictureFacts{};
  const ShownPicture shown = shownPicture(paths, picture, facts.upright, linkOriginals, survey);
  // Only the neighbours' addresses count: their sizes are their own pages' business.
  const auto neighbour = [&](const QString& name) {
    return neighbourAddress(paths, name, linkOriginals, survey);
  };

  const QString width = shown.size.isValid() ? QString::number(shown.size.width()) : QString();
  const QString height = shown.size.isValid() ? QString::number(shown.size.height()) : QString();
  steps.push_back({kScreen, shown.address});
  steps.push_back({kSrcset, shown.srcset});
  steps.push_back({kAvifSrcset, shown.avifSrcset});
  steps.push_back({kWidth, width});
  steps.push_back({kHeight, height});
  steps.push_back({kPreviousScreen, neighbour(previous)});
  steps.push_back({kNextScreen, neighbour(next)});
  steps.push_back({kOriginalLink, linkOriginals ? QStringLiteral("<a class=\"original\" href=\"") +
                                                      originalAddress(picture) +
                                                      QStringLiteral("\">元の写真</a>")
                                                : QString()});
  steps.push_back({kTaken, facts.metadata.dateTaken});
  steps.push_back({kCamera, nameValue(facts.metadata.cameraModel)});
  appendCameraSteps(steps, &facts.metadata);
  steps.push_back({kClipStart, QString()});
  steps.push_back({kClipEnd, QString()});
  appendLiveSteps(steps, paths, liveClip, shown, width, height, survey);
}

}  // namespace album
