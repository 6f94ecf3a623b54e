// Work the window hands to another thread while its own thread goes on answering (painting, a
// progress dialog): the event loop runs until the work has ended. The caller shows a dialog
// modal to the window meanwhile, which keeps the user from starting anything else.
#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>

// Runs work on a thread of the global pool and returns its result once it has ended.
template <typename Result>
Result waitForWork(std::function<Result()> work) {
  QFutureWatcher<Result> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(QtConcurrent::run(std::move(work)));
  if (!watcher.isFinished()) loop.exec();
  return watcher.result();
}
