// Removal while the device worker is in the middle of an exchange with a
// device that has stopped answering: queued work is dropped and the running
// exchange ends as soon as the interfaces are closed, not when its reply
// time-out runs out. Run under TSan as well.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/channel/command_codes.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "sim/sim_hid_bus.h"
#include "completion_inbox.h"

namespace pinecrest::devices {
namespace {

using namespace std::chrono_literals;

enum class Removal { CloseInterfaces, Destruction };

class KeyboardOnTheBus : public ::testing::Test {
protected:
    void SetUp() override {
        env.backend = bus;
        env.roots = DataRoots{std::filesystem::temp_directory_path() / "pinecrest_unused", "DefaultData"};
        env.completionPoster = inbox.Poster();
        id = bus->Plug(sim::SimDeviceKind::KeyboardWired);
        keyboard = std::make_unique<CUlviraKeyboardDevice>(env, 1);
        ASSERT_TRUE(keyboard->OpenCommandInterface(bus->CommandPath(id), false));
    }

    // Waits (real time) until the running operation is inside an exchange.
    bool WaitUntilExchanging() {
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!keyboard->Channel().IsBusy()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(200us);
        }
        return true;
    }

    std::shared_ptr<sim::SimHidBus> bus = std::make_shared<sim::SimHidBus>();
    DeviceEnvironment env;
    test::CompletionInbox inbox;
    sim::SimDeviceId id = sim::kNoSimDevice;
    std::unique_ptr<CUlviraKeyboardDevice> keyboard;
};

class DeviceClose : public KeyboardOnTheBus, public ::testing::WithParamInterface<Removal> {};

TEST_P(DeviceClose, TheRunningExchangeEndsAtOnceAndQueuedWorkIsCancelled) {
    bus->SetFaults(id, {.noReply = true});  // silent: every reply would be waited out
    std::atomic<int> secondRan{0};
    std::vector<OperationOutcome> outcomes;
    CUlviraKeyboardDevice* device = keyboard.get();
    device->Worker().Post([device](std::stop_token) { return device->WriteSettings(0, 0).Code(); },
                          [&](OperationOutcome o) { outcomes.push_back(o); });
    device->Worker().Post([&](std::stop_token) { return ++secondRan; },
                          [&](OperationOutcome o) { outcomes.push_back(o); });
    ASSERT_TRUE(WaitUntilExchanging());

    const auto start = std::chrono::steady_clock::now();
    if (GetParam() == Removal::CloseInterfaces) {
        keyboard->CloseInterfaces();
        EXPECT_TRUE(keyboard->Worker().Idle());
    } else {
        keyboard.reset();
    }
    const auto took = std::chrono::steady_clock::now() - start;
    // Had the close not woken it, the exchange would have waited out its
    // reply time-out (twice, and then the rest of the write).
    EXPECT_LT(took, std::chrono::milliseconds(channel::kCommandTimeouts.wiredMs));
    RecordProperty("close_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));

    inbox.Drain();
    EXPECT_EQ(secondRan.load(), 0);
    ASSERT_EQ(outcomes.size(), 2u);  // every post hears back exactly once
    const auto written = std::count_if(outcomes.begin(), outcomes.end(), [](const OperationOutcome& o) {
        return !o.cancelled && o.result == channel::kResultOk;
    });
    EXPECT_EQ(written, 0);  // the write was not confirmed
    EXPECT_EQ(std::count_if(outcomes.begin(), outcomes.end(), [](auto& o) { return o.cancelled; }), 1);
}

TEST_F(KeyboardOnTheBus, AnOfflineDeviceTakesNewWorkAgainWhenItReturns) {
    keyboard->CloseInterfaces();
    std::vector<OperationOutcome> outcomes;
    CUlviraKeyboardDevice* device = keyboard.get();
    ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(id), false));
    device->Worker().Post([device](std::stop_token) { return device->WriteSettings(0, 0).Code(); },
                          [&](OperationOutcome o) { outcomes.push_back(o); });
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (outcomes.empty() && std::chrono::steady_clock::now() < limit) {
        inbox.Drain();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].cancelled);
    EXPECT_EQ(outcomes[0].result, channel::kResultOk);
}

INSTANTIATE_TEST_SUITE_P(Removals, DeviceClose, ::testing::Values(Removal::CloseInterfaces, Removal::Destruction),
                         [](const auto& info) {
                             return info.param == Removal::CloseInterfaces ? "CloseInterfaces" : "Destruction";
                         });

}  // namespace
}  // namespace pinecrest::devices
