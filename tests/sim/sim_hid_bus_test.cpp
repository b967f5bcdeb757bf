/*
 * Checks the simulated HID bus itself: the per-kind enumeration paths and their renewal on every
 * plug, and how command replies and notifications are routed to their own collection. It also
 * covers connection rules (exclusive opens, cancel, unplug, read timeouts on the bus clock), the
 * plug change monitor, traffic logging, and plugging while another thread enumerates. Each test
 * builds its own SimHidBus. Tests that depend on timing give it a ManualClock and wait for the
 * expected sleeper before advancing, so a wait ends exactly at the set time.
 */
#include "sim/sim_hid_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/platform/clock.h"
#include "sim_test_support.h"

namespace pinecrest::sim {
namespace {

using namespace std::chrono_literals;
using hid::IoStatus;
using test::Link;
using test::Request;

// Expected enumeration stems for one kind, in enumeration order.
struct PathCase {
    SimDeviceKind kind;
    std::vector<std::string> expected;  // paths without the "#<plug id>" tail
};

// Uses rfind because the stems themselves contain '#' after "sim". For example,
// "sim#vid_379a&pid_0909&mi_00#3" becomes "sim#vid_379a&pid_0909&mi_00", and a path without '#' is
// returned whole.
std::string Stem(const std::string& path) { return path.substr(0, path.rfind('#')); }

TEST(SimHidBusPaths, EachKindListsItsCollectionsLikeTheRealDevice) {
    const PathCase cases[] = {
        {SimDeviceKind::KeyboardWired,
         {"sim#vid_379a&pid_0909&mi_00", "sim#vid_379a&pid_0909&mi_01&col01", "sim#vid_379a&pid_0909&mi_01&col02",
          "sim#vid_379a&pid_0909&mi_01&col03", "sim#vid_379a&pid_0909&mi_01&col04"}},
        {SimDeviceKind::MouseWired,
         {"sim#vid_320f&pid_50ef&mi_00", "sim#vid_320f&pid_50ef&mi_01&col01", "sim#vid_320f&pid_50ef&mi_01&col02",
          "sim#vid_320f&pid_50ef&mi_01&col03", "sim#vid_320f&pid_50ef&mi_01&col04"}},
        {SimDeviceKind::MouseReceiver,
         {"sim#vid_320f&pid_221d&mi_00", "sim#vid_320f&pid_221d&mi_01&col01", "sim#vid_320f&pid_221d&mi_01&col02",
          "sim#vid_320f&pid_221d&mi_01&col03", "sim#vid_320f&pid_221d&mi_01&col04"}},
        {SimDeviceKind::MousePad,
         {"sim#vid_320f&pid_1004&mi_01&col01", "sim#vid_320f&pid_1004&mi_01&col02",
          "sim#vid_320f&pid_1004&mi_01&col03", "sim#vid_320f&pid_1004&mi_01&col04"}},
        {SimDeviceKind::Headset, {"sim#vid_0c76&pid_1630&mi_03"}},
    };
    for (const auto& c : cases) {
        SimHidBus bus;
        const auto id = bus.Plug(c.kind);
        std::vector<std::string> paths;
        ASSERT_TRUE(bus.Enumerate(paths));
        std::vector<std::string> stems;
        for (const auto& p : paths) stems.push_back(Stem(p));
        EXPECT_EQ(stems, c.expected) << SimDeviceKindName(c.kind);
        // Paths(id) must list the same full paths in the same order as Enumerate.
        EXPECT_EQ(paths, bus.Paths(id));
    }
}

TEST(SimHidBusPaths, EveryPlugGetsNewPathsAndOldOnesStopOpening) {
    SimHidBus bus;
    const auto first = bus.Plug(SimDeviceKind::KeyboardWired);
    const std::string oldPath = bus.CommandPath(first);
    ASSERT_TRUE(bus.Probe(oldPath));
    ASSERT_TRUE(bus.Unplug(first));
    // A second Unplug of the same id returns false.
    EXPECT_FALSE(bus.Unplug(first));
    EXPECT_FALSE(bus.Probe(oldPath));
    EXPECT_EQ(bus.Open(oldPath, {}), nullptr);

    const auto second = bus.Plug(SimDeviceKind::KeyboardWired);
    EXPECT_NE(bus.CommandPath(second), oldPath);
    // A replug keeps the stem but gets a new tail, and enumeration shows only the five new paths.
    EXPECT_EQ(Stem(bus.CommandPath(second)), Stem(oldPath));
    std::vector<std::string> paths;
    bus.Enumerate(paths);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), oldPath), 0);
    EXPECT_EQ(paths.size(), 5u);
}

