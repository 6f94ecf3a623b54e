/*
 * Gathers clip lengths in one pass, opening each distinct clip name at most once.
 */
#include "generate/clip_lengths.h"

#include <QSet>
#include <optional>

#include "imagelist/album_paths.h"

namespace album {

// A name is marked seen before its file is looked up, so a repeated clip that failed is not tried
// again.
QHash<QString, double> clipLengths(const QString& outputFolder, const QStringList& entries) {
  QHash<QString, double> lengths;
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(outputFolder);
  QSet<QString> seen;
  for (const QString& entry : entries) {
    // The file part as GetFN takes it, looked at where it stands.
    const QStringView filePart = QStringView(entry).left(entry.indexOf(u'/'));
    // Without a slash indexOf gives -1, for which left() returns the whole entry.
    if (!isClipFilePart(filePart)) continue;
    const QString name = filePart.toString();
    if (seen.contains(name)) continue;
    seen.insert(name);
    const std::optional<QString> file = paths.picture(name);
    if (!file) continue;
    if (const std::optional<ClipFacts> facts = readClipFacts(*file); facts && facts->seconds > 0)
      lengths.insert(name, facts->seconds);
  }
  return lengths;
}

}  // namespace album
