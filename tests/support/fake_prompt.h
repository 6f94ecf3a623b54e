// A Prompt for tests: records every message and question it is shown, and answers the
// questions from a queue set up by the test. An empty queue answers No, so a question the test
// did not expect never writes anything.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "platform/prompt.h"

class FakePrompt : public album::Prompt {
 public:
  FakePrompt() = default;
  explicit FakePrompt(std::initializer_list<bool> answers) : m_answers(answers) {}

  void answer(bool yes) { m_answers.push_back(yes); }

  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString& text) override {
    questions << text;
    if (m_answers.empty()) return false;
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
  }

  // Answers queued but not asked for.
  size_t unusedAnswers() const { return m_answers.size(); }

  QStringList messages;
  QStringList questions;

 private:
  std::deque<bool> m_answers;
};