TEST(SimHidBusPaths, UnpluggedDevicesStayInspectableButDoNotPileUp) {
    SimHidBus bus;
    const auto first = bus.Plug(SimDeviceKind::Headset);
    bus.Unplug(first);
    // Firmware of an unplugged device can still be fetched.
    EXPECT_NE(bus.Firmware(first), nullptr);
    SimDeviceId last = kNoSimDevice;
    for (int i = 0; i < 100; ++i) {
        last = bus.Plug(SimDeviceKind::Headset);
        bus.Unplug(last);
    }
    // After 100 more plug/unplug cycles the first device's firmware is gone while the latest is
    // kept, so retention of unplugged devices is bounded.
    EXPECT_EQ(bus.Firmware(first), nullptr);
    EXPECT_NE(bus.Firmware(last), nullptr);
}

TEST(SimHidBusConnections, ReportIdsStayWithTheirCollection) {
    SimHidBus bus;
    const auto kb = bus.Plug(SimDeviceKind::KeyboardWired);
    Link vendor = Link::Open(bus, bus.CommandPath(kb));
    Link consumer = Link::Open(bus, bus.ConsumerPath(kb));
    // On the keyboard, the vendor collection is 4 and the consumer collection is 3.
    EXPECT_EQ(vendor.conn->TopLevelCollection(), 4u);
    EXPECT_EQ(consumer.conn->TopLevelCollection(), 3u);

    // A command packet written to the consumer collection is refused.
    EXPECT_EQ(consumer.Send(Request(0x03, 34)), IoStatus::Failed);

    // The reply to a command reaches only the vendor collection...
    vendor.Send(Request(0x03, 34));
    IoStatus st;
    EXPECT_EQ(vendor.Receive(st)[3], 0x03);
    consumer.Receive(st, 0);
    EXPECT_EQ(st, IoStatus::TimedOut);

    // ...and a notification only the consumer collection.
    ASSERT_TRUE(bus.InjectNotification(kb, 0x401));
    size_t size = 0;
    auto n = consumer.Receive(st, 0, &size);
    ASSERT_EQ(st, IoStatus::Ok);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(n[0], 0x03);
    vendor.Receive(st, 0);
    EXPECT_EQ(st, IoStatus::TimedOut);
}

TEST(SimHidBusConnections, EveryOpenReaderOfACollectionGetsItsOwnCopy) {
    SimHidBus bus;
    const auto kb = bus.Plug(SimDeviceKind::KeyboardWired);
    Link a = Link::Open(bus, bus.ConsumerPath(kb));
    Link b = Link::Open(bus, bus.ConsumerPath(kb));
    bus.InjectNotification(kb, 0x1003);
    IoStatus sa, sb;
    // Each open connection has its own queue. Code 0x1003 gives byte 2 = 0x10 on one reader and
    // byte 1 = 0x03 on the other.
    EXPECT_EQ(a.Receive(sa, 0)[2], 0x10);
    EXPECT_EQ(b.Receive(sb, 0)[1], 0x03);
    EXPECT_EQ(sa, IoStatus::Ok);
    EXPECT_EQ(sb, IoStatus::Ok);
}

