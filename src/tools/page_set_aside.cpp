/*
 * Moves pages out of the output folder one at a time, after two checks that can end the call
 * early; the outcome travels only in the returned report.
 */
#include "tools/page_set_aside.h"

#include "imagelist/album_paths.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "tools/tools_log.h"

namespace album {

PagesSetAside setPagesAside(const QString& outputFolder, const QStringList& names) {
  const AlbumPaths paths = AlbumPaths::ofOutputFolder(outputFolder);
  PagesSetAside report;
  report.folder = paths.pagesSetAside();
  // Returning before CreateFolder keeps an empty list from leaving an empty folder behind.
  if (names.isEmpty()) return report;
  if (report.folder.isEmpty()) {
    // Here and when CreateFolder fails, one Status stands for the whole list, so notMoved.size()
    // does not count the pages that stayed.
    report.notMoved << Status::Error(StatusKind::NotFound, outputFolder,
                                     QStringLiteral("出力フォルダの親フォルダがありません"));
    return report;
  }
  if (!FolderExists(report.folder)) {
    const Status created = CreateFolder(report.folder);
    if (!created.ok) {
      report.notMoved << created;
      return report;
    }
  }
  for (const QString& name : names) {
    // A failure does not end the loop: if the second of three names fails, the third is still
    // tried.
    const Status moved = MoveFile(joinPath(outputFolder, name), joinPath(report.folder, name));
    if (moved.ok) {
      report.moved << name;
    } else {
      qCWarning(lcTools) << "page not set aside:" << moved.message();
      report.notMoved << moved;
    }
  }
  return report;
}

}  // namespace album
