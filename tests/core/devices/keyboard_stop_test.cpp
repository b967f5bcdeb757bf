// Stopping the keyboard's threads while its lighting thread waits for the
// reply of a silent keyboard in a host-driven mode: the stop must not wait
// the reply out, whichever of stop and close comes first. How long it takes is
// measured in bench/keyboard_bench.cpp; here it only has to return.
#include <chrono>
#include <thread>

#include "core/devices/clock_steps.h"
#include "keyboard_fixture.h"

namespace pinecrest::devices::testing {
namespace {

constexpr uint8_t kStreamCommand = 0x12;

class KeyboardStop : public KeyboardFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The lighting thread is inside a colour-stream exchange the keyboard will
    // never answer.
    void WaitInSilentStream() {
        Open();
        sim::SimFaults silent;
        silent.noReply = true;
        silent.onlyCommand = kStreamCommand;
        bus->SetFaults(keyboard, silent);
        LightingSettings s = device->GetLightingSettings();
        s.mode = 30;
        s.speed = 4;
        device->SetLightingSettings(s);
        workerClock.Advance(kClockStep);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (CommandsSentCount(kStreamCommand) == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the stream never started";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    size_t CommandsSentCount(uint8_t command) const {
        const auto sent = CommandsSent(keyboard);
        return static_cast<size_t>(std::count(sent.begin(), sent.end(), command));
    }
};

TEST_P(KeyboardStop, StopWithASilentKeyboardMidStreamReturns) {
    const bool closeFirst = GetParam();
    WaitInSilentStream();
    if (closeFirst) device->CloseInterfaces();
    device->StopAllThreads();
    EXPECT_FALSE(device->LightingThreadRunning());
    if (!closeFirst) device->CloseInterfaces();
    // The device can be opened and written again afterwards.
    bus->ClearFaults(keyboard);
    Open();
    EXPECT_TRUE(device->WriteSettings(0, 0).IsWritten());
}

INSTANTIATE_TEST_SUITE_P(StopThenClose, KeyboardStop, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(CloseThenStop, KeyboardStop, ::testing::Values(true));

}  // namespace
}  // namespace pinecrest::devices::testing
