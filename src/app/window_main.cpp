// The window's executable, started by the program's entry (main.cpp) when no headless command
// is asked for: only this one loads the window's libraries (widgets, the web engine).
#include <unistd.h>

#include <QApplication>
#include <QRegularExpression>
#include <cstdlib>

#include "app/command_line.h"
#include "mainwindow/main_window.h"
#include "platform/large_buffers.h"
#include "preview/engine_flags.h"
#include "widgets/toolkit_translation.h"

using namespace album;

namespace {

// While the application object starts, the toolkit's messages are held back: a platform it
// cannot use (an unknown name, a display it cannot reach) ends in its fatal message, which
// aborts the process with an English text. That one is told in Japanese instead, with the
// exit status of a bad command line; the others pass on once the start has gone well.
QtMessageHandler g_toolkitHandler = nullptr;
QList<std::tuple<QtMsgType, QString>> g_heldMessages;
QString g_platform;

void startMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    g_heldMessages << std::tuple(type, text);
    return;
  }
  const QRegularExpressionMatch available =
      QRegularExpression(QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\s*$"))
          .match(text);
  QString reason =
      g_platform.isEmpty()
          ? QStringLiteral("ウィンドウを表示する仕組み（プラットフォーム）を使えません")
          : QStringLiteral("プラットフォーム「%1」を使えません").arg(g_platform);
  reason += QStringLiteral("。ウィンドウを開けませんでした");
  if (available.hasMatch())
    reason += QStringLiteral("（使えるもの: %1）").arg(available.captured(1));
  printLine(stderr, QStringLiteral("fernlightpage: ") + reason);
  (void)context;
  std::_Exit(2);
}

void passHeldMessages() {
  qInstallMessageHandler(g_toolkitHandler);
  for (const auto& [type, text] : std::as_const(g_heldMessages))
    g_toolkitHandler(type, QMessageLogContext(), text);
  g_heldMessages.clear();
}

// The platform asked for: -platform NAME (or --platform NAME) before QT_QPA_PLATFORM.
QString platformAsked(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
      return QString::fromLocal8Bit(argv[i + 1]);
  return qEnvironmentVariable("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  album::returnLargeBuffersWhenFreed();
  // The browser pane's sandbox refuses to run as root; the pane shows local pages only.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  addPreviewEngineFlags();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  g_platform = platformAsked(argc, argv);
  g_toolkitHandler = qInstallMessageHandler(startMessage);
  // The toolkit takes its own options (-platform, -style …) out of the arguments here.
  QApplication app(argc, argv);
  passHeldMessages();
  QApplication::setApplicationName(QStringLiteral("fernlightpage"));
  installToolkitTranslation(app);
  MainWindow window;
  window.show();
  return app.exec();
}
