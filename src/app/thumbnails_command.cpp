#include "app/thumbnails_command.h"

#include <atomic>
#include <cstdio>

#include "app/app_log.h"
#include "app/console_progress.h"
#include "app/project_input.h"
#include "imagelist/image_list.h"
#include "platform/file_system.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "tools/thumbnail_maker.h"

using namespace album;

namespace {

void printLine(const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

int runThumbnailsCommand(const QString& projectPath) {
  const QString appFolder = ApplicationFolder();
  ProjectInput project(projectPath);
  if (!project.loaded) return 2;

  const ThumbnailJob job =
      ThumbnailJob::forAlbum(appFolder, project.settings, project.fields, project.list);
  const std::atomic<bool> cancel{false};
  // One line, rewritten in place; calls never overlap (ThumbnailProgress).
  bool wholeShown = false;
  const ThumbnailReport report = job.run(
      [&](int done, int total, double underWay) {
        if (total == 0) return;
        // A clip under way adds how far the run has come in all; once no clip is under way,
        // spaces blank that out on the line rewritten in place.
        QString whole;
        if (underWay > 0)
          whole = QStringLiteral(" (%1%)").arg(int(100 * (done + underWay) / total), 3);
        else if (wholeShown)
          whole = QStringLiteral("       ");
        wholeShown = underWay > 0;
        const QString line =
            QStringLiteral("\rサムネイルを作成しています %1/%2").arg(done).arg(total) + whole;
        showProgress(line.toLocal8Bit());
      },
      cancel);
  endProgress();
  // Each picture skipped is logged by the run (fern.tools) with its path and reason.
  if (!report.stopped.isEmpty())
    qCWarning(lcApp) << "thumbnails of" << projectPath << "stopped:" << report.stopped;
  qCDebug(lcApp) << "thumbnails of" << projectPath << "made" << report.made << "up to date"
                 << report.skipped << "failed" << report.failed.size() << "not started"
                 << report.notStarted;
  for (const QString& line : report.lines()) printLine(line);
  return report.complete() ? 0 : 1;
}
