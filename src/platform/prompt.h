// How the album reaches the user: the windows show message boxes, the command line writes to
// standard error and answers from its flags, tests record and answer from a script.
#pragma once

#include <QString>
#include <QStringList>

namespace album {

class Prompt {
 public:
  // A question with buttons of its own and, when checkText is not empty, a check box under the
  // text. The first button is the default; the last is what Esc or closing the box chooses.
  struct Question {
    QString text;
    QStringList buttons;
    QString checkText;
  };
  struct Answer {
    int button = -1;       // the index of the button chosen
    bool checked = false;  // the check box was ticked (never when there was none)
  };

  virtual ~Prompt() = default;
  // A message with an OK button only. "\r" in the text breaks the line.
  virtual void showMessage(const QString& text) = 0;
  // A question with Yes and No; true only for Yes.
  virtual bool askYesNo(const QString& text) = 0;
  // A prompt that shows no such box (the command line) answers a question of two buttons as
  // askYesNo does (Yes for the first), and shows any other as a message and answers with its
  // last button; its check box is never ticked.
  virtual Answer ask(const Question& question) {
    if (question.buttons.size() == 2) return {askYesNo(question.text) ? 0 : 1, false};
    showMessage(question.text);
    return {int(question.buttons.size()) - 1, false};
  }
};

}  // namespace album
