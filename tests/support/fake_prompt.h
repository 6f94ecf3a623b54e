// A Prompt for tests: records every message and question it is shown, and answers the
// questions from a queue set up by the test. An empty queue answers No, so a question the test
// did not expect never writes anything.
#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <deque>

#include "platform/prompt.h"

class FakePrompt : public album::Prompt {
 public:
  FakePrompt() = default;
  explicit FakePrompt(std::initializer_list<bool> answers) : m_answers(answers) {}

  void answer(bool yes) { m_answers.push_back(yes); }
  // The answer to the next question with buttons of its own (ask); without one queued, such a
  // question is answered as the base class answers it, from the yes/no queue or by its last
  // button.
  void choose(int button, bool checked = false) { m_choices.push_back({button, checked}); }

  void showMessage(const QString& text) override { messages << text; }
  bool askYesNo(const QString& text) override {
    questions << text;
    if (m_answers.empty()) return false;
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
  }

  Answer ask(const Question& question) override {
    asked << question;
    if (m_choices.empty()) return Prompt::ask(question);
    questions << question.text;
    const Answer chosen = m_choices.front();
    m_choices.pop_front();
    return chosen;
  }

  // Answers queued but not asked for.
  size_t unusedAnswers() const { return m_answers.size() + m_choices.size(); }

  QStringList messages;
  QStringList questions;
  QList<Question> asked;  // the questions with buttons of their own

 private:
  std::deque<bool> m_answers;
  std::deque<Answer> m_choices;
};
