// Work made on every core and taken in its order on the calling thread: the making of each
// item must only read, the taking may change files, so what a run changes, and in which order,
// is the same as one thread doing both.
#pragma once

#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace album {

// Calls commit(i, make(i)) for every i in [0, count), in that order, on the calling thread.
// With inParallel, helper threads make items ahead, at most a window of them, while the
// calling thread takes them in order and makes items itself whenever the next one is not
// ready. Without it each item is made and taken in turn (for items whose making depends on
// what the taking of an earlier one leaves behind). Each batch of items made is handed to
// settle(std::span<Result>) by the thread that made it, before any of them is taken: work
// that costs less done for many items at once. An exception from make, settle or commit, on
// whichever thread, stops the making of further items; once every helper has ended, the first
// such exception is thrown again on the calling thread, and no item after it is taken.
template <class Make, class Settle, class Commit>
void makeAndCommitInOrder(qsizetype count, bool inParallel, Make make, Settle settle,
                          Commit commit) {
  using Result = decltype(make(qsizetype(0)));
  const int helpers = inParallel ? std::clamp(QThread::idealThreadCount(), 1, 4) - 1 : 0;
  if (helpers == 0 || count < 2) {
    for (qsizetype i = 0; i < count; ++i) {
      Result item = make(i);
      settle(std::span<Result>(&item, 1));
      commit(i, std::move(item));
    }
    return;
  }
  // Items are claimed a batch at a time to keep the lock out of the way of short items.
  constexpr qsizetype kBatch = 8;
  constexpr qsizetype kWindow = 512;
  // A helper held back by the window sleeps until this much of it is free again: while the
  // taking is the slow side (pages being written), it wakes a few times per window instead of
  // once per batch, and waking a thread costs more than making a batch.
  constexpr qsizetype kWake = 128;
  auto ring = std::vector<std::optional<Result>>(size_t(kWindow));
  static_assert(kWindow % kWake == 0 && kWake % kBatch == 0);
  std::mutex lock;
  std::condition_variable changed;
  qsizetype claimed = 0;    // items [0, claimed) are taken by some thread to make
  qsizetype committed = 0;  // items [0, committed) are taken by commit

  // Under the lock: the first and end of the next batch that may be made now, or an empty range.
  auto claim = [&]() -> std::pair<qsizetype, qsizetype> {
    const qsizetype end = std::min(claimed + kBatch, count);
    if (end > committed + kWindow) return {0, 0};
    const qsizetype first = claimed;
    claimed = end;
    return {first, end};
  };
  // Not under the lock: makes a batch and files its results.
  auto makeBatch = [&](std::unique_lock<std::mutex>& held, qsizetype first, qsizetype end) {
    held.unlock();
    std::vector<Result> made;
    made.reserve(size_t(end - first));
    for (qsizetype i = first; i < end; ++i) made.push_back(make(i));
    settle(std::span<Result>(made));
    held.lock();
    for (qsizetype i = first; i < end; ++i)
      ring[size_t(i % kWindow)].emplace(std::move(made[size_t(i - first)]));
    changed.notify_all();
  };

  bool stopping = false;  // an exception came: nothing more is made or taken
  std::exception_ptr failure;
  // Under the lock: the first exception is kept, the others wake up to stop.
  auto fail = [&](std::unique_lock<std::mutex>& held) {
    if (!held.owns_lock()) held.lock();
    if (!failure) failure = std::current_exception();
    stopping = true;
    changed.notify_all();
  };

  // Every helper is told to stop and joined on every way out, an exception included, before
  // the caller hears of a failure: nothing it owns is still in use then.
  struct JoinAll {
    std::vector<std::thread>& threads;
    std::mutex& lock;
    std::condition_variable& changed;
    bool& stopping;
    ~JoinAll() {
      {
        std::lock_guard held(lock);
        stopping = true;
      }
      changed.notify_all();
      for (std::thread& t : threads) t.join();
    }
  };
  {
    std::vector<std::thread> threads;
    JoinAll joinAll{threads, lock, changed, stopping};
    for (int t = 0; t < helpers; ++t)
      threads.emplace_back([&] {
        std::unique_lock held(lock);
        try {
          while (claimed < count && !stopping) {
            const auto [first, end] = claim();
            if (first == end) {
              changed.wait(held, [&] {
                return stopping || claimed >= count || claimed + kWake <= committed + kWindow;
              });
              continue;
            }
            makeBatch(held, first, end);
          }
        } catch (...) {
          fail(held);
        }
      });

    std::unique_lock held(lock);
    try {
      while (committed < count && !stopping) {
        std::optional<Result>& slot = ring[size_t(committed % kWindow)];
        if (slot) {
          Result item = std::move(*slot);
          slot.reset();
          held.unlock();
          commit(committed, std::move(item));
          held.lock();
          ++committed;
          if (committed % kWake == 0) changed.notify_all();
          continue;
        }
        const auto [first, end] = claim();
        if (first == end)
          changed.wait(held);
        else
          makeBatch(held, first, end);
      }
    } catch (...) {
      fail(held);
    }
  }
  if (failure) std::rethrow_exception(failure);
}

template <class Make, class Commit>
void makeAndCommitInOrder(qsizetype count, bool inParallel, Make make, Commit commit) {
  using Result = decltype(make(qsizetype(0)));
  makeAndCommitInOrder(
      count, inParallel, make, [](std::span<Result>) {}, commit);
}

}  // namespace album
