// The keyboard's lighting thread: effect timing in clock steps, rendering
// while hidden, the colour stream of the host-driven modes and stopping.
#include <thread>

#include "core/devices/common/clock_steps.h"
#include "core/devices/keyboard/keyboard_colour_stream.h"
#include "keyboard_fixture.h"

namespace pinecrest::devices::testing {
namespace {

class KeyboardLighting : public KeyboardFixture {
protected:
    void SetMode(uint8_t mode, uint8_t speed) {
        LightingSettings s = device->GetLightingSettings();
        s.mode = mode;
        s.speed = speed;
        s.brightness = 4;
        s.red = 200;
        s.green = 100;
        s.blue = 50;
        device->SetLightingSettings(s);
    }
    // Opens the keyboard in `mode` and waits until the thread sleeps after its
    // first pass in that mode.
    void OpenIn(uint8_t mode, uint8_t speed) {
        Open();
        ASSERT_TRUE(WaitForPasses(1));
        SetMode(mode, speed);
        StepClock();
    }
};

TEST_F(KeyboardLighting, BreathingAtSlowestSpeedRendersOncePerEightClockSteps) {
    OpenIn(6, 0);
    // Step up to the first frame of the new mode.
    const uint64_t before = device->EffectFrameCount();
    for (int i = 0; i < 8 && device->EffectFrameCount() == before; ++i) StepClock();
    ASSERT_EQ(device->EffectFrameCount(), before + 1);
    for (int period = 0; period < 3; ++period) {
        const uint64_t start = device->EffectFrameCount();
        StepClock(7);
        EXPECT_EQ(device->EffectFrameCount(), start) << "period " << period;
        StepClock();
        EXPECT_EQ(device->EffectFrameCount(), start + 1) << "period " << period;
    }
}

// Outside the host-driven modes the frames only feed the picture: the thread
// sleeps from one render to the next instead of passing on every clock step,
// and the renders fall on the same steps as before.
TEST_F(KeyboardLighting, PictureOnlyModesPassOnlyWhenAFrameIsDue) {
    OpenIn(6, 0);
    // Step up to the first frame of the new mode.
    const uint64_t first = device->EffectFrameCount();
    for (int i = 0; i < 8 && device->EffectFrameCount() == first; ++i) StepClock();
    const uint64_t frames = device->EffectFrameCount();
    const uint64_t passes = device->LightingPassCount();
    for (int period = 0; period < 3; ++period) {
        StepClock(7);
        EXPECT_EQ(device->EffectFrameCount(), frames + period) << "period " << period;
        StepClock();
        EXPECT_EQ(device->EffectFrameCount(), frames + period + 1) << "period " << period;
    }
    EXPECT_LE(device->LightingPassCount() - passes, 4u) << "24 clock steps, 3 frames";
}

TEST_F(KeyboardLighting, BreathingAtFastestSpeedRendersOnEveryPass) {
    OpenIn(6, 4);
    const uint64_t start = device->EffectFrameCount();
    StepClock(10);
    EXPECT_EQ(device->EffectFrameCount() - start, 10u);
}

TEST_F(KeyboardLighting, SeveralStepsAtOnceCountAsSteps) {
    OpenIn(6, 0);
    StepClock(8);  // settles on a frame boundary
    const uint64_t start = device->EffectFrameCount();
    const uint64_t passes = device->LightingPassCount();
    workerClock.Advance(8 * kClockStep);  // a busy machine wakes the thread late
    ASSERT_TRUE(WaitForPasses(passes + 1));
    EXPECT_EQ(device->EffectFrameCount() - start, 1u);
}

TEST_F(KeyboardLighting, HiddenWindowSleepsUntilAHostDrivenModeNeedsFrames) {
    OpenIn(6, 4);
    device->SetMainWindowHidden(true);
    StepClock();  // the pass that notices, then the thread waits for an event
    const uint64_t hiddenFrames = device->EffectFrameCount();
    const uint64_t hiddenPasses = device->LightingPassCount();
    // Time alone does not wake it: no pass, no frame.
    workerClock.Advance(std::chrono::seconds(10));
    ASSERT_TRUE(workerClock.WaitForSleepers(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(device->LightingPassCount(), hiddenPasses);
    EXPECT_EQ(device->EffectFrameCount(), hiddenFrames);

    // The device needs host data: the new settings wake the thread.
    const uint32_t streamed = Firmware().ColourFrameCount();
    SetMode(30, 4);
    ASSERT_TRUE(WaitForPasses(hiddenPasses + 1));
    StepClock();
    EXPECT_GT(Firmware().ColourFrameCount(), streamed);
}

// Hidden window or another device's picture on screen: no frame is rendered
// however long it lasts, and the animation resumes once the picture is back.
TEST_F(KeyboardLighting, UnseenPictureRendersNothingUntilItIsShownAgain) {
    struct Case {
        const char* name;
        void (CUlviraUSBDevice::*set)(bool);
        bool unseen;
    };
    const Case cases[] = {{"window hidden", &CUlviraUSBDevice::SetMainWindowHidden, true},
                          {"picture not shown", &CUlviraUSBDevice::SetPictureShown, false}};
    OpenIn(6, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (device.get()->*c.set)(c.unseen);
        StepClock();
        const uint64_t passes = device->LightingPassCount();
        const uint64_t frames = device->EffectFrameCount();
        workerClock.Advance(std::chrono::seconds(1));
        ASSERT_TRUE(workerClock.WaitForSleepers(1));
        EXPECT_EQ(device->EffectFrameCount(), frames);
        (device.get()->*c.set)(!c.unseen);
        ASSERT_TRUE(WaitForPasses(passes + 1));
        StepClock(2);
        EXPECT_GE(device->EffectFrameCount(), frames + 2);
    }
}

TEST_F(KeyboardLighting, StopWhileWaitingForAnEventEndsAtOnce) {
    OpenIn(6, 4);
    device->SetLightSync(true);
    StepClock();
    device->StopLightingThread();
    EXPECT_FALSE(device->LightingThreadRunning());
}

TEST_F(KeyboardLighting, HostDrivenFrameLandsAtEachKeysSlotScaledByBrightness) {
    OpenIn(30, 4);
    StepClock(3);
    device->StopLightingThread();  // the last pass streamed what the records now hold
    std::array<LightRecord, kMaxLights> lights{};
    device->Lights().Snapshot(lights);
    const KeyMaps maps = device->GetKeyMaps();
    const auto frame = Firmware().ColourFrame();
    int checked = 0;
    for (size_t position = 0; position < kKeyPositions; ++position) {
        const size_t slot = maps.second[position];
        if (slot == kNoSlot) continue;
        const LightRecord& l = lights[position];
        EXPECT_EQ(frame[3 * slot], l.red * l.brightness / 256) << position;
        EXPECT_EQ(frame[3 * slot + 1], l.green * l.brightness / 256) << position;
        EXPECT_EQ(frame[3 * slot + 2], l.blue * l.brightness / 256) << position;
        ++checked;
    }
    EXPECT_EQ(checked, 126);
}

TEST_F(KeyboardLighting, StopWhileSleepingOfflineEndsAtOnce) {
    device->StartLightingThread();  // never opened: sleeps in 100 ms steps
    ASSERT_TRUE(workerClock.WaitForSleepers(1));
    device->StopLightingThread();
    EXPECT_FALSE(device->LightingThreadRunning());
}

TEST_F(KeyboardLighting, StopWhileWaitingForTheNextStepEndsAtOnce) {
    OpenIn(6, 0);
    device->StopLightingThread();
    EXPECT_FALSE(device->LightingThreadRunning());
}

TEST_F(KeyboardLighting, ColourStreamPlacesThreeBytesPerSlot) {
    KeyMap map;
    map.fill(kNoSlot);
    map[0] = 2;
    map[1] = 0;
    std::array<LightRecord, 3> lights{};
    lights[0] = {255, 128, 0, 255, 0, {}};
    lights[1] = {100, 200, 40, 128, 0, {}};
    lights[2] = {9, 9, 9, 255, 0, {}};  // no slot
    std::array<uint8_t, 9> out{};
    FillColourStream(lights, map, out);
    EXPECT_EQ(out, (std::array<uint8_t, 9>{50, 100, 20, 0, 0, 0, 254, 127, 0}));

    std::array<uint8_t, kLightMaskBytes> mask{};
    map[2] = 44;  // byte 2, bit 2
    lights[0].lit = 1;
    lights[2].lit = 1;
    BuildLightMask(lights, map, mask);
    EXPECT_EQ(mask[2], 0x05);  // slot 2 bit 0, slot 44 bit 2
    EXPECT_EQ(mask[0], 0);
}

}  // namespace
}  // namespace pinecrest::devices::testing
