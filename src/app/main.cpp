// The program's entry: the window, or a headless command when arguments are given.
#include <QCoreApplication>

#include "app/command_line.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (isHeadlessCommand(arguments)) return runCommandLine(arguments);
  return runCommandLine({arguments.value(0), QStringLiteral("--help")});
}
