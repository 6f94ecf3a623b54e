#include "app/headless_commands.h"

#include <cstdio>
#include <optional>

#include "app/add_command.h"
#include "app/command_line.h"
#include "app/publish_command.h"
#include "app/thumbnails_command.h"
#include "generate/captions.h"
#include "generate/generation_run.h"
#include "generate/share_previews.h"
#include "imagelist/image_list.h"
#include "platform/file_system.h"
#include "publish/publish_record.h"
#include "settings/project_lock.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

using namespace album;

namespace {

// The message boxes of the window, as lines on standard error; the one question is answered
// from the command line.
class StderrPrompt : public Prompt {
 public:
  explicit StderrPrompt(bool yes) : m_yes(yes) {}
  void showMessage(const QString& text) override { printLine(stderr, text); }
  bool askYesNo(const QString& text) override {
    printLine(stderr, text + (m_yes ? QStringLiteral(" → はい（--yes）")
                                    : QStringLiteral(" → いいえ（上書きするには --yes）")));
    return m_yes;
  }

 private:
  bool m_yes;
};

int generate(const CommandLine& options) {
  const QString appFolder = ApplicationFolder();
  // The window's state before it reads a settings file: its initial fields, empty variables.
  Settings settings;
  FormFields fields;
  ImageList list;

  // A run that saves the project at its end writes back the state it read at its start: the lock
  // is held from the read to the save, so that an --add at the same time waits rather than have
  // its names replaced. A run that saves nothing lets go at once.
  std::optional<ProjectLock> lock;
  lock.emplace(options.project, ProjectLock::kWait,
               [](const QString& waiting) { printLine(stderr, waiting); });
  if (lock->refused()) {
    printLine(stderr, displayLine(lock->error()));
    return 1;
  }
  const ReadResult read = ReadFile(options.project, settings, fields, list);
  if (!settings.saveOnExecute()) lock.reset();
  if (!read.accepted) {
    printLine(stderr,
              options.project +
                  QStringLiteral(": 読み込めるのは frn.ini か拡張子 frn の設定ファイルだけです"));
    return 2;
  }
  if (!read.opened) {
    printLine(stderr, displayLine(read.error));
    return 2;
  }
  if (!read.recognised) {
    printLine(stderr, notAProjectFile(options.project));
    return 2;
  }

  StderrPrompt prompt(options.yes);
  SystemClock clock;
  QString caption = kTitle;
  // As the window does it: the address saved with the project's publish destination, unless
  // the command line gives one.
  QString error;
  const std::optional<QString> publicAddress =
      options.publicAddress
          ? publicAlbumAddress(*options.publicAddress, &error)
          : publicAlbumAddress(savedDestination(options.project).publicAddress);
  if (!publicAddress && options.publicAddress) {
    printLine(stderr, QStringLiteral("fernlightpage: ") + error);
    return 2;
  }
  const RunReport report = runGeneration(
      appFolder, settings, fields, list, prompt, clock,
      [&caption](const QString& text) { caption = text; }, kTitle, {},
      publicAddress.value_or(QString()));

  if (report.stoppedAt == RunReport::Stop::EmptyList) {
    // The window says nothing here (the button simply does nothing); a script needs a reason.
    printLine(stderr, QStringLiteral("画像リストが空のため、何も書き込みませんでした"));
    return 1;
  }
  if (!report.reachedEnd()) return 1;  // the check's message is already on standard error

  for (const QString& note : report.notes) printLine(stderr, note);
  for (const Status& failure : report.allFailures()) printLine(stderr, displayLine(failure));
  printLine(stdout, caption);
  return report.complete() ? 0 : 1;
}

}  // namespace

int runCommandLine(const QStringList& arguments) {
  const CommandLine command = parseCommandLine(arguments);
  if (command.action == CommandLine::Action::Thumbnails)
    return runThumbnailsCommand(command.project);
  if (command.action == CommandLine::Action::Generate) return generate(command);
  if (command.action == CommandLine::Action::Add) return runAddCommand(command);
  if (command.action == CommandLine::Action::Publish) return runPublishCommand(command);
  return answerCommandLine(command);
}
