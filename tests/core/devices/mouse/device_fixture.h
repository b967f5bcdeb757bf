#pragma once
// The mouse and mouse pad drivers on the simulated bus, with their files in a
// scratch folder, their worker threads on a manual clock and an observer that
// records what they report.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/devices/mouse_device.h"
#include "core/devices/mouse_pad_device.h"
#include "core/platform/clock.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::devices::testing {

class Recorder : public IDeviceObserver {
public:
    void OnActiveProfileChanged(CUlviraUSBDevice&, int profile, int second) override {
        Push([&] { activeProfiles.push_back({profile, second}); });
    }
    void OnSyncRequested(CUlviraUSBDevice&, bool) override { Push([&] { ++syncRequests; }); }
    void OnSettingsResynced(CUlviraUSBDevice&, int profile) override { Push([&] { resynced.push_back(profile); }); }
    void OnDeviceMessage(CUlviraUSBDevice&, DeviceMessage m, int value) override {
        Push([&] { messages.push_back({m, value}); });
    }

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, done);
    }
    template <typename F>
    auto Read(F&& read) {
        std::lock_guard lock(mutex);
        return read();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, int>> activeProfiles;
    int syncRequests = 0;
    std::vector<int> resynced;
    std::vector<std::pair<DeviceMessage, int>> messages;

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

// Row of the detection tables for each family.
inline constexpr int kMouseRow = 0;
inline constexpr int kPadRow = 2;

// A host-to-device packet on a command interface.
struct Sent {
    uint8_t command;
    int length;
    int offset;
    friend bool operator==(const Sent&, const Sent&) = default;
};

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    DeviceEnvironment Environment();
    // Packets the host sent on `id`'s command interface, in order.
    std::vector<Sent> SentOn(sim::SimDeviceId id) const;
    std::vector<Sent> SentOn(sim::SimDeviceId id, uint8_t command) const;
    // Waits (real time) until the device's lighting loop has made `passes` passes
    // and sleeps again.
    bool WaitForPasses(const CUlviraUSBDevice& device, uint64_t passes);
    void StepClock(const CUlviraUSBDevice& device, int steps = 1);

    std::filesystem::path scratch;
    ManualClock workerClock;
    std::shared_ptr<sim::SimHidBus> bus;
    Recorder observer;
};

class MouseFixture : public SimFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void MakeDevice();
    // Opens the vendor interface of `id` and runs the opening read-out.
    void Open(sim::SimDeviceId id, bool wireless);
    sim::CommandFirmware& Firmware() { return *bus->Firmware(wired); }
    // A receiver in front of the same mouse.
    sim::SimDeviceId PlugReceiver() { return bus->Plug(sim::SimDeviceKind::MouseReceiver, bus->Firmware(wired)); }

    sim::SimDeviceId wired = sim::kNoSimDevice;
    std::unique_ptr<CUlviraMouseDevice> device;
};

class PadFixture : public SimFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void Open();
    sim::CommandFirmware& Firmware() { return *bus->Firmware(pad); }

    sim::SimDeviceId pad = sim::kNoSimDevice;
    std::unique_ptr<CUlviraMousePadDevice> device;
};

}  // namespace pinecrest::devices::testing
