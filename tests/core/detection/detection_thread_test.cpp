/*
 * Runs DetectionThread against a simulated HID bus with real timing and checks arrivals, removals,
 * stopping and idling. WaitingListener gets its callbacks on the detection thread. Under one mutex
 * it appends them and wakes waiters through a condition variable, while the test thread blocks for
 * at most ten seconds until a count is reached. The hour-long safety interval keeps periodic
 * rescans out of each test's time frame.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/detection/detection_thread.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::detection {
namespace {

using namespace std::chrono_literals;

// Collects reports from the detection thread; tests wait for them (bounded).
class WaitingListener : public IDetectionListener {
public:
    void OnInterfaceArrived(size_t i) override { Push(arrived_, i); }
    void OnInterfaceRemoved(size_t i) override { Push(removed_, i); }
    // Notified like arrivals, under the same mutex.
    void OnInitialScanComplete() override {
        std::lock_guard lock(mutex_);
        ++initialScans_;
        changed_.notify_all();
    }
    bool WaitArrivals(size_t n) { return WaitFor(arrived_, n); }
    bool WaitRemovals(size_t n) { return WaitFor(removed_, n); }
    std::vector<size_t> Arrived() { std::lock_guard l(mutex_); return arrived_; }
    std::vector<size_t> Removed() { std::lock_guard l(mutex_); return removed_; }
    int InitialScans() { std::lock_guard l(mutex_); return initialScans_; }

private:
    // Notifies while still holding the lock, after the push, so a waiter that wakes always sees
    // the new entry.
    void Push(std::vector<size_t>& v, size_t i) {
        std::lock_guard lock(mutex_);
        v.push_back(i);
        changed_.notify_all();
    }
    bool WaitFor(std::vector<size_t>& v, size_t n) {
        std::unique_lock lock(mutex_);
        // The predicate is checked before waiting and after every wakeup, so reports that came
        // earlier still count. It returns false after ten seconds without enough reports.
        return changed_.wait_for(lock, 10s, [&] { return v.size() >= n; });
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<size_t> arrived_, removed_;
    int initialScans_ = 0;
};

TEST(DetectionThread, SeesDevicesComeAndGoAtRunTime) {
    auto bus = std::make_shared<sim::SimHidBus>();
    PresenceList list;
    WaitingListener listener;
    // A long safety net: only the bus's change notifications can explain a
    // prompt arrival or removal.
    DetectionThread thread(bus, list, listener, {.fastInterval = 10ms, .settlePeriod = 50ms, .safetyInterval = 1h});
    thread.Start();

    auto kb = bus->Plug(sim::SimDeviceKind::KeyboardWired);
    // A wired keyboard claims two entries (0 and 1) and the receiver claims two more (6 and 7).
    ASSERT_TRUE(listener.WaitArrivals(2));
    auto rx = bus->Plug(sim::SimDeviceKind::MouseReceiver);
    ASSERT_TRUE(listener.WaitArrivals(4));
    auto arrived = listener.Arrived();
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<size_t>{0, 1, 6, 7}));
    // The initial scan is reported once, although several passes ran.
    EXPECT_EQ(listener.InitialScans(), 1);

    bus->Unplug(kb);
    ASSERT_TRUE(listener.WaitRemovals(2));
    auto removed = listener.Removed();
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<size_t>{0, 1}));
    // Unplugging the keyboard leaves the receiver's entries claimed.
    EXPECT_TRUE(list.Entry(6).present);
    (void)rx;

    thread.Stop();
    EXPECT_FALSE(thread.Running());
}

TEST(DetectionThread, StopsPromptlyWhileWaitingForChanges) {
    auto bus = std::make_shared<sim::SimHidBus>();
    PresenceList list;
    WaitingListener listener;
    DetectionThread thread(bus, list, listener, {.fastInterval = 10ms, .settlePeriod = 0ms, .safetyInterval = 1h});
    thread.Start();
    // Once idle, the thread sits in the change wait; Stop must wake it.
    while (thread.PassCount() < 1) std::this_thread::yield();
    thread.Stop();
    EXPECT_FALSE(thread.Running());
}

TEST(DetectionThread, IdleLoopDoesNotEnumerateWithoutChanges) {
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->Plug(sim::SimDeviceKind::KeyboardWired);
    PresenceList list;
    WaitingListener listener;
    DetectionThread thread(bus, list, listener, {.fastInterval = 5ms, .settlePeriod = 20ms, .safetyInterval = 1h});
    thread.Start();
    ASSERT_TRUE(listener.WaitArrivals(2));
    // After the settling period the thread waits for a change; give it ample
    // time to prove it is not polling.
    std::this_thread::sleep_for(200ms);
    // Two 200 ms windows with no bus change must show the same pass count.
    const auto settled = thread.PassCount();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(thread.PassCount(), settled);
    thread.Stop();
}

}  // namespace
}  // namespace pinecrest::detection
