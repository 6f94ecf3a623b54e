// Long work of the album run off the user-interface thread behind a modal progress dialog with a
// cancel button, so that the window keeps painting and the user can stop it. The album never
// sees the dialog: it gets a cancel flag and a progress function that may be called from any
// thread.
#pragma once

#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/prompt.h"

class ProgressRun {
 public:
  // Offered: a キャンセル button, and the dialog shows at once. None: work that cannot be
  // stopped halfway, whose dialog shows only once it takes long enough to be noticed.
  enum class Cancel { Offered, None };

  // A dialog titled title over parent, showing label until the first progress arrives.
  ProgressRun(QWidget* parent, const QString& title, const QString& label,
              Cancel cancel = Cancel::Offered);

  // Set once the user pressed Cancel; the work reads it. Lives until the work has ended.
  const std::atomic<bool>& cancelFlag() const { return *m_cancel; }
  // Moves the bar to done of total and, when label is not empty, shows it; callable from any
  // thread, at any time (calls after the dialog is gone are dropped).
  std::function<void(int done, int total, const QString& label)> progress();

  // Runs work on a thread of the pool while the dialog shows, and returns its result once it
  // has ended (after a cancel too: the work decides how soon).
  template <typename Work>
  auto run(Work work) -> decltype(work()) {
    QFutureWatcher<decltype(work())> watcher;
    watcher.setFuture(QtConcurrent::run(std::move(work)));
    waitFor(watcher);
    return watcher.result();
  }

 private:
  void waitFor(QFutureWatcherBase& watcher);

  QProgressDialog m_dialog;
  Cancel m_cancelOffered;
  std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
};

// A prompt whose questions and messages, asked from the thread of the work, are shown by the
// window's own prompt on the user-interface thread; the work waits for the answer. Once cancel
// (when given) is set, nothing is shown any more and every answer is No, so that a window that
// is closing never waits for work that waits for it.
class UiThreadPrompt : public album::Prompt {
 public:
  explicit UiThreadPrompt(album::Prompt& window, const std::atomic<bool>* cancel = nullptr)
      : m_window(window), m_cancel(cancel) {}
  void showMessage(const QString& text) override;
  bool askYesNo(const QString& text) override;
  Answer ask(const Question& question) override;

 private:
  bool cancelled() const { return m_cancel && m_cancel->load(); }

  album::Prompt& m_window;
  const std::atomic<bool>* m_cancel;
};
