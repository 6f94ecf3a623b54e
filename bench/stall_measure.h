// The stall meter of stall_bench: a 1 ms timer on the window's thread; the longest gap between
// two of its ticks is the longest the window could not answer the user.
#pragma once

#include <time.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "window_bench_support.h"

// The processor time this thread has used: on a machine shared with other work the act's own
// cost, which the gaps of a busy machine hide.
inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Stall {
  double longestMs = 0;    // the longest gap between two ticks
  double actMs = 0;        // the act itself, on the window's thread
  double actCpuMs = 0;     // the processor time of that thread during the act
  double milestoneMs = 0;  // from the act to milestone() (-1: not reached)
  double doneMs = 0;       // from the act to done() (-1: not within the time allowed)
};

// Runs act on the window's thread, then the event loop until done() holds (at most timeoutMs),
// with a 1 ms timer ticking on that thread.
inline Stall measureStall(const std::function<void()>& act, const std::function<bool()>& done,
                          const std::function<bool()>& milestone = {}, int timeoutMs = 120000) {
  QElapsedTimer clock;
  clock.start();
  double last = 0, longest = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const double now = msSince(clock);
    longest = std::max(longest, now - last);
    last = now;
  });
  tick.start();
  waitFor([] { return false; }, 50);  // the timer runs
  longest = 0;
  last = msSince(clock);
  const double start = last;
  Stall stall{0, 0, 0, -1, -1};
  const double cpuBefore = threadCpuMs();
  act();
  stall.actMs = msSince(clock) - start;
  stall.actCpuMs = threadCpuMs() - cpuBefore;
  const bool finished = waitFor(
      [&] {
        if (milestone && stall.milestoneMs < 0 && milestone())
          stall.milestoneMs = msSince(clock) - start;
        return done();
      },
      timeoutMs);
  const double end = msSince(clock);
  stall.longestMs = std::max(longest, end - last);
  if (finished) stall.doneMs = end - start;
  return stall;
}

inline double idleStall(int ms) {
  QElapsedTimer t;
  t.start();
  return measureStall([] {}, [&] { return t.elapsed() >= ms; }).longestMs;
}

inline void printStalls(const char* what, const std::vector<Stall>& stalls, double idle,
                        const char* milestone, const char* done) {
  std::vector<double> longest;
  for (const Stall& s : stalls) longest.push_back(s.longestMs);
  const Timing l = summarise(longest);
  const QString name = QLatin1String(what);
  std::printf("  %-60s median %9.2f ms   worst %9.2f ms\n",
              qPrintable(name + QStringLiteral(": longest stall")), l.median,
              *std::max_element(longest.begin(), longest.end()));
  printRatio(qPrintable(name + QStringLiteral(": longest stall / idle (median)")), l.median, idle);
  const auto printTimes = [&](const char* label, double Stall::*field) {
    if (!label) return;
    std::vector<double> times;
    for (const Stall& s : stalls)
      if (s.*field >= 0) times.push_back(s.*field);
    const QString line = name + QStringLiteral(": ") + QLatin1String(label);
    if (times.size() == stalls.size())
      printTiming(qPrintable(line), summarise(times));
    else
      std::printf("  %-60s not reached in %d of %d\n", qPrintable(line),
                  int(stalls.size() - times.size()), int(stalls.size()));
  };
  // What the act itself held the thread, apart from what the machine's other work adds to the
  // gaps (the idle baseline shows how much that is).
  printTimes("the act itself on the window's thread", &Stall::actMs);
  printTimes("the act itself, processor time of that thread", &Stall::actCpuMs);
  printTimes(milestone, &Stall::milestoneMs);
  printTimes(done, &Stall::doneMs);
}
