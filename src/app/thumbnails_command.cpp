/*
 * Runs the thumbnail maker without a window: the project is loaded, a job is built from its
 * settings, fields and list, and progress and report go to standard error.
 */
#include "app/thumbnails_command.h"

#include <atomic>
#include <cstdio>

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
  // Stays false for the whole run: the job needs a flag, but nothing here cancels it.
  const std::atomic<bool> cancel{false};
  bool progressShown = false;
  // One line, rewritten in place; calls never overlap (ThumbnailProgress).
  const ThumbnailReport report = job.run(
      [&](int done, int total) {
        // With nothing to make, progressShown stays false and no empty line precedes the report.
        if (total == 0) return;
        const QString line =
            QStringLiteral("\rサムネイルを作成しています %1/%2").arg(done).arg(total);
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        progressShown = true;
      },
      cancel);
  // The progress line carries no newline, so without this one the report would start on it.
  if (progressShown) std::fputc('\n', stderr);
  for (const QString& line : report.lines()) printLine(line);
  return report.complete() ? 0 : 1;
}
