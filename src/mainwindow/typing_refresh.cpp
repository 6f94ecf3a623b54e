/*
 * Edits in the watched fields restart one shared timer; its timeout, a flush or a list pick runs
 * the refresh callback.
 */
#include "mainwindow/typing_refresh.h"

#include <QComboBox>
#include <QLineEdit>

TypingRefresh::TypingRefresh(std::function<void()> refresh, QObject* parent)
    : QObject(parent), m_refresh(std::move(refresh)) {
  m_pause.setSingleShot(true);
  m_pause.setInterval(kPauseMs);
  connect(&m_pause, &QTimer::timeout, this, [this] { m_refresh(); });
}

void TypingRefresh::watch(QLineEdit* field) {
  // Starting a running timer restarts it: keys at 0 and 300 ms give one refresh at 700 ms.
  connect(field, &QLineEdit::textEdited, &m_pause, qOverload<>(&QTimer::start));
  connect(field, &QLineEdit::editingFinished, this, &TypingRefresh::flush);
}

void TypingRefresh::watch(QComboBox* field) {
  if (QLineEdit* edit = field->lineEdit()) watch(edit);
  // A pick changes the text without an edit of the field's own.
  connect(field, &QComboBox::textActivated, this, [this] {
    // Stopped first, or an edit still waiting would refresh a second time.
    m_pause.stop();
    m_refresh();
  });
}

void TypingRefresh::flush() {
  // editingFinished also comes without an edit; then no refresh runs.
  if (!m_pause.isActive()) return;
  m_pause.stop();
  m_refresh();
}
