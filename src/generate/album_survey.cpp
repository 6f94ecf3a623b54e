/*
 * Looks up the album's files once, in the constructor: the folder listings first, then each
 * picture's identity and facts, shared out over at most four threads. Afterwards the questions are
 * answered from memory, and the disk is asked only about a folder that was not listed or a place
 * the held facts cannot tell. The threads write through pointers into the picture hash, so no
 * entry may be added or removed between taking those pointers and joining the last thread.
 */
#include "generate/album_survey.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "clips/clip_facts.h"
#include "imagelist/entry_metadata.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/path_names.h"

namespace album {

AlbumSurvey::AlbumSurvey(const AlbumPaths& paths, const QStringList& pictures, bool readFacts,
                         const EarlierFacts& earlier) {
  // The listings and m_images stay empty then: fileExists asks the disk, and picturesWithPlace
  // returns nothing.
  if (!paths.hasAlbumFolder()) return;
  m_images = paths.images();
  QStringList folders{paths.images(), paths.clipsWeb()};
  for (const int side : kScreenCopySides) folders << paths.screenCopies(side);
  for (const QString& folder : folders) m_listings.insert(folder, regularFilesIn(folder));

  // Each picture once, however many entries name it.
  const QSet<QString>& images = m_listings[paths.images()];
  QStringList found;
  for (const QString& name : pictures)
    if (images.contains(name) && !m_pictures.contains(name)) {
      m_pictures.insert(name, {});
      found << name;
    }
  // The look-ups and the headers on several threads, each writing only its own pictures.
  std::vector<SurveyedPicture*> places;
  places.reserve(size_t(found.size()));
  // Taken in a second loop, once every name is inserted, since a growing QHash may move its values
  // and leave earlier pointers dangling.
  for (const QString& name : found) places.push_back(&m_pictures[name]);
  // char and not bool: vector<bool> packs neighbouring flags into shared bytes, which threads
  // could not write independently.
  std::vector<char> keep(places.size(), 1);
  std::atomic<qsizetype> next{0};
  std::atomic<int> read{0};
  const auto work = [&] {
    // fetch_add gives each index to exactly one thread, and a thread held up by a slow file leaves
    // the remaining ones to the others.
    for (qsizetype i; (i = next.fetch_add(1)) < found.size();) {
      const QString& name = found[i];
      const std::optional<FileIdentity> identity = fileIdentity(joinPath(paths.images(), name));
      // Listed a moment ago but no longer to be looked up; only flagged here, because removing it
      // would change the hash under the other threads.
      if (!identity) {
        keep[size_t(i)] = 0;
        continue;
      }
      SurveyedPicture& picture = *places[size_t(i)];
      picture.identity = *identity;
      if (!readFacts || isClipName(name)) continue;
      const auto was = earlier.constFind(name);
      picture.factsRead = true;
      // A file whose identity differs from the earlier one, or whose facts were not read then, is
      // read afresh.
      if (was != earlier.cend() && was->factsRead && was->identity == *identity) {
        picture.facts = was->facts;
      } else {
        picture.facts = readPictureFacts(joinPath(paths.images(), name));
        read.fetch_add(1, std::memory_order_relaxed);
      }
    }
  };
  // Below 64 pictures the calling thread works alone. With 8 cores the clamp gives 4, so 3 helpers
  // join the caller; with one core there are none.
  const int helpers =
      found.size() < 64 ? 0 : std::clamp(QThread::idealThreadCount(), 1, 4) - 1;
  std::vector<std::thread> threads;
  for (int k = 0; k < helpers; ++k) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < places.size(); ++i)
    if (!keep[i]) m_pictures.remove(found[qsizetype(i)]);
  m_headersRead = read.load();
}

bool AlbumSurvey::fileExists(const QString& folder, const QString& name) const {
  const auto listing = m_listings.constFind(folder);
  if (listing == m_listings.cend()) return FileExists(joinPath(folder, name));
  return listing->contains(name);
}

QStringList AlbumSurvey::picturesWithPlace(const QStringList& names) const {
  if (m_images.isEmpty()) return {};
  QStringList found;
  QSet<QString> seen;
  for (const QString& name : names) {
    if (seen.contains(name)) continue;
    seen.insert(name);
    // A name the survey did not find names no regular file of the folder: nothing to read.
    const SurveyedPicture* surveyed = picture(name);
    if (!surveyed) continue;
    const bool hasPlace = surveyed->factsRead && surveyed->facts.upright
                              ? surveyed->facts.metadata.hasPlace()
                              : placeFactsOf(joinPath(m_images, name)).any();
    if (hasPlace) found << name;
  }
  return found;
}

const SurveyedPicture* AlbumSurvey::picture(const QString& name) const {
  const auto found = m_pictures.constFind(name);
  return found == m_pictures.cend() ? nullptr : &*found;
}

}  // namespace album
