// The band pool: every task of a batch runs once, its writes are seen when run returns, batches
// follow one another whether the workers are still awake or asleep, and a pool goes away cleanly.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/band_pool.hpp"

namespace {

// Runs `batches` batches of varying sizes; each task adds its batch's mark to its slot with a
// plain write, so that a task run twice, skipped or not seen by the caller shows in the sums.
void run_batches(BandPool& pool, int batches, std::chrono::microseconds pause) {
    std::vector<long long> slots(97, 0);
    std::vector<long long> expected(97, 0);
    for (int b = 0; b < batches; ++b) {
        const int count = 1 + (b * 37) % 97;
        const long long mark = b + 1;
        pool.run(count, [&](int i) { slots[static_cast<std::size_t>(i)] += mark; });
        for (int i = 0; i < count; ++i) expected[static_cast<std::size_t>(i)] += mark;
        // The caller reads the tasks' plain writes at once.
        ASSERT_EQ(slots, expected) << "after batch " << b << " of " << count << " tasks";
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
}

TEST(BandPool, EveryTaskOnceAndSeenWhetherTheWorkersAreAwakeOrAsleep) {
    struct Case {
        int threads;
        int batches;
        std::chrono::microseconds pause;  // between batches: none (awake), long (asleep)
    };
    const Case cases[] = {
        {1, 50, std::chrono::microseconds(0)},
        {2, 2000, std::chrono::microseconds(0)},
        {8, 2000, std::chrono::microseconds(0)},
        {8, 40, std::chrono::microseconds(2000)},
        {13, 300, std::chrono::microseconds(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads");
        BandPool pool(c.threads);
        EXPECT_EQ(pool.threads(), c.threads);
        run_batches(pool, c.batches, c.pause);
    }
}

TEST(BandPool, TasksRunOnSeveralThreadsAndEndBeforeRunReturns) {
    BandPool pool(4);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> finished{0};
    // Tasks long enough that the workers join in; each counts the tasks running beside it.
    pool.run(16, [&](int) {
        const int now = running.fetch_add(1) + 1;
        for (int m = most.load(); now > m && !most.compare_exchange_weak(m, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        running.fetch_sub(1);
        finished.fetch_add(1);
    });
    EXPECT_EQ(finished.load(), 16);
    EXPECT_EQ(running.load(), 0);
    EXPECT_GT(most.load(), 1);
    EXPECT_LE(most.load(), 4);
}

TEST(BandPool, GoesAwayWithWorkersAwakeAsleepOrNeverStarted) {
    for (int pause_ms : {0, 5}) {
        BandPool pool(6);
        std::atomic<int> sum{0};
        pool.run(12, [&](int i) { sum.fetch_add(i); });
        EXPECT_EQ(sum.load(), 66);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    BandPool never(6);
    never.run(0, [](int) { FAIL() << "no task in an empty batch"; });
}

}  // namespace
