#include "mainwindow/thumbnail_progress.h"

#include "widgets/progress_run.h"

using namespace album;

ThumbnailReport makeThumbnailsWithProgress(QWidget* parent, const ThumbnailJob& job) {
  ProgressRun dialog(parent, QStringLiteral("サムネイルを作成する"),
                     QStringLiteral("サムネイルを作成しています…"));
  const auto show = dialog.progress();
  const ThumbnailProgress progress = [show](int done, int total) { show(done, total, {}); };
  const std::atomic<bool>& cancel = dialog.cancelFlag();
  return dialog.run([&job, progress, &cancel] { return job.run(progress, cancel); });
}
