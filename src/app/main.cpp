// The program's entry: a headless command when one is asked for, the window otherwise. It links
// the album alone, so that the headless commands start without loading the window's libraries;
// the window is a second executable that this one hands the process over to.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"

namespace {

#ifdef FERN_WITH_WINDOWS
bool hasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Beside this executable in the build tree; in the library folder once installed.
QByteArray windowBinary() {
  const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  const QString folder = QFileInfo(self).absolutePath() + u'/';
  const QString beside = folder + QStringLiteral("fernlightpage-window");
  if (QFileInfo(beside).isExecutable()) return QFile::encodeName(beside);
  return QFile::encodeName(QDir::cleanPath(folder + QStringLiteral(FERN_WINDOW_FROM_ENTRY)));
}

int runWindow(char** argv, const QString& platformOption) {
  // Without a display the toolkit would abort; say why instead.
  if (!hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY") && !hasEnv("QT_QPA_PLATFORM") &&
      platformOption.isEmpty()) {
    std::fputs(
        "fernlightpage: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY "
        "is set).\n"
        "  Start it from a desktop session, or under a virtual display: xvfb-run -a fernlightpage\n"
        "  Pages can be written without a window: fernlightpage --generate PROJECT [--yes]\n",
        stderr);
    return 1;
  }
  const QByteArray window = windowBinary();
  execv(window.constData(), argv);
  std::fprintf(stderr, "fernlightpage: cannot start the window (%s): %s\n", window.constData(),
               std::strerror(errno));
  return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine command = parseCommandLine(arguments);
  if (command.action != CommandLine::Action::Window) {
    QCoreApplication app(argc, argv);
    return runCommandLine(app.arguments());
  }
#ifdef FERN_WITH_WINDOWS
  return runWindow(argv, command.platform);
#else
  QCoreApplication app(argc, argv);
  return runCommandLine({app.arguments().value(0), QStringLiteral("--help")});
#endif
}
