// The camera's originals as a destination takes them (destination.h, OriginalsSent): as they
// are, as clean copies, or not at all. The clean copies are made in a cache folder of the
// publish record's own, never in the images folder, and sent under the originals' names; the
// local files are never changed.
#pragma once

#include <QString>
#include <optional>

#include "publish/destination.h"
#include "publish/publish_set.h"
#include "settings/project_answers.h"

namespace album {

class PublishRecord;

// How the originals go for a project's answer about originals that carry a place; nothing while
// it has none.
std::optional<OriginalsSent> originalsSentFor(PlaceAnswer places);

// An original: a file of the images folder (what the program made itself carries no metadata).
bool isOriginal(const PublishFile& file);

// The folder of the clean copies sent to the record's destination for its project:
// $XDG_CACHE_HOME/fernlightpage/clean-originals/<the record's name>.
QString cleanCopiesFolder(const PublishRecord& record);

// The set as it goes for `how`.
// - Cleaned: an original holding anything that clean_copy.h removes is sent from its clean copy
//   in cacheFolder, made once for each size and time of the original and given the original's
//   time, so that an unchanged original stays an unchanged file to the record; an original that
//   holds none of it goes as it is. A clip's copy is its streams in a new file without any tag
//   (clip_clean_copy.h). One whose copy cannot be made (a damaged header; a HEIC or AVIF with a
//   place or a serial number, whose metadata nothing here rewrites) leaves the set for
//   `unsendable`, named with the reason: it never goes as it is instead. Copies of
//   originals no longer sent are removed from the folder.
// - AsTaken: the set as it is.
// - None: the originals leave the set, and each one a page links becomes a broken link.
PublishSet withOriginalsSent(const PublishSet& set, OriginalsSent how, const QString& cacheFolder);

}  // namespace album
