#include "widgets/progress_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMetaObject>
#include <QThread>

ProgressRun::ProgressRun(QWidget* parent, const QString& title, const QString& label, Cancel cancel)
    : m_dialog(label, cancel == Cancel::Offered ? QStringLiteral("キャンセル") : QString(), 0, 0,
               parent),
      m_cancelOffered(cancel) {
  m_dialog.setWindowTitle(title);
  // The dialog sizes itself to its label, and a window manager cuts a longer title short
  // (「サムネイ…成する」): leave room for the whole title beside the frame's buttons.
  constexpr int kFrameButtons = 140;
  m_dialog.setMinimumWidth(m_dialog.fontMetrics().horizontalAdvance(title) + kFrameButtons);
  m_dialog.setWindowModality(Qt::WindowModal);
  // Work that cannot be stopped is often over before a dialog would be seen.
  m_dialog.setMinimumDuration(cancel == Cancel::Offered ? 0 : 400);
  m_dialog.setAutoClose(false);
  m_dialog.setAutoReset(false);
  QObject::connect(&m_dialog, &QProgressDialog::canceled, &m_dialog, [this] {
    m_cancel->store(true);
    m_dialog.setLabelText(QStringLiteral("キャンセルしています…"));
  });
}

std::function<void(int, int, const QString&)> ProgressRun::progress() {
  QPointer<QProgressDialog> guard(&m_dialog);
  std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
  return [guard, cancel](int done, int total, const QString& label) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, cancel, done, total, label] {
          if (!guard) return;
          guard->setMaximum(total);
          guard->setValue(done);
          // Once cancelled, the dialog keeps saying so.
          if (!label.isEmpty() && !cancel->load()) guard->setLabelText(label);
        },
        Qt::QueuedConnection);
  };
}

void ProgressRun::waitFor(QFutureWatcherBase& watcher) {
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  if (m_cancelOffered == Cancel::Offered) m_dialog.show();
  if (!watcher.isFinished()) loop.exec();
}

namespace {

template <typename Call>
auto onUiThread(Call call) -> decltype(call()) {
  QObject* app = QCoreApplication::instance();
  if (QThread::currentThread() == app->thread()) return call();
  decltype(call()) result{};
  QMetaObject::invokeMethod(
      app, [&] { result = call(); }, Qt::BlockingQueuedConnection);
  return result;
}

}  // namespace

void UiThreadPrompt::showMessage(const QString& text) {
  if (cancelled()) return;
  onUiThread([&] {
    m_window.showMessage(text);
    return true;
  });
}

bool UiThreadPrompt::askYesNo(const QString& text) {
  if (cancelled()) return false;
  return onUiThread([&] { return m_window.askYesNo(text); });
}

album::Prompt::Answer UiThreadPrompt::ask(const Question& question) {
  // Cancelled, the box is not shown and its last button (the one Esc chooses) answers.
  if (cancelled()) return {int(question.buttons.size()) - 1, false};
  return onUiThread([&] { return m_window.ask(question); });
}
