// Items made on several threads and taken in their order on one.
#include "platform/ordered_parallel.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

using namespace album;

TEST(OrderedParallel, EachItemIsMadeAndSettledOnceAndTakenInOrder) {
  const qsizetype counts[] = {0, 1, 2, 9, 513, 3000};
  for (const bool inParallel : {true, false})
    for (const qsizetype count : counts) {
      SCOPED_TRACE(testing::Message()
                   << "count " << count << (inParallel ? " parallel" : " in turn"));
      std::vector<std::atomic<int>> made(static_cast<size_t>(count));
      std::atomic<qsizetype> takenSoFar{0};
      std::atomic<qsizetype> farthestAhead{0};
      std::atomic<bool> madeBeforeTheOneBeforeWasTaken{false};
      std::vector<qsizetype> taken;
      makeAndCommitInOrder(
          count, inParallel,
          [&](qsizetype i) {
            ++made[size_t(i)];
            const qsizetype ahead = i - takenSoFar.load();
            if (ahead > 0) madeBeforeTheOneBeforeWasTaken = true;
            qsizetype far = farthestAhead.load();
            while (ahead > far && !farthestAhead.compare_exchange_weak(far, ahead)) {
            }
            // Uneven items, so that the threads overtake each other.
            if (i % 7 == 3) QThread::usleep(50);
            // A result that cannot be copied, as a page's bytes need not be.
            return std::make_unique<qsizetype>(i * 3);
          },
          // Settled once each, in batches, before it is taken.
          [&](std::span<std::unique_ptr<qsizetype>> batch) {
            EXPECT_FALSE(batch.empty());
            for (std::unique_ptr<qsizetype>& result : batch) *result += 1;
          },
          [&](qsizetype i, std::unique_ptr<qsizetype> result) {
            ASSERT_TRUE(result);
            EXPECT_EQ(*result, i * 3 + 1);
            taken.push_back(i);
            ++takenSoFar;
          });
      ASSERT_EQ(qsizetype(taken.size()), count);
      for (qsizetype i = 0; i < count; ++i) {
        EXPECT_EQ(taken[size_t(i)], i);
        EXPECT_EQ(made[size_t(i)].load(), 1) << i;
      }
      // Without parallel making each item waits for the one before it to be taken; with it, the
      // making runs ahead only so far that a bounded number of results is held.
      if (!inParallel) {
        EXPECT_FALSE(madeBeforeTheOneBeforeWasTaken.load());
      }
      EXPECT_LE(farthestAhead.load(), 1024);
    }
}

// An exception from any of the three steps, on whichever thread it happens, reaches the caller
// once every helper has ended, and nothing after the failed item is taken.
TEST(OrderedParallel, AnExceptionStopsTheRunAndReachesTheCaller) {
  enum class Step { Make, Settle, Commit };
  struct Case {
    const char* name;
    Step step;
    qsizetype failingItem;
  };
  const Case cases[] = {
      {"make, first item", Step::Make, 0},
      {"make, far ahead", Step::Make, 2000},
      {"settle", Step::Settle, 700},
      {"commit", Step::Commit, 5},
      {"commit, last item", Step::Commit, 2999},
  };
  struct Failure {
    qsizetype item;
  };
  for (const bool inParallel : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (inParallel ? " parallel" : " in turn"));
      std::vector<qsizetype> taken;
      try {
        makeAndCommitInOrder(
            qsizetype(3000), inParallel,
            [&](qsizetype i) {
              if (c.step == Step::Make && i == c.failingItem) throw Failure{i};
              return i;
            },
            [&](std::span<qsizetype> batch) {
              for (const qsizetype i : batch)
                if (c.step == Step::Settle && i == c.failingItem) throw Failure{i};
            },
            [&](qsizetype i, qsizetype) {
              if (c.step == Step::Commit && i == c.failingItem) throw Failure{i};
              taken.push_back(i);
            });
        ADD_FAILURE() << "no exception reached the caller";
      } catch (const Failure& f) {
        EXPECT_EQ(f.item, c.failingItem);
      }
      // Taken in order up to the failure at most: a settle failure stops its whole batch.
      ASSERT_LE(qsizetype(taken.size()), c.failingItem);
      for (qsizetype i = 0; i < qsizetype(taken.size()); ++i) EXPECT_EQ(taken[size_t(i)], i);
      if (c.step == Step::Commit) {
        EXPECT_EQ(qsizetype(taken.size()), c.failingItem);
      }
    }
}
