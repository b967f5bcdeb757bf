// The mouse's own effects, and its lighting thread.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "core/devices/lighting/lighting_tables.h"
#include "core/devices/mouse/mouse_effects.h"
#include "core/devices/fixtures/sim_device_fixture.h"

namespace pinecrest::devices {
namespace {

// Builds settings for the effect tests: only the mode, direction and colourful flag vary, the two
// bytes after the mode are fixed at 4 and 2, and the colour bytes are 10, 20, 30, of which the
// wave test reads 10 back as red.
LightingSettings Settings(uint8_t mode, uint8_t direction = 1, uint8_t colourful = 0) {
    return {mode, 4, 2, direction, colourful, 10, 20, 30, {}};
}

// Collects the indices of lights with non-zero brightness in ascending order, so a test can
// compare the lit run with an exact list; an empty result means the strip is dark.
std::vector<int> LitPositions(std::span<const LightRecord> lights) {
    std::vector<int> lit;
    for (size_t i = 0; i < lights.size(); ++i)
        if (lights[i].brightness > 0) lit.push_back(static_cast<int>(i));
    return lit;
}

// Modes 0 to 11 come from kMouseModeEffects, and every higher mode, 12 or 200 alike, falls back to
// the user effect. The pad's table differs: mode 5 is a user effect and 9 is off. The threshold
// depends on both arguments: Flow gives 8 for 0 and 0 for 4, while Blink gives 0 even for 0.
TEST(MouseEffects, EveryModeHasItsEffectAndLaterModesAreUserEffects) {
    for (int mode = 0; mode < 12; ++mode) EXPECT_EQ(MouseEffectOfMode(mode), kMouseModeEffects[mode]);
    EXPECT_EQ(MouseEffectOfMode(9), MouseEffect::DpiColour);
    EXPECT_EQ(MouseEffectOfMode(12), MouseEffect::UserEffect);
    EXPECT_EQ(MouseEffectOfMode(200), MouseEffect::UserEffect);
    EXPECT_EQ(PadEffectOfMode(5), PadEffect::UserEffect);
    EXPECT_EQ(PadEffectOfMode(9), PadEffect::Off);
    EXPECT_EQ(MouseRenderThreshold(MouseEffect::Flow, 0), 8);
    EXPECT_EQ(MouseRenderThreshold(MouseEffect::Flow, 4), 0);
    EXPECT_EQ(MouseRenderThreshold(MouseEffect::Blink, 0), 0);
}

TEST(MouseEffects, FlowSpreadsOneWheelOverTheLightsAndTurns) {
    std::array<LightRecord, 15> lights{};
    AnimationState animation{};
    RenderFlow(lights, Settings(0), animation);
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& l : lights) {
        colours.insert({l.red, l.green, l.blue});
        EXPECT_EQ(l.brightness, 255);
    }
    // Fifteen distinct colours means no two lights share a wheel position.
    EXPECT_EQ(colours.size(), lights.size());
    const Rgb first = WheelColour(animation.phase);
    EXPECT_EQ((Rgb{lights[0].red, lights[0].green, lights[0].blue}), first);
    const uint8_t before = animation.phase;
    RenderFlow(lights, Settings(0, 0), animation);  // direction clear: backwards
    // The phase is a uint8_t, so stepping back by 2 wraps: a phase of 1 before would read 255
    // afterwards.
    EXPECT_EQ(animation.phase, static_cast<uint8_t>(before - 2));
}

TEST(MouseEffects, WaveRunsOneBandAlongTheLights) {
    struct Case {
        uint8_t direction;
        int firstLit;
    };
    // Direction 1 brings the band in at light 0 and direction 0 at light 14, so the first frame
    // lights only that end.
    for (const Case c : {Case{1, 0}, Case{0, 14}}) {
        std::array<LightRecord, 15> lights{};
        AnimationState animation{};
        RenderWave(lights, Settings(5, c.direction), animation);  // head on its first light
        EXPECT_EQ(LitPositions(lights), std::vector<int>{c.firstLit});
        for (int i = 0; i < 5; ++i) RenderWave(lights, Settings(5, c.direction), animation);
        const std::vector<int> lit = LitPositions(lights);
        // Six frames in, exactly kWaveTail lights are lit.
        ASSERT_EQ(lit.size(), static_cast<size_t>(kWaveTail));
        // The head is brightest and the tail fades behind it.
        const int head = c.direction ? lit.back() : lit.front();
        const int tailEnd = c.direction ? lit.front() : lit.back();
        EXPECT_GT(lights[head].brightness, lights[tailEnd].brightness);
        EXPECT_EQ(lights[head].red, 10);
    }
    // After a whole pass the strip is dark before the next band enters.
    std::array<LightRecord, 15> lights{};
    AnimationState animation{};
    // 15 + kWaveTail frames carry the head off the far end and let the whole tail leave, so no
    // light stays lit.
    for (int i = 0; i < 15 + kWaveTail; ++i) RenderWave(lights, Settings(5), animation);
    EXPECT_TRUE(LitPositions(lights).empty());
}

TEST(MouseEffects, ClickFlaresEveryLightThenFadesOut) {
    std::array<LightRecord, 15> lights{};
    RenderReactive(lights, Settings(6, 1, 1));
    EXPECT_TRUE(LitPositions(lights).empty());
    std::minstd_rand random(5);
    // The generator is seeded, so the wheel positions TriggerReactive stores in each light's state
    // are the same on every run; the colour check reads them back.
    TriggerReactive(lights, random);
    RenderReactive(lights, Settings(6, 1, 1));
    for (const auto& l : lights) {
        EXPECT_EQ(l.brightness, 254);  // 255 x 255 / 256
        EXPECT_EQ((Rgb{l.red, l.green, l.blue}), WheelColour(l.state[reactive_state::kWheelPosition]));
    }
    // frames is 255 divided by the decay, rounded down, plus one. The render above is the first of
    // these, the loop adds frames - 1 more, and the strip must still glow; the next render goes
    // dark and clears every triggered flag.
    const int frames = 255 / kReactiveGlowDecay + 1;
    for (int i = 1; i < frames; ++i) RenderReactive(lights, Settings(6, 1, 1));
    EXPECT_FALSE(LitPositions(lights).empty());
    RenderReactive(lights, Settings(6, 1, 1));
    EXPECT_TRUE(LitPositions(lights).empty());
    for (const auto& l : lights) EXPECT_EQ(l.state[reactive_state::kTriggered], 0);
}

using testing::MouseFixture;
using MouseLighting = MouseFixture;

TEST_F(MouseLighting, DpiColourModeShowsTheActiveStagesColour) {
    // Opens the command interface, calls OnOpened, then opens the notification interface, the
    // sequence every fixture test here uses.
    ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(wired), false));
    device->OnOpened();
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(wired), kNotificationCabled));
    LightingSettings s = device->GetLightingSettings();
    s.mode = 9;
    s.brightness = 4;
    device->SetLightingSettings(s);
    // Stage 2 of the template is blue, stage 3 yellow.
    ASSERT_TRUE(bus->InjectNotification(wired, 0x1120));
    // Seeing the first active-profile report means the notification was handled before the clock
    // steps and the lighting thread renders.
    ASSERT_TRUE(observer.WaitFor([&] { return !observer.activeProfiles.empty(); }));
    StepClock(*device, 2);
    EXPECT_EQ(device->GetLightRecord(0), (LightRecord{0, 0, 255, 255, 0, {}}));
    ASSERT_TRUE(bus->InjectNotification(wired, 0x1130));
    ASSERT_TRUE(observer.WaitFor([&] { return observer.activeProfiles.size() == 2; }));
    StepClock(*device, 2);
    EXPECT_EQ(device->GetLightRecord(14), (LightRecord{255, 255, 0, 255, 0, {}}));
}

