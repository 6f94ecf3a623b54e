#include "mainwindow/thumbnail_progress.h"

#include "widgets/progress_run.h"

using namespace album;

namespace {

constexpr int kSteps = 100;

}  // namespace

ThumbnailReport makeThumbnailsWithProgress(QWidget* parent, const ThumbnailJob& job) {
  ProgressRun dialog(parent, QStringLiteral("サムネイルを作成する"),
                     QStringLiteral("サムネイルを作成しています…"));
  const auto show = dialog.progress();
  // The bar counts hundredths of an item, so that a clip's web copy moves it while it is made.
  const ThumbnailProgress progress = [show](int done, int total, double underWay) {
    show(done * kSteps + int(underWay * kSteps), total * kSteps, {});
  };
  const std::atomic<bool>& cancel = dialog.cancelFlag();
  return dialog.run([&job, progress, &cancel] { return job.run(progress, cancel); });
}