TEST(SimHidBusConnections, ExclusiveOpenShutsOthersOut) {
    SimHidBus bus;
    const auto kb = bus.Plug(SimDeviceKind::KeyboardWired);
    const auto path = bus.CommandPath(kb);
    auto shared = bus.Open(path, {});
    ASSERT_NE(shared, nullptr);
    // An exclusive open fails while a shared one exists, and a shared open fails while an
    // exclusive one exists.
    EXPECT_EQ(bus.Open(path, {.exclusive = true}), nullptr);
    shared.reset();
    auto exclusive = bus.Open(path, {.exclusive = true});
    ASSERT_NE(exclusive, nullptr);
    EXPECT_EQ(bus.Open(path, {}), nullptr);
}

TEST(SimHidBusConnections, CancelWakesAWaitingReaderAndSticks) {
    SimHidBus bus;
    const auto kb = bus.Plug(SimDeviceKind::KeyboardWired);
    Link consumer = Link::Open(bus, bus.ConsumerPath(kb));
    std::atomic<int> result{-1};
    std::jthread reader([&] {
        IoStatus st;
        consumer.Receive(st, hid::kInfiniteTimeout);
        result = static_cast<int>(st);
    });
    // This test uses the real clock, so the sleep gives the reader time to block before Cancel.
    std::this_thread::sleep_for(20ms);
    consumer.conn->Cancel();
    reader.join();
    EXPECT_EQ(result.load(), static_cast<int>(IoStatus::Cancelled));
    IoStatus st;
    // The cancel persists: later reads and writes on the connection also report Cancelled.
    consumer.Receive(st, 0);
    EXPECT_EQ(st, IoStatus::Cancelled);
    EXPECT_EQ(consumer.Send(Request(0x01)), IoStatus::Cancelled);
}

TEST(SimHidBusConnections, UnplugFailsWaitingAndLaterIo) {
    SimHidBus bus;
    const auto kb = bus.Plug(SimDeviceKind::KeyboardWired);
    Link vendor = Link::Open(bus, bus.CommandPath(kb));
    vendor.Send(Request(0x01));  // a reply is pending when the cable goes
    std::atomic<int> result{-1};
    Link consumer = Link::Open(bus, bus.ConsumerPath(kb));
    std::jthread reader([&] {
        IoStatus st;
        consumer.Receive(st, hid::kInfiniteTimeout);
        result = static_cast<int>(st);
    });
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(bus.Unplug(kb));
    reader.join();
    // Unplug fails the blocked reader. The reply already pending on the vendor connection is not
    // delivered either.
    EXPECT_EQ(result.load(), static_cast<int>(IoStatus::Failed));
    IoStatus st;
    vendor.Receive(st, 0);
    EXPECT_EQ(st, IoStatus::Failed);
    EXPECT_EQ(vendor.Send(Request(0x01)), IoStatus::Failed);
    EXPECT_FALSE(bus.InjectNotification(kb, 0x401));
}

TEST(SimHidBusConnections, ReadTimesOutOnTheBusClock) {
    ManualClock clock;
    SimHidBus bus(clock);
    const auto kb = bus.Plug(SimDeviceKind::KeyboardWired);
    Link consumer = Link::Open(bus, bus.ConsumerPath(kb));
    std::atomic<int> result{-1};
    std::jthread reader([&] {
        IoStatus st;
        consumer.Receive(st, 1000);
        result = static_cast<int>(st);
    });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    // At 999 ms the read must still be waiting. The real 10 ms sleep gives a wrong early wake a
    // chance to show.
    clock.Advance(999ms);
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(result.load(), -1);
    clock.Advance(1ms);
    reader.join();
    EXPECT_EQ(result.load(), static_cast<int>(IoStatus::TimedOut));
}

