#include "mainwindow/execute_progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <memory>

#include "widgets/progress_run.h"

using namespace album;

namespace {

// The bar moves about thirty times a second: one update per page would queue a hundred
// thousand calls on the window's thread.
constexpr qint64 kProgressIntervalMs = 33;

}  // namespace

RunReport runGenerationWithProgress(QWidget* parent, const GenerationInput& input,
                                    Prompt& windowPrompt, Clock& clock,
                                    const std::function<void(const QString&)>& setCaption,
                                    const QString& currentCaption) {
  ProgressRun dialog(parent, QStringLiteral("htmlファイルを作成する"),
                     QStringLiteral("ページを書き込んでいます…"));
  const auto show = dialog.progress();
  RunControl control;
  control.cancel = &dialog.cancelFlag();
  auto sinceShown = std::make_shared<QElapsedTimer>();
  control.progress = [show, sinceShown](int done, int total) {
    if (done != 0 && done != total && sinceShown->isValid() &&
        sinceShown->elapsed() < kProgressIntervalMs)
      return;
    sinceShown->start();
    show(done, total, QStringLiteral("ページを書き込んでいます (%1 / %2)").arg(done).arg(total));
  };
  // Once cancelled, the project file's overwrite question is answered No without being asked.
  UiThreadPrompt prompt(windowPrompt, control.cancel);
  // Queued to the window's thread in the order they were made.
  QPointer<QWidget> window(parent);
  const auto caption = [window, setCaption](const QString& text) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window, setCaption, text] {
          if (window) setCaption(text);
        },
        Qt::QueuedConnection);
  };
  RunReport report = dialog.run([&input, &prompt, &clock, &control, caption, currentCaption] {
    ImageList list;
    list.assign(input.entries);
    return runGeneration(input.appFolder, input.settings, input.fields, list, prompt, clock,
                         caption, currentCaption, control, input.publicAddress);
  });
  // A run that ended before the dialog's loop began left its captions queued: the title shows
  // the end time when 実行 returns, as it did when the run was the window's own.
  QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
  return report;
}
