#include "core/platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

}  // namespace
}  // namespace pinecrest
