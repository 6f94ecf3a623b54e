// The program's entry: the window, or a headless command when arguments are given.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"

#ifdef FERN_WITH_WINDOWS
#include <QApplication>

#include "mainwindow/frm_frn.h"
#include "mainwindow/toolkit_translation.h"

namespace {

bool hasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

int runWindow(int argc, char** argv, const QString& platformOption) {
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
  // The browser pane's sandbox refuses to run as root; the pane shows local pages only.
  if (geteuid() == 0 && !hasEnv("QTWEBENGINE_DISABLE_SANDBOX"))
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The toolkit takes its own options (-platform, -style …) out of the arguments here.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("fernlightpage"));
  installToolkitTranslation(app);
  frmFRN window;
  window.show();
  return app.exec();
}

}  // namespace
#endif

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine command = parseCommandLine(arguments);
  if (command.action != CommandLine::Action::Window) {
    QCoreApplication app(argc, argv);
    return runCommandLine(app.arguments());
  }
#ifdef FERN_WITH_WINDOWS
  return runWindow(argc, argv, command.platform);
#else
  QCoreApplication app(argc, argv);
  return runCommandLine({app.arguments().value(0), QStringLiteral("--help")});
#endif
}
