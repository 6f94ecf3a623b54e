#include "app/command_line.h"

#include <cstdio>

#include "app/thumbnails_command.h"
#include "generate/captions.h"
#include "generate/generation_run.h"
#include "imagelist/image_list.h"
#include "platform/file_system.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

namespace {

const char kUsage[] =
    "Usage: fernlightpage [--generate PROJECT [--yes]] [--thumbnails PROJECT] [--help]\n"
    "  (no argument)        start the window\n"
    "  --generate PROJECT   write the pages of the project file PROJECT (*.frn or frn.ini);\n"
    "                       the current directory is the application folder\n"
    "  --yes                answer Yes when the project file would be overwritten\n"
    "  --thumbnails PROJECT make the missing or outdated thumbnails of the project's pictures\n"
    "  --help               print this text\n"
    "Exit status: 0 every page written, 1 stopped at a check or a file not written,\n"
    "2 a bad command line or a project file that cannot be read.\n";

// One message a line, UTF-8 whatever the locale says.
void printLine(std::FILE* stream, QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  const QByteArray bytes = text.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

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

struct Options {
  QString project;
  bool yes = false;
};

// Accepts --generate PROJECT with an optional --yes before or after it; nothing else.
bool parseGenerate(const QStringList& arguments, Options* options) {
  bool haveProject = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == u"--yes" && !options->yes) {
      options->yes = true;
    } else if (a == u"--generate" && !haveProject && i + 1 < arguments.size()) {
      options->project = arguments[++i];
      haveProject = !options->project.isEmpty();
      if (!haveProject) return false;
    } else {
      return false;
    }
  }
  return haveProject;
}

int generate(const Options& options) {
  const QString appFolder = ApplicationFolder();
  // The window's state before it reads a settings file: its initial fields, empty variables.
  Settings settings;
  FormFields fields;
  ImageList list;

  const ReadResult read = ReadFile(options.project, settings, fields, list);
  if (!read.accepted) {
    printLine(stderr, options.project +
                          QStringLiteral(": 読み込めるのは frn.ini か拡張子 frn の設定ファイルだけです"));
    return 2;
  }
  if (!read.opened) {
    printLine(stderr, displayLine(read.error));
    return 2;
  }

  StderrPrompt prompt(options.yes);
  SystemClock clock;
  QString caption = kTitle;
  const RunReport report = runGeneration(
      appFolder, settings, fields, list, prompt, clock,
      [&caption](const QString& text) { caption = text; }, kTitle);

  if (report.stoppedAt == RunReport::Stop::EmptyList) {
    // The window says nothing here (the button simply does nothing); a script needs a reason.
    printLine(stderr, QStringLiteral("画像リストが空のため、何も書き込みませんでした"));
    return 1;
  }
  if (!report.reachedEnd()) return 1;  // the check's message is already on standard error

  for (const Status& failure : report.allFailures()) printLine(stderr, displayLine(failure));
  printLine(stdout, caption);
  return report.complete() ? 0 : 1;
}

}  // namespace

bool isHeadlessCommand(const QStringList& arguments) { return arguments.size() > 1; }

int runCommandLine(const QStringList& arguments) {
  if (arguments.size() == 2 && arguments[1] == u"--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (arguments.size() == 3 && arguments[1] == u"--thumbnails")
    return runThumbnailsCommand(arguments[2]);
  Options options;
  if (!parseGenerate(arguments, &options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return generate(options);
}
