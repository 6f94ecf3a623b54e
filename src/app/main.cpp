// The program's entry, `fernlightpage`. It answers --help, --version and a bad command line
// itself and hands the process over to the executable of what is asked for: the headless
// commands' (which links the album) or the window's (which links the widgets and the web
// engine). It links the toolkit's core alone, so that it starts in a few milliseconds and a
// headless command never loads a window library.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"

namespace {

// Beside this executable in the build tree; in the program's library folder once installed.
QByteArray helperPath(const QString& name) {
  const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  const QString folder = QFileInfo(self).absolutePath() + u'/';
  if (QFileInfo(folder + name).isExecutable()) return QFile::encodeName(folder + name);
  return QFile::encodeName(
      QDir::cleanPath(folder + QStringLiteral(FERN_HELPERS_FROM_ENTRY "/") + name));
}

// Replaces this process by the helper, with the same arguments; returns only on failure.
int handOver(const QString& name, char** argv) {
  const QByteArray path = helperPath(name);
  execv(path.constData(), argv);
  std::fprintf(stderr, "fernlightpage: %s を起動できません: %s\n", path.constData(),
               std::strerror(errno));
  return 1;
}

#ifdef FERN_WITH_WINDOWS
bool hasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

int runWindow(char** argv, const QString& platformOption) {
  // Without a display the toolkit would abort; say why instead.
  if (!hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY") && !hasEnv("QT_QPA_PLATFORM") &&
      platformOption.isEmpty()) {
    std::fputs(
        "fernlightpage: ウィンドウを表示する画面がありません（DISPLAY も WAYLAND_DISPLAY も"
        "設定されていません）。\n"
        "  デスクトップのセッションから、または仮想の画面で起動してください: xvfb-run -a "
        "fernlightpage\n"
        "  ページはウィンドウなしでも書き出せます: fernlightpage --generate PROJECT [--yes]\n",
        stderr);
    return 1;
  }
  return handOver(QStringLiteral("fernlightpage-window"), argv);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  CommandLine command = parseCommandLine(arguments);
  switch (command.action) {
    case CommandLine::Action::Generate:
    case CommandLine::Action::Thumbnails:
    case CommandLine::Action::Add:
    case CommandLine::Action::Publish:
      return handOver(QStringLiteral("fernlightpage-headless"), argv);
    case CommandLine::Action::Window:
#ifdef FERN_WITH_WINDOWS
      return runWindow(argv, command.platform);
#else
      command.action = CommandLine::Action::Help;  // built without the window
      return answerCommandLine(command);
#endif
    default:
      return answerCommandLine(command);
  }
}
