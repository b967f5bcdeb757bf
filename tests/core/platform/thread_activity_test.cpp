#include "core/platform/thread_activity.h"

#include <gtest/gtest.h>

#include <ctime>
#include <future>
#include <thread>

namespace pinecrest {
namespace {

double OwnCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

const ThreadActivity* Named(const std::vector<ThreadActivity>& threads, const std::string& name) {
    for (const ThreadActivity& t : threads) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

// An idle application's threads use a fraction of a clock tick between two
// snapshots: the CPU time must be counted finer than ticks, per thread, or a
// thread that woke a few times reads as 0 or as a whole 10 ms.
TEST(ThreadActivity, CountsAThreadsCpuFinerThanAClockTick) {
    std::promise<void> burnt;
    std::promise<void> release;
    double burnSeconds = 0.0;
    std::vector<ThreadActivity> before;
    std::promise<void> named;
    std::promise<void> done;
    std::thread worker([&] {
        SetCurrentThreadName("cpu sample");
        named.set_value();
        release.get_future().wait();  // the first snapshot is taken meanwhile
        const double start = OwnCpuSeconds();
        while (OwnCpuSeconds() - start < 0.003) {
        }
        burnSeconds = OwnCpuSeconds() - start;
        burnt.set_value();
        done.get_future().wait();  // alive for the second snapshot
    });
    named.get_future().wait();
    before = SnapshotThreadActivity();
    release.set_value();
    burnt.get_future().wait();
    const std::vector<ThreadActivity> after = SnapshotThreadActivity();
    done.set_value();
    worker.join();

    const ThreadActivity* first = Named(before, "cpu sample");
    const ThreadActivity* last = Named(after, "cpu sample");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    const double measured = last->cpuSeconds - first->cpuSeconds;
    // At least what the thread burnt, and not a tick's worth more.
    EXPECT_GE(measured, burnSeconds * 0.99);
    EXPECT_LT(measured, burnSeconds + 0.005);
    const auto rates = RatesBetween(before, after, 1.0);
    ASSERT_TRUE(rates.count("cpu sample"));
    EXPECT_NEAR(rates.at("cpu sample").cpuPercent, 100.0 * measured, 1e-9);
}

}  // namespace
}  // namespace pinecrest
