/*
 * Tests the device worker's queue: operations run in posted order, and each post gets exactly one
 * completion through the poster given at construction. CancelQueued drops queued work and stops
 * the running operation through its stop token. Stop refuses later posts by answering them at once
 * as cancelled.
 */
#include "core/devices/common/device_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <latch>
#include <mutex>
#include <vector>

#include "completion_inbox.h"

namespace pinecrest::devices {
namespace {

// Blocks an operation until released, the way a read on a silent device does
// until its interface is closed.
struct Gate {
    std::mutex mutex;
    std::condition_variable_any cv;
    bool open = false;
    std::latch entered{1};
    // Counts the latch down first so the test knows the operation is inside the wait; returns 1
    // when opened and -1 when the stop token woke it.
    int Wait(std::stop_token stop) {
        entered.count_down();
        std::unique_lock lock(mutex);
        // The stop-token overload returns when the predicate holds or stop is requested, so a
        // cancel ends the wait without Open.
        cv.wait(lock, stop, [this] { return open; });
        return open ? 1 : -1;
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
};

TEST(DeviceWorker, RunsOperationsInPostedOrderAndHandsCompletionsToThePoster) {
    test::CompletionInbox ui;
    std::vector<int> ran;
    std::vector<OperationOutcome> outcomes;
    {
        DeviceWorker worker("test", ui.Poster());
        for (int i = 1; i <= 5; ++i) {
            worker.Post([&ran, i](std::stop_token) {
                ran.push_back(i);
                return i * 10;
            },
                        [&outcomes](OperationOutcome o) { outcomes.push_back(o); });
        }
        while (worker.Completed() < 5) std::this_thread::yield();
        // All five have run, yet no completion has: they sit in the inbox until Drain runs them on
        // the test thread.
        EXPECT_TRUE(outcomes.empty()) << "completions wait for the poster's thread";
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ui.Drain(), 5u);
    ASSERT_EQ(outcomes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(outcomes[i].result, (i + 1) * 10);
        EXPECT_FALSE(outcomes[i].cancelled);
    }
}

TEST(DeviceWorker, CancelDropsQueuedWorkAndStopsTheRunningOperation) {
    Gate gate;
    std::atomic<int> laterRan{0};
    std::vector<OperationOutcome> outcomes;
    std::mutex outcomesMutex;
    auto record = [&](OperationOutcome o) {
        std::lock_guard lock(outcomesMutex);
        outcomes.push_back(o);
    };
    DeviceWorker worker("test");
    worker.Post([&](std::stop_token stop) { return gate.Wait(stop); }, record);
    worker.Post([&](std::stop_token) { return ++laterRan; }, record);
    worker.Post([&](std::stop_token) { return ++laterRan; }, record);
    // The latch ensures the first operation is running before the cancel, so it meets one running
    // and two queued operations; Pending counts all three.
    gate.entered.wait();
    EXPECT_EQ(worker.Pending(), 3u);

    worker.CancelQueued();
    while (!worker.Idle()) std::this_thread::yield();

    EXPECT_EQ(laterRan.load(), 0);
    std::lock_guard lock(outcomesMutex);
    ASSERT_EQ(outcomes.size(), 3u) << "every posted operation gets one completion";
    int cancelled = 0;
    for (const OperationOutcome& o : outcomes) {
        if (o.cancelled) {
            ++cancelled;
        } else {
            // The running operation is not marked cancelled; its result is the -1 the gate returns
            // when woken by the stop.
            EXPECT_EQ(o.result, -1) << "the running operation ran and saw the stop";
        }
    }
    EXPECT_EQ(cancelled, 2) << "the two queued operations never ran";
}

TEST(DeviceWorker, KeepsWorkingAfterACancel) {
    DeviceWorker worker("test");
    worker.CancelQueued();
    std::atomic<int> result{0};
    // A cancel with nothing queued must leave no stop request behind, so the next operation sees
    // an unrequested token and returns 7.
    worker.Post([](std::stop_token stop) { return stop.stop_requested() ? -1 : 7; },
                [&](OperationOutcome o) { result = o.result; });
    while (result.load() == 0) std::this_thread::yield();
    EXPECT_EQ(result.load(), 7) << "a new operation gets a fresh stop token";
}

TEST(DeviceWorker, StopReturnsWhileAnOperationWaitsAndRefusesLaterWork) {
    Gate gate;
    DeviceWorker worker("test");
    worker.Post([&](std::stop_token stop) { return gate.Wait(stop); });
    gate.entered.wait();
    worker.Stop();  // returns because the wait honours the stop token
    EXPECT_TRUE(worker.Idle());

    OperationOutcome late{};
    bool called = false;
    // After Stop the completion is called inside Post itself, with cancelled set.
    worker.Post([](std::stop_token) { return 1; }, [&](OperationOutcome o) {
        late = o;
        called = true;
    });
    EXPECT_TRUE(called) << "a post after Stop is answered at once";
    EXPECT_TRUE(late.cancelled);
}

}  // namespace
}  // namespace pinecrest::devices
