/*
 * Keeps progress and log messages apart on standard error: one mutex guards the writers, and a
 * flag remembers whether a progress line still lacks its line feed.
 */
#include "app/console_progress.h"

#include <QString>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_lock;
bool g_lineOpen = false;

// The caller must already hold g_lock; std::mutex cannot be locked twice by one thread.
void endOpenLine() {
  if (!g_lineOpen) return;
  std::fputc('\n', stderr);
  g_lineOpen = false;
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
  std::lock_guard lock(g_lock);
  endOpenLine();
  std::fputs(line.constData(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void showProgress(const QByteArray& text) {
  std::lock_guard lock(g_lock);
  std::fputs(text.constData(), stderr);
  std::fflush(stderr);
  g_lineOpen = true;
}

void endProgress() {
  std::lock_guard lock(g_lock);
  endOpenLine();
}

void installConsoleLog() { qInstallMessageHandler(writeMessage); }
