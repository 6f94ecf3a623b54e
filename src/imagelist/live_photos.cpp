#include "imagelist/live_photos.h"

#include <QDirIterator>
#include <QSet>

#include "platform/path_names.h"

namespace album {

namespace {

bool extensionIsOneOf(QStringView name, std::initializer_list<const char16_t*> extensions) {
  const QString extension = GetExtensionName(name).toLower();
  for (const char16_t* e : extensions)
    if (extension == QStringView(e)) return true;
  return false;
}

QString pairKey(QStringView name) { return GetBaseName(name).toCaseFolded(); }

}  // namespace

bool isLiveStillName(QStringView name) {
  return extensionIsOneOf(name, {u"heic", u"heif", u"jpg", u"jpeg"});
}

bool isLiveClipName(QStringView name) { return extensionIsOneOf(name, {u"mov", u"mp4"}); }

QHash<int, int> liveClipsAmong(const QStringList& files) {
  QHash<QString, int> stills;  // base name → the first still's index
  QHash<QString, int> clips;   // base name → the first clip's index
  for (int i = 0; i < files.size(); ++i) {
    const QString name = GetFileName(files[i]);
    QHash<QString, int>* kind = isLiveStillName(name)  ? &stills
                                : isLiveClipName(name) ? &clips
                                                       : nullptr;
    if (kind && !kind->contains(pairKey(name))) kind->insert(pairKey(name), i);
  }
  QHash<int, int> pairs;
  for (auto clip = clips.cbegin(); clip != clips.cend(); ++clip)
    if (const auto still = stills.constFind(clip.key()); still != stills.cend())
      pairs.insert(clip.value(), still.value());
  return pairs;
}

LivePhotos LivePhotos::inFolder(const QString& images, const QStringList& entries) {
  LivePhotos found;
  QSet<QString> stills;
  QSet<QString> listed;
  for (const QString& entry : entries) {
    listed.insert(entry);
    if (isLiveStillName(entry)) stills.insert(pairKey(entry));
  }
  if (stills.isEmpty()) return found;
  // One pass over the folder for the run, unsorted (an album's folder may hold a hundred
  // thousand pictures); the few clips found are sorted by name, so that the choice among
  // several clips of one base name is the same on every run.
  QStringList clips;
  for (QDirIterator it(images, QDir::Files); it.hasNext();) {
    const QString name = it.nextFileInfo().fileName();
    if (isLiveClipName(name) && !listed.contains(name) && stills.contains(pairKey(name)))
      clips << name;
  }
  clips.sort();
  for (const QString& name : clips) found.m_clips[pairKey(name)] << name;
  return found;
}

QString LivePhotos::clipOf(const QString& still) const {
  if (!isLiveStillName(still)) return {};
  const auto clips = m_clips.constFind(pairKey(still));
  if (clips == m_clips.cend()) return {};
  const QString base = GetBaseName(still);
  for (const QString& clip : *clips)
    if (GetBaseName(clip) == base) return clip;
  return clips->first();
}

}  // namespace album
