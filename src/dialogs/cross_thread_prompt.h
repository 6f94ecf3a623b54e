// A prompt for work running off the window's thread: each message or question is shown on the
// thread of home by the prompt given, and the worker waits for the answer. Once cancel is set no
// question is shown any more (the answer is No), so that a window that is closing never waits
// for a worker that waits for it.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <atomic>

#include "platform/prompt.h"

class CrossThreadPrompt : public album::Prompt {
 public:
  CrossThreadPrompt(QObject* home, album::Prompt& prompt, const std::atomic<bool>& cancel)
      : m_home(home), m_prompt(prompt), m_cancel(cancel) {}

  void showMessage(const QString& text) override {
    if (m_cancel.load()) return;
    QMetaObject::invokeMethod(
        m_home, [&] { m_prompt.showMessage(text); }, Qt::BlockingQueuedConnection);
  }
  bool askYesNo(const QString& text) override {
    if (m_cancel.load()) return false;
    bool yes = false;
    QMetaObject::invokeMethod(
        m_home, [&] { yes = m_prompt.askYesNo(text); }, Qt::BlockingQueuedConnection);
    return yes;
  }

 private:
  QObject* m_home;
  album::Prompt& m_prompt;
  const std::atomic<bool>& m_cancel;
};
