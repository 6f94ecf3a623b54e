#include "tools/thumbnail_maker.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <utility>

#include "clips/clip_facts.h"
#include "imagelist/album_paths.h"
#include "imagelist/list_procedures.h"
#include "imagelist/live_photos.h"
#include "imagelist/picture_facts.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/text_file.h"
#include "settings/originals_option.h"
#include "settings/template_folder.h"
#include "tools/clip_files.h"
#include "tools/screen_copy.h"
#include "tools/thumbnail_image.h"
#include "tools/thumbnail_size.h"
#include "tools/tools_log.h"

namespace album {

const QString kNoOutputFolderMessage = QStringLiteral("出力フォルダが指定されていません");

namespace {

bool isInside(const QString& canonicalPath, const QString& canonicalFolder) {
  return !canonicalPath.isEmpty() && canonicalPath.startsWith(canonicalFolder + u'/');
}

struct Task {
  int order;  // position among the picture names, to report failures in list order
  QString name;
  QString picture;
  QString thumbnail;       // empty when the thumbnail is up to date
  QString smallThumbnail;  // made with the thumbnail, from it
  QByteArray format;
  QList<ScreenCopyTarget> screens;  // the copies to make, largest first
  ClipTargets clip;                 // a clip's files instead (clip.clip set)
};

enum class TargetState { Make, UpToDate, Refused };

// Whether a file made from the picture is to be made, is up to date, or must not be written
// (*reason says why).
TargetState targetState(const QString& target, const QFileInfo& picture,
                        const QString& imagesCanonical, QString* reason) {
  const QFileInfo info(target);
  if (!info.exists() && !info.isSymLink()) return TargetState::Make;
  if (info.isDir()) {
    *reason = QStringLiteral("同じ名前のフォルダがあるため作成しません");
    return TargetState::Refused;
  }
  // A link into the images folder must not look like a file that can be replaced.
  if (isInside(info.canonicalFilePath(), imagesCanonical)) {
    *reason = QStringLiteral("imagesフォルダのファイルを指しているため上書きしません");
    return TargetState::Refused;
  }
  if (info.exists() && info.lastModified() >= picture.lastModified())
    return TargetState::UpToDate;
  return TargetState::Make;
}

// The files of one picture from one decode: at the screen copies' size when they are made, else
// at the thumbnail's. The small thumbnail is the thumbnail scaled down by half.
Status makePictureFiles(const Task& task, int thumbnailSide, AvifStyle avifStyle,
                        const std::atomic<bool>& cancel, const ClipProgress& clipProgress) {
  if (!task.clip.clip.isEmpty())
    return makeClipFiles(task.clip, thumbnailSide, cancel, clipProgress);
  Status error;
  std::optional<QImage> thumbnail;
  if (task.screens.isEmpty()) {
    thumbnail = loadThumbnailImage(task.picture, thumbnailSide, &error);
    if (!thumbnail) return error;
  } else {
    std::optional<QImage> upright =
        loadUprightImage(task.picture, std::max(task.screens.first().side, thumbnailSide), &error);
    if (!upright) return error;
    // Scaled before the copies, which take the decoded picture over and free it early; written
    // after them, as before.
    if (!task.thumbnail.isEmpty())
      thumbnail = upright->scaled(thumbnailSize(upright->size(), thumbnailSide),
                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Status screens =
        writeScreenCopies(*std::move(upright), task.screens, task.format, avifStyle);
    if (!screens.ok || task.thumbnail.isEmpty()) return screens;
  }
  const Status written = writeThumbnailFile(*thumbnail, task.thumbnail, task.format);
  if (!written.ok) return written;
  const QImage small =
      thumbnail->scaled(thumbnailSize(thumbnail->size(), std::max(1, thumbnailSide / 2)),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return writeThumbnailFile(small, task.smallThumbnail, task.format);
}

struct OrderedFailure {
  int order;
  ThumbnailFailure failure;
};

}  // namespace

ThumbnailJob ThumbnailJob::forAlbum(const QString& appFolder, const Settings& settings,
                                    const FormFields& fields, ImageList& list) {
  GetFilelist(list);
  QStringList names;
  // GetFilelist keeps the old numbering for an empty list: an empty list has no pages.
  if (!list.isEmpty()) {
    for (int p = 0; p < list.pageCount() && p < int(list.pageIndex().size()); ++p) {
      const int row = list.pageIndex()[p];
      if (row >= 0 && row < list.count()) names << GetFN(list.entry(row));
    }
  }
  // The same folders the pages are written from and into.
  ThumbnailJob job(outputFolderPath(appFolder, fields.outputFolder),
                   templateFolderPath(appFolder, settings.TemplatePath), std::move(names));
  job.m_places = settings.answers.places;
  return job;
}

ThumbnailJob::ThumbnailJob(QString outputFolder, QString templateFolder, QStringList pictureNames)
    : m_outputFolder(std::move(outputFolder)),
      m_templateFolder(std::move(templateFolder)),
      m_pictureNames(std::move(pictureNames)) {}

ThumbnailReport ThumbnailJob::run(const ThumbnailProgress& progress,
                                  const std::atomic<bool>& cancel, int threads) const {
  ThumbnailReport report;
  const auto stop = [&](const QString& why) {
    qCWarning(lcTools) << "thumbnails not made for" << m_outputFolder << ":" << why;
    report.stopped = why;
    return report;
  };
  if (m_outputFolder.isEmpty()) return stop(kNoOutputFolderMessage);
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(m_outputFolder);
  const QString images = paths.images();
  if (!FolderExists(images)) return stop(kNoImagesFolderMessage);
  const QString thumbnails = paths.thumbnails();
  const QString smallThumbnails = paths.smallThumbnails();
  const QString imagesCanonical = QFileInfo(images).canonicalFilePath();
  if (FolderExists(thumbnails) && QFileInfo(thumbnails).canonicalFilePath() == imagesCanonical)
    return stop(QStringLiteral(
        "thumbnailsフォルダがimagesフォルダと同じ場所を指しているため、画像を上書きしないよう作成を"
        "中止しました"));

  const ThumbnailSide side = readThumbnailSide(m_templateFolder);
  report.side = side.pixels;
  if (!side.note.isEmpty()) report.notes << side.note;

  // Sort the pages into up to date, not to be made, and to make. Only file-name checks and
  // stat calls here; the pictures are opened by the workers.
  QList<Task> tasks;
  QList<OrderedFailure> failures;
  QSet<QString> seen;
  QSet<QString> copyNames;  // of the screen-size copies, which must not be shared
  // The clips kept beside Live Photos' stills: each gets its web copy, for its still's page.
  const LivePhotos live = LivePhotos::inFolder(images, m_pictureNames);
  QSet<QString> liveClips;
  for (int i = 0; i < m_pictureNames.size(); ++i) {
    const QString& name = m_pictureNames[i];
    // A hand-made "spacer.gif/x" is a page but shows a spacer cell, no thumbnail.
    if (isSpecialEntry(name) || seen.contains(name)) continue;
    seen.insert(name);
    auto fail = [&](StatusKind kind, const QString& reason) {
      failures.append({i, {name, reason, kind}});
    };
    if (!isPlainFileName(name)) {
      fail(StatusKind::BadData, QStringLiteral("imagesフォルダの外を指す名前のため作成しません"));
      continue;
    }
    const QString picture = joinPath(images, name);
    const QFileInfo pictureInfo(picture);
    if (!pictureInfo.isFile()) {
      fail(StatusKind::NotFound, QStringLiteral("imagesフォルダに画像ファイルがありません"));
      continue;
    }
    if (const QString clip = live.clipOf(name); !clip.isEmpty() && !liveClips.contains(clip)) {
      liveClips.insert(clip);
      const QString clipPath = joinPath(images, clip);
      const QString web = joinPath(paths.clipsWeb(), clipWebFileName(clip));
      QString why;
      switch (targetState(web, QFileInfo(clipPath), imagesCanonical, &why)) {
        case TargetState::Make:
          // Its web copy alone: the still is its poster and has its own thumbnails.
          tasks.append(
              Task{i, clip, clipPath, {}, {}, {}, {}, ClipTargets{clipPath, {}, web, {}, {}, {}}});
          break;
        case TargetState::UpToDate:
          ++report.clipsSkipped;
          break;
        case TargetState::Refused:
          failures.append({i, {clip, why, StatusKind::Exists}});
          break;
      }
    }
    const QString thumbnailName = thumbnailFileName(name);
    const QString target = joinPath(thumbnails, thumbnailName);
    const QString smallTarget = joinPath(smallThumbnails, thumbnailName);
    QString reason;
    // The two sizes of thumbnail are made together: both are up to date, or both are made.
    TargetState thumbnailState = targetState(target, pictureInfo, imagesCanonical, &reason);
    if (thumbnailState != TargetState::Refused) {
      const TargetState smallState =
          targetState(smallTarget, pictureInfo, imagesCanonical, &reason);
      if (smallState != TargetState::UpToDate) thumbnailState = smallState;
    }
    if (thumbnailState == TargetState::Refused) {
      fail(StatusKind::Exists, reason);
      continue;
    }
    if (thumbnailState == TargetState::UpToDate) {
      qCDebug(lcTools) << "thumbnail up to date:" << target;
      ++report.skipped;
    }
    if (isClipName(name)) {
      // A clip's poster and web copy, with its thumbnails made from the poster.
      ClipTargets clip;
      clip.clip = picture;
      clip.existingPoster = joinPath(paths.clipsWeb(), clipPosterFileName(name));
      const QString web = joinPath(paths.clipsWeb(), clipWebFileName(name));
      bool refused = false;
      for (const auto& [path, slot] : {std::pair{clip.existingPoster, &clip.poster},
                                       std::pair{web, &clip.web}}) {
        const TargetState state = targetState(path, pictureInfo, imagesCanonical, &reason);
        if (state == TargetState::Make) *slot = path;
        refused = refused || state == TargetState::Refused;
      }
      if (refused) {
        fail(StatusKind::Exists, reason);
        continue;
      }
      if (thumbnailState == TargetState::Make) {
        clip.thumbnail = target;
        clip.smallThumbnail = smallTarget;
      }
      if (clip.poster.isEmpty() && clip.web.isEmpty()) ++report.clipsSkipped;
      if (!clip.thumbnail.isEmpty() || !clip.poster.isEmpty() || !clip.web.isEmpty())
        tasks.append(Task{i, name, picture, clip.thumbnail, clip.smallThumbnail, {}, {}, clip});
      continue;
    }
    const QByteArray format = copyWriteFormat(thumbnailName);
    if (format.isEmpty()) {
      // Neither a thumbnail nor copies can be written in the picture's format.
      if (thumbnailState == TargetState::UpToDate) continue;
      const QString extension = GetExtensionName(thumbnailName);
      fail(StatusKind::Other,
           extension.isEmpty()
               ? QStringLiteral("拡張子がないため、書き出す形式を決められません")
               : QStringLiteral("%1形式のサムネイルは書き出せません").arg(extension));
      continue;
    }
    Task task{i, name, picture, {}, {}, format, {}, {}};
    if (thumbnailState == TargetState::Make) {
      task.thumbnail = target;
      task.smallThumbnail = smallTarget;
    }
    // The largest copy first: it is the one the decode is sized for.
    bool screensRefused = false;
    const QString copyName = screenCopyFileName(name);
    // Only a picture named like another's copy (IMG_1.HEIC.jpg beside IMG_1.HEIC) comes here.
    if (copyNames.contains(copyName)) {
      screensRefused = true;
      reason = QStringLiteral("画面用の写真の名前 %1 が別の写真と重なるため作成しません").arg(copyName);
    }
    copyNames.insert(copyName);
    const QString avifName = m_avif ? screenAvifFileName(name) : QString();
    for (auto copySide = std::rbegin(kScreenCopySides);
         !screensRefused && copySide != std::rend(kScreenCopySides); ++copySide) {
      // The copy and its AVIF are checked alike; either is made alone when only it is missing
      // or outdated, from the one decode.
      ScreenCopyTarget copy{*copySide, {}, {}};
      for (const auto& [file, slot] :
           {std::pair{copyName, &copy.path}, std::pair{avifName, &copy.avif}}) {
        if (file.isEmpty() || screensRefused) continue;
        const QString path = joinPath(paths.screenCopies(*copySide), file);
        switch (targetState(path, pictureInfo, imagesCanonical, &reason)) {
          case TargetState::Make:
            *slot = path;
            break;
          case TargetState::UpToDate:
            break;
          case TargetState::Refused:
            screensRefused = true;
            break;
        }
      }
      if (!copy.path.isEmpty() || !copy.avif.isEmpty()) task.screens.append(copy);
    }
    if (screensRefused) {
      fail(StatusKind::Exists, reason);
      task.screens.clear();
    } else if (task.screens.isEmpty()) {
      ++report.screenSkipped;
    }
    if (!task.thumbnail.isEmpty() || !task.screens.isEmpty()) tasks.append(task);
  }

  const auto anyTask = [&](auto wanted) {
    return std::any_of(tasks.begin(), tasks.end(), wanted);
  };
  // The folders the tasks write into, made when missing; one that cannot be made stops the run.
  QList<QString> folders;
  if (anyTask([](const Task& t) { return !t.thumbnail.isEmpty(); }))
    folders << thumbnails << smallThumbnails;
  if (anyTask([](const Task& t) { return !t.screens.isEmpty(); }))
    for (const int copySide : kScreenCopySides) folders << paths.screenCopies(copySide);
  if (anyTask([](const Task& t) { return !t.clip.poster.isEmpty() || !t.clip.web.isEmpty(); }))
    folders << paths.clipsWeb();
  for (const QString& folder : folders) {
    if (FolderExists(folder)) continue;
    const Status created = CreateFolder(folder);
    if (!created.ok) {
      report.skipped = report.screenSkipped = report.clipsSkipped = 0;
      return stop(QStringLiteral("%1フォルダを作成できません: %2")
                      .arg(QFileInfo(folder).fileName(), created.message()));
    }
  }

  const int total = int(tasks.size());
  if (progress) progress(0, total, 0);
  if (total > 0) {
    std::atomic<int> next{0};
    QMutex mutex;  // guards report.made, failures, done, the parts under way and the progress calls
    int done = 0;
    // How far each clip under way has come, and their sum, for the calls in between.
    QHash<int, double> parts;
    double underWay = 0;
    const auto partDone = [&](int k, double part) {
      QMutexLocker lock(&mutex);
      double& was = parts[k];
      underWay += part - was;
      was = part;
      if (progress) progress(done, total, std::max(0.0, underWay));
    };
    auto worker = [&] {
      for (;;) {
        if (cancel.load()) return;
        const int k = next.fetch_add(1);
        if (k >= total) return;
        const Task& task = tasks[k];
        ClipProgress clipProgress;
        if (progress && !task.clip.clip.isEmpty())
          clipProgress = [&partDone, k](double part) { partDone(k, part); };
        const Status status = makePictureFiles(task, report.side,
                                               m_avif.value_or(kScreenAvifStyle), cancel,
                                               clipProgress);
        QMutexLocker lock(&mutex);
        if (const auto part = parts.constFind(k); part != parts.cend()) {
          underWay -= *part;
          parts.erase(part);
          // What is left of the sums' rounding once no clip is under way.
          if (parts.isEmpty()) underWay = 0;
        }
        // A clip's web copy ended by the cancel left nothing: it counts as not started.
        if (status.kind == StatusKind::Cancelled) continue;
        if (status.ok) {
          if (!task.thumbnail.isEmpty()) ++report.made;
          if (!task.screens.isEmpty()) ++report.screenMade;
          if (!task.clip.poster.isEmpty() || !task.clip.web.isEmpty()) ++report.clipsMade;
        } else
          failures.append({task.order, {task.name, status.reason, status.kind}});
        ++done;
        if (progress) progress(done, total, std::max(0.0, underWay));
      }
    };
    const int wanted = threads > 0 ? threads : QThread::idealThreadCount();
    const int workers = std::clamp(wanted, 1, total);
    QThreadPool pool;
    pool.setMaxThreadCount(workers);
    for (int w = 0; w < workers; ++w) pool.start(worker);
    pool.waitForDone();
    report.notStarted = total - done;
  }

  // The place warning travels apart, for the window to ask what to do about it.
  if (m_places == PlaceAnswer::Ask && pagesLinkOriginals(m_templateFolder, m_places))
    report.withPlace = picturesWithPlace(images, m_pictureNames);
  report.notes << originalsNotes(m_templateFolder, images, m_pictureNames,
                                 m_places == PlaceAnswer::Ask ? PlaceAnswer::AsTaken : m_places);
  std::stable_sort(
      failures.begin(), failures.end(),
      [](const OrderedFailure& a, const OrderedFailure& b) { return a.order < b.order; });
  for (OrderedFailure& f : failures) {
    qCWarning(lcTools).noquote() << "picture skipped:" << joinPath(images, f.failure.name) << "-"
                                 << kindName(f.failure.kind) << "-" << f.failure.reason;
    report.failed.append(std::move(f.failure));
  }
  return report;
}

QStringList ThumbnailReport::lines() const {
  QStringList out;
  if (!withPlace.isEmpty()) out << placeWarning(withPlace);
  out << notes;
  if (!stopped.isEmpty()) {
    out << stopped;
    return out;
  }
  out << QStringLiteral("サムネイル: 作成 %1、最新のためそのまま %2、作成できず %3")
             .arg(made)
             .arg(skipped)
             .arg(failed.size());
  out << QStringLiteral("画面用の写真: 作成 %1、最新のためそのまま %2")
             .arg(screenMade)
             .arg(screenSkipped);
  if (clipsMade + clipsSkipped > 0)
    out << QStringLiteral("動画のポスターと再生用の動画: 作成 %1、最新のためそのまま %2")
               .arg(clipsMade)
               .arg(clipsSkipped);
  if (notStarted > 0) out << QStringLiteral("中止しました: 未作成 %1").arg(notStarted);
  for (const ThumbnailFailure& f : failed) out << f.name + QStringLiteral(": ") + f.reason;
  return out;
}

}  // namespace album
