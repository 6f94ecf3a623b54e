// The executable of the headless commands that work on an album (--generate, --thumbnails),
// started by the program's entry (main.cpp). It links the album, never the window's libraries.
#include <QCoreApplication>

#include "app/console_progress.h"
#include "app/headless_commands.h"
#include "platform/large_buffers.h"

int main(int argc, char** argv) {
  album::returnLargeBuffersWhenFreed();
  QCoreApplication app(argc, argv);
  installConsoleLog();
  return runCommandLine(app.arguments());
}