TEST_F(MouseLighting, ClicksLightTheMouseOnlyInTheReactiveMode) {
    ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(wired), false));
    device->OnOpened();
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(wired), kNotificationCabled));
    LightingSettings s = device->GetLightingSettings();
    s.mode = 10;  // off: a click changes nothing
    device->SetLightingSettings(s);
    ASSERT_TRUE(bus->InjectNotification(wired, 0x403));
    ASSERT_TRUE(bus->InjectNotification(wired, 0x1001));  // a marker after the click
    // The marker was sent after the click, so once its report is seen the click has been handled
    // too, provided notifications are taken in order.
    ASSERT_TRUE(observer.WaitFor([&] { return !observer.activeProfiles.empty(); }));
    // In mode 10 the click set no triggered flag on light 3.
    EXPECT_EQ(device->GetLightRecord(3).state[reactive_state::kTriggered], 0);

    s.mode = kMouseReactiveMode;
    s.speed = 4;
    device->SetLightingSettings(s);
    StepClock(*device, 1);  // the new mode starts dark
    EXPECT_EQ(device->GetLightRecord(3).brightness, 0);
    ASSERT_TRUE(bus->InjectNotification(wired, 0x403));
    ASSERT_TRUE(bus->InjectNotification(wired, 0x1002));
    ASSERT_TRUE(observer.WaitFor([&] { return observer.activeProfiles.size() == 2; }));
    StepClock(*device, 1);
    // One step after a click in the reactive mode, light 3 glows above 200.
    EXPECT_GT(device->GetLightRecord(3).brightness, 200);
}

TEST_F(MouseLighting, ThreadsStopPromptlyWhenTheDeviceGoes) {
    ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(wired), false));
    device->OnOpened();
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(wired), kNotificationCabled));
    StepClock(*device, 10);
    // A non-zero frame count proves the lighting thread was running, so the reset has live threads
    // to stop.
    EXPECT_GT(device->EffectFrameCount(), 0u);
    // No clock advance is needed: the stop wakes the waits.
    device.reset();
    // Returning from the destructor is the whole check; a stop that failed to wake the threads
    // would hang here.
    SUCCEED();
}

}  // namespace
}  // namespace pinecrest::devices
