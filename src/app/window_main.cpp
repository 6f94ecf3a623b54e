// The window's executable, started by the program's entry (main.cpp) when no headless command
// is asked for: only this one loads the window's libraries (widgets, the web engine).
#include <unistd.h>

#include <QApplication>
#include <cstdlib>

#include "mainwindow/main_window.h"
#include "mainwindow/toolkit_translation.h"

using namespace album;

int main(int argc, char** argv) {
  // The browser pane's sandbox refuses to run as root; the pane shows local pages only.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The toolkit takes its own options (-platform, -style …) out of the arguments here.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("fernlightpage"));
  installToolkitTranslation(app);
  MainWindow window;
  window.show();
  return app.exec();
}
