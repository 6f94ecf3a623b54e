/*
 * Holds the paths without repeats and within the cap, whether they come from the file or from add.
 * Paths are compared as exact text, so add and remove first bring theirs to one form, while read
 * takes the lines as they stand.
 */
#include "settings/recent_projects.h"

#include <QDir>
#include <QFileInfo>

#include "platform/text_file.h"
#include "platform/utf8_text.h"

namespace album {

namespace {

// Symbolic links are not followed: two names of one file stay two entries.
QString normalised(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

RecentProjects RecentProjects::read(const QString& file) {
  RecentProjects recent;
  const std::optional<QByteArray> bytes = readFileBytes(file);
  if (!bytes) return recent;
  for (const QByteArray& line : splitLines(*bytes)) {
    const QString path = decodeUtf8Escaped(line);
    if (path.trimmed().isEmpty() || recent.m_paths.contains(path)) continue;
    // Tested after the skips, so blank lines and repeats use up no place.
    if (recent.m_paths.size() == kMaxEntries) break;
    recent.m_paths << path;
  }
  return recent;
}

Status RecentProjects::write(const QString& file) const {
  QByteArray bytes;
  for (const QString& path : m_paths) bytes += encodeUtf8Escaped(path) + '\n';
  return writeFileAtomic(file, bytes, WriteMode::SkipIfUnchanged);
}

void RecentProjects::add(const QString& path) {
  const QString absolute = normalised(path);
  m_paths.removeAll(absolute);
  m_paths.prepend(absolute);
  while (m_paths.size() > kMaxEntries) m_paths.removeLast();
}

void RecentProjects::remove(const QString& path) { m_paths.removeAll(normalised(path)); }

}  // namespace album
