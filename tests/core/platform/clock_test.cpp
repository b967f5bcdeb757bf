#include "core/platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/devices/fixtures/allocation_counter.h"

namespace pinecrest {
namespace {

using namespace std::chrono_literals;

TEST(ManualClock, SleeperWakesOnlyWhenTimeReachesDeadline) {
    ManualClock clock;
    std::atomic<bool> woke{false};
    std::jthread sleeper([&](std::stop_token st) {
        woke = clock.SleepFor(st, 100ms);
    });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    clock.Advance(99ms);
    EXPECT_FALSE(woke.load());
    clock.Advance(1ms);
    sleeper.join();
    EXPECT_TRUE(woke.load());
}

TEST(ManualClock, StopRequestEndsTheSleepAndReportsIt) {
    ManualClock clock;
    std::atomic<int> result{-1};
    std::jthread sleeper([&](std::stop_token st) { result = clock.SleepFor(st, 1h) ? 1 : 0; });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    sleeper.request_stop();
    sleeper.join();
    EXPECT_EQ(result.load(), 0);
}

TEST(SteadyClock, StopRequestCutsALongSleepShort) {
    std::atomic<int> result{-1};
    auto start = std::chrono::steady_clock::now();
    std::jthread sleeper([&](std::stop_token st) { result = SteadyClock::Instance().SleepFor(st, 1h) ? 1 : 0; });
    std::this_thread::sleep_for(20ms);
    sleeper.request_stop();
    sleeper.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

// A sleep that runs its course ends at its deadline, never before, and says
// it was not stopped; a stop requested before the sleep ends it at once.
TEST(SteadyClock, SleepEndsAtItsDeadlineOrAtOnceWhenAlreadyStopped) {
    std::stop_source source;
    for (const auto length : {0ms, 3ms, 15ms}) {
        const auto deadline = std::chrono::steady_clock::now() + length;
        EXPECT_TRUE(SteadyClock::Instance().SleepUntil(source.get_token(), deadline));
        EXPECT_GE(std::chrono::steady_clock::now(), deadline) << length.count();
    }
    source.request_stop();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SteadyClock::Instance().SleepFor(source.get_token(), 1h));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

// Lighting threads sleep here between frames, many times a second: a sleep
// (with a token that can be stopped) must not reach the heap.
TEST(SteadyClock, SleepingAllocatesNothing) {
    std::stop_source source;
    const std::stop_token token = source.get_token();
    SteadyClock::Instance().SleepFor(token, 1ms);  // first-use set-up, if any
    const long before = test_support::AllocationCount();
    for (int i = 0; i < 20; ++i) SteadyClock::Instance().SleepFor(token, 1ms);
    EXPECT_EQ(test_support::AllocationCount(), before);
}

}  // namespace
}  // namespace pinecrest
