#pragma once
// A keyboard driver on the simulated bus, with its files in a scratch folder,
// its worker threads on a manual clock and an observer that records calls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/devices/keyboard/keyboard_device.h"
#include "core/platform/clock.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::devices::testing {

class RecordingObserver : public IDeviceObserver {
public:
    struct KeyEvent {
        int position;
        bool pressed;
    };

    void OnLinkState(CUlviraUSBDevice&, uint8_t state) override { Push([&] { linkStates.push_back(state); }); }
    void OnPowerStatus(CUlviraUSBDevice&, const PowerStatus& s) override { Push([&] { power.push_back(s); }); }
    void OnActiveProfileChanged(CUlviraUSBDevice&, int profile, int second) override {
        Push([&] { activeProfiles.push_back({profile, second}); });
    }
    void OnKeyEvent(CUlviraUSBDevice&, int position, bool pressed) override {
        Push([&] { keyEvents.push_back({position, pressed}); });
    }
    void OnSyncRequested(CUlviraUSBDevice&, bool profileChanged) override {
        Push([&] { syncRequests.push_back(profileChanged); });
    }
    void OnDeviceMessage(CUlviraUSBDevice&, DeviceMessage m, int value) override {
        Push([&] { messages.push_back({m, value}); });
    }
    void OnPagesRefresh(CUlviraUSBDevice&) override { Push([&] { ++refreshes; }); }

    // Calls `read` under the lock.
    template <typename F>
    auto Read(F&& read) {
        std::lock_guard lock(mutex);
        return read();
    }
    // Waits (real time) until `done` holds under the lock.
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, done);
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint8_t> linkStates;
    std::vector<PowerStatus> power;
    std::vector<std::pair<int, int>> activeProfiles;
    std::vector<KeyEvent> keyEvents;
    std::vector<bool> syncRequests;
    std::vector<std::pair<DeviceMessage, int>> messages;
    int refreshes = 0;

private:
    template <typename F>
    void Push(F&& f) {
        {
            std::lock_guard lock(mutex);
            f();
        }
        changed.notify_all();
    }
};

class KeyboardFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new driver object (the old one goes first).
    void MakeDevice();
    // Opens the vendor interface of `id` and runs the opening read-out.
    void Open(sim::SimDeviceId id, bool wireless);
    void Open() { Open(keyboard, false); }
    sim::CommandFirmware& Firmware() { return *bus->Firmware(keyboard); }

    // Command bytes the host sent on `id`'s command interface, in order.
    std::vector<uint8_t> CommandsSent(sim::SimDeviceId id) const;
    // Host-to-device command packets of one command: (length, offset) each.
    std::vector<std::pair<int, int>> TransfersOf(sim::SimDeviceId id, uint8_t command) const;

    // Writes a macro list of `count` macros whose macro i has `steps[i]` events
    // (0 for those beyond `steps`).
    void WriteMacros(size_t count, const std::vector<size_t>& steps = {});

    // Waits (real time) until the lighting loop has made `passes` passes.
    bool WaitForPasses(uint64_t passes);
    // Waits until the lighting thread has run every pass due by the clock.
    bool WaitUntilCaughtUp();
    // Moves the worker clock on by one clock step at a time, each time until
    // the thread caught up.
    void StepClock(int steps = 1);

    std::filesystem::path scratch;
    ManualClock workerClock;
    std::shared_ptr<sim::SimHidBus> bus;
    sim::SimDeviceId keyboard = sim::kNoSimDevice;
    RecordingObserver observer;
    std::unique_ptr<CUlviraKeyboardDevice> device;
};

}  // namespace pinecrest::devices::testing