TEST(SimHidBusChangeMonitor, PlugAndUnplugAreSignalledEvenWithoutAWaiter) {
    ManualClock clock;
    SimHidBus bus(clock);
    auto* monitor = bus.ChangeMonitor();
    ASSERT_NE(monitor, nullptr);
    std::stop_source stop;
    const auto id = bus.Plug(SimDeviceKind::MousePad);
    // The plug is latched even with no waiter. The first zero-timeout wait consumes it, so the
    // second returns false.
    EXPECT_TRUE(monitor->WaitForChange(stop.get_token(), 0ms));
    EXPECT_FALSE(monitor->WaitForChange(stop.get_token(), 0ms));

    std::atomic<int> woke{-1};
    std::jthread waiter([&] { woke = monitor->WaitForChange(stop.get_token(), 10s) ? 1 : 0; });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    bus.Unplug(id);
    waiter.join();
    EXPECT_EQ(woke.load(), 1);

    std::jthread stopped([&] { woke = monitor->WaitForChange(stop.get_token(), 10s) ? 1 : 0; });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    // A stop request ends the wait with false before the 10 s timeout.
    stop.request_stop();
    stopped.join();
    EXPECT_EQ(woke.load(), 0);
}

TEST(SimHidBusTraffic, LogsBothDirectionsWithTheCollectionPath) {
    SimHidBus bus;
    const auto kb = bus.Plug(SimDeviceKind::KeyboardWired);
    Link vendor = Link::Open(bus, bus.CommandPath(kb));
    const auto request = Request(0x01);
    vendor.Exchange(request);
    const auto log = bus.Traffic();
    // One exchange logs exactly two entries: the request as sent, then the reply.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].direction, TrafficDirection::HostToDevice);
    EXPECT_EQ(log[0].path, bus.CommandPath(kb));
    EXPECT_EQ(log[0].bytes, std::vector<uint8_t>(request.begin(), request.end()));
    EXPECT_EQ(log[1].direction, TrafficDirection::DeviceToHost);
    EXPECT_EQ(log[1].bytes[3], 0x01);
    bus.ClearTraffic();
    // With logging off, further exchanges add nothing to the cleared log.
    bus.SetTrafficLogging(false);
    vendor.Exchange(request);
    EXPECT_TRUE(bus.Traffic().empty());
}

TEST(SimHidBusThreads, PlugAndUnplugWhileAnotherThreadEnumeratesAndOpens) {
    SimHidBus bus;
    std::atomic<bool> done{false};
    std::jthread scanner([&] {
        std::vector<std::string> paths;
        while (!done) {
            bus.Enumerate(paths);
            for (const auto& p : paths) {
                // Opens are read-only. A path from Enumerate may already be unplugged, so Open can
                // return null, which the if skips.
                if (auto c = bus.Open(p, {.write = false})) {
                    uint8_t buf[64];
                    size_t n = 0;
                    c->Read(buf, n, 0);
                }
                bus.Probe(p);
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        const auto id = bus.Plug(i % 2 ? SimDeviceKind::MouseWired : SimDeviceKind::Headset);
        bus.InjectNotification(id, 0x401);
        bus.Unplug(id);
    }
    done = true;
    scanner.join();
    std::vector<std::string> paths;
    bus.Enumerate(paths);
    // Every plugged device was unplugged, so nothing may remain enumerated.
    EXPECT_TRUE(paths.empty());
}

}  // namespace
}  // namespace pinecrest::sim

namespace pinecrest::sim {
namespace {

TEST(SimDeviceKindNames, EveryNameParsesBackToItsKind) {
    for (auto kind : {SimDeviceKind::KeyboardWired, SimDeviceKind::KeyboardReceiver, SimDeviceKind::MouseWired,
                      SimDeviceKind::MouseReceiver, SimDeviceKind::MousePad, SimDeviceKind::Headset}) {
        // Each kind's name must parse back to the same kind, and an unknown name gives nullopt.
        EXPECT_EQ(ParseSimDeviceKind(SimDeviceKindName(kind)), kind) << SimDeviceKindName(kind);
    }
    EXPECT_EQ(ParseSimDeviceKind("toaster"), std::nullopt);
}

}  // namespace
}  // namespace pinecrest::sim
