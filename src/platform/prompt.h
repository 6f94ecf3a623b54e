// How the album reaches the user: the windows show message boxes, the command line writes to
// standard error and answers from its flags, tests record and answer from a script.
#pragma once

#include <QString>

namespace album {

class Prompt {
 public:
  virtual ~Prompt() = default;
  // A message with an OK button only. "\r" in the text breaks the line.
  virtual void showMessage(const QString& text) = 0;
  // A question with Yes and No; true only for Yes.
  virtual bool askYesNo(const QString& text) = 0;
};

}  // namespace album
