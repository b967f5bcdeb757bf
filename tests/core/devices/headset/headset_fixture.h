#pragma once
// A headset driver on the simulated bus: its files in a scratch folder, its
// worker threads on a manual clock, and the stand-in audio library loaded from
// beside the test executable.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/audio/audio_binding.h"
#include "core/devices/headset/headset_device.h"
#include "core/platform/clock.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::devices::testing {

class HeadsetObserver : public IDeviceObserver {
public:
    void OnPowerStatus(CUlviraUSBDevice&, const PowerStatus& s) override { Push([&] { power.push_back(s); }); }
    void OnActiveProfileChanged(CUlviraUSBDevice&, int profile, int) override {
        Push([&] { activeProfiles.push_back(profile); });
    }
    void OnSyncRequested(CUlviraUSBDevice&, bool) override { Push([&] { ++syncRequests; }); }

    template <typename F>
    auto Read(F&& read) {
        std::lock_guard lock(mutex);
        return read();
    }
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, done);
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PowerStatus> power;
    std::vector<int> activeProfiles;
    int syncRequests = 0;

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

class HeadsetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the headset's command interface and runs the opening.
    void Open();
    sim::HeadsetFirmware& Firmware() { return *bus->Headset(headset); }
    // Host-to-device command packets of one command: (length, offset) each.
    std::vector<std::pair<int, int>> TransfersOf(uint8_t command) const;
    bool WaitForPasses(uint64_t passes);
    // Waits until the lighting thread has run every pass due by the clock's
    // time (it sleeps through steps that change nothing).
    bool WaitUntilCaughtUp();
    // Moves the clock one step at a time, each time until the thread caught up.
    void StepClock(int steps = 1);

    std::filesystem::path scratch;
    ManualClock workerClock;
    std::shared_ptr<sim::SimHidBus> bus;
    sim::SimDeviceId headset = sim::kNoSimDevice;
    std::unique_ptr<audio::AudioBinding> binding;
    HeadsetObserver observer;
    std::unique_ptr<CUlviraHS6533Device> device;
};

}  // namespace pinecrest::devices::testing
