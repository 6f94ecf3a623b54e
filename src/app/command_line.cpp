#include "app/command_line.h"

#include <cstdio>

namespace {
const char kUsage[] =
    "Usage: fernlightpage [--generate PROJECT [--yes]] [--help]\n"
    "  (no argument)        start the window\n"
    "  --generate PROJECT   write the pages of the project file PROJECT (*.frn or frn.ini);\n"
    "                       the current directory is the application folder\n"
    "  --yes                answer Yes when the project file would be overwritten\n"
    "  --help               print this text\n";
}

bool isHeadlessCommand(const QStringList& arguments) { return arguments.size() > 1; }

int runCommandLine(const QStringList& arguments) {
  const bool help = arguments.size() == 2 && arguments[1] == QLatin1String("--help");
  std::fputs(kUsage, help ? stdout : stderr);
  return help ? 0 : 2;
}
