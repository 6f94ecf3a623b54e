#include "mainwindow/thumbnail_progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <memory>

using namespace album;

ThumbnailReport makeThumbnailsWithProgress(QWidget* parent, const ThumbnailJob& job) {
  QProgressDialog dialog(QStringLiteral("サムネイルを作成しています…"),
                         QStringLiteral("キャンセル"), 0, 0, parent);
  dialog.setWindowTitle(QStringLiteral("サムネイルを作成する"));
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumDuration(0);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);

  auto cancel = std::make_shared<std::atomic<bool>>(false);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [cancel, &dialog] {
    cancel->store(true);
    dialog.setLabelText(QStringLiteral("キャンセルしています…"));
  });

  // Progress comes from the workers: hand it to this thread, and only while the dialog lives.
  QPointer<QProgressDialog> guard(&dialog);
  ThumbnailProgress progress = [guard](int done, int total) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, done, total] {
          if (!guard) return;
          guard->setMaximum(total);
          guard->setValue(done);
        },
        Qt::QueuedConnection);
  };

  QFutureWatcher<ThumbnailReport> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<ThumbnailReport>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(
      QtConcurrent::run([job, progress, cancel] { return job.run(progress, *cancel); }));
  dialog.show();
  if (!watcher.isFinished()) loop.exec();
  return watcher.result();
}
