#include "settings/run_project_save.h"

#include "platform/file_system.h"

namespace album {

const QString kDontAskAgainText = QStringLiteral("今後このプロジェクトでは確認しない");

namespace {

// The answer already given, for SaveFile's own question.
class Answered : public Prompt {
 public:
  void showMessage(const QString&) override {}
  bool askYesNo(const QString&) override { return true; }
};

}  // namespace

Prompt::Question replaceProjectQuestion() {
  return {kOverwriteQuestion, {QStringLiteral("はい"), QStringLiteral("いいえ")},
          kDontAskAgainText};
}

SaveResult saveRunProject(const QString& path, Settings& settings, const FormFields& fields,
                          const ImageList& list, Prompt& prompt) {
  if (FileExists(path) && settings.answers.askBeforeReplacing) {
    const Prompt::Answer answer = prompt.ask(replaceProjectQuestion());
    // Buttons count from 0 in the order of replaceProjectQuestion: 0 is はい, and any other value
    // declines before the box is looked at.
    if (answer.button != 0) {
      SaveResult declined;
      declined.outcome = SaveResult::Declined;
      return declined;
    }
    // The caller's settings keep this change even when the write below fails.
    if (answer.checked) settings.answers.askBeforeReplacing = false;
  }
  Answered answered;
  return SaveFile(path, settings, fields, list, answered);
}

}  // namespace album
