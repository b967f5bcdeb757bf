// The shared effects of synchronised lighting, step by step, and the engine's
// thread with nothing to render.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/devices/lighting/lighting_tables.h"
#include "core/features/lighting/light_sync.h"
#include "core/features/lighting/sync_render.h"

namespace pinecrest::features::lighting {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Level 4 is the fastest step of SyncStepMs and, for Blink, gives the 200 ms period checked below.
// The colour (10, 20, 30) lets each test see whether the set colour or a wheel colour is used.
SyncParameters Params(SyncEffect effect) {
    SyncParameters p;
    p.effect = effect;
    p.brightness = 4;
    p.speed = 4;
    p.red = 10;
    p.green = 20;
    p.blue = 30;
    return p;
}

// Levels outside 0..4 are clamped to the nearest end: -3 acts as 0 (8 ms) and 9 as 4 (1 ms).
TEST(SyncRender, StepLengthBySpeedLevel) {
    const int expected[] = {8, 6, 4, 2, 1};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(SyncStepMs(level), expected[level]);
    EXPECT_EQ(SyncStepMs(-3), 8);
    EXPECT_EQ(SyncStepMs(9), 1);
}

TEST(SyncRender, StaticAndOff) {
    SyncRenderState s;
    SyncParameters p = Params(SyncEffect::Static);
    p.brightness = 2;
    // Static uses the brightness level as an index into kBrightnessLevels. Off gives a default
    // SyncColour whatever the colour settings are.
    EXPECT_EQ(RenderSyncStep(p, s, Clock::now()), (SyncColour{10, 20, 30, devices::kBrightnessLevels[2]}));
    EXPECT_EQ(RenderSyncStep(Params(SyncEffect::Off), s, Clock::now()), SyncColour{});
}

TEST(SyncRender, BreathingFollowsTheCurveAndTheWheelWhenColourful) {
    SyncRenderState s;
    const SyncParameters p = Params(SyncEffect::Breathing);
    uint8_t brightest = 0;
    // Every step keeps the set colour. Its brightness is 255 * curve / 256, using the phase the
    // step leaves in the state. After 128 steps the phase is back at 0, and the brightest step
    // seen is 254.
    for (int i = 0; i < 128; ++i) {
        const SyncColour c = RenderSyncStep(p, s, Clock::now());
        EXPECT_EQ((std::array<uint8_t, 3>{c.red, c.green, c.blue}), (std::array<uint8_t, 3>{10, 20, 30}));
        EXPECT_EQ(c.brightness, 255 * devices::kBreathingCurve[s.breathingPhase] / 256);
        brightest = std::max(brightest, c.brightness);
    }
    EXPECT_EQ(s.breathingPhase, 0);  // one full breath
    EXPECT_EQ(brightest, 254);

    // With colourful set, breathingColour moves on by 16 once per 128-step breath: 16 after the
    // first, 32 after the second.
    SyncParameters colourful = p;
    colourful.colourful = 1;
    SyncRenderState t;
    for (int i = 0; i < 128; ++i) RenderSyncStep(colourful, t, Clock::now());
    EXPECT_EQ(t.breathingColour, 16);  // the next colour once per breath, at its darkest
    for (int i = 0; i < 128; ++i) RenderSyncStep(colourful, t, Clock::now());
    EXPECT_EQ(t.breathingColour, 32);
}

TEST(SyncRender, BlinkTogglesAfterItsPeriodOnly) {
    SyncRenderState s;
    const SyncParameters p = Params(SyncEffect::Blink);  // speed 4: 1 x 200 ms
    const Clock::time_point t0 = Clock::now();
    // The first step turns the light on at 255. A step 199 ms later changes nothing, 200 ms turns
    // it off, and 400 ms turns it on again. blinkColour ends at 42 after these four steps.
    const SyncColour on = RenderSyncStep(p, s, t0);
    EXPECT_EQ(on, (SyncColour{10, 20, 30, 255}));
    EXPECT_EQ(RenderSyncStep(p, s, t0 + 199ms), on);
    EXPECT_EQ(RenderSyncStep(p, s, t0 + 200ms), SyncColour{});
    EXPECT_EQ(RenderSyncStep(p, s, t0 + 400ms), on);
    EXPECT_EQ(s.blinkColour, 3 * 14);
}

TEST(SyncRender, ColourCycleWalksTheWheel) {
    SyncRenderState s;
    const SyncParameters p = Params(SyncEffect::ColourCycle);
    // Each step moves spectrumPhase on by one before rendering, so step i shows kColourWheel[i] at
    // 255. ASSERT stops at the first mismatch instead of failing 191 times.
    for (int i = 1; i <= 191; ++i) {
        const SyncColour c = RenderSyncStep(p, s, Clock::now());
        const devices::Rgb w = devices::kColourWheel[i];
        ASSERT_EQ(c, (SyncColour{w.red, w.green, w.blue, 255})) << i;
    }
    // The 192nd step wraps the phase back to 0.
    RenderSyncStep(p, s, Clock::now());
    EXPECT_EQ(s.spectrumPhase, 0);
}

// The engine is running and has ColourCycle parameters, but no device takes part. Over 50 ms it
// must render no step and wake at most three times. Stop must leave Running false.
TEST(LightSync, WithoutADeviceTakingPartTheThreadSleeps) {
    LightSyncEngine engine;
    engine.Start();
    engine.SetParameters(Params(SyncEffect::ColourCycle));
    std::this_thread::sleep_for(50ms);
    // Woken by the start and the parameters; never a step, never polling.
    EXPECT_EQ(engine.Steps(), 0u);
    EXPECT_LE(engine.Wakeups(), 3u);
    engine.Stop();
    EXPECT_FALSE(engine.Running());
}

// Keyboard mode 23 maps to Blink, and the brightness, speed, flags and colour fields reach the
// parameters. Mode 7 has no shared effect, so it gives no parameters at all.
TEST(LightSync, ParametersOfAModeWithASharedEffect) {
    profiles::LightInfo info;
    info.SelectItem = 23;
    info.Light = 3;
    info.Speed = 1;
    info.Fx = 1;
    info.MultiColor = true;
    info.Red = 1;
    info.Green = 2;
    info.Blue = 3;
    const auto p = SyncParametersOf(detection::Family::Keyboard, info);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (SyncParameters{SyncEffect::Blink, 3, 1, 1, 1, 1, 2, 3}));
    info.SelectItem = 7;
    EXPECT_FALSE(SyncParametersOf(detection::Family::Keyboard, info));
}

}  // namespace
}  // namespace pinecrest::features::lighting
