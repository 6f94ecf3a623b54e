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
