// The headset's effects, frame playback and per-light passes, on plain light
// records.
#include <gtest/gtest.h>

#include "core/devices/headset/headset_effects.h"
#include "core/devices/headset/headset_frame_player.h"
#include "core/devices/headset/headset_light_passes.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {
namespace {

using namespace std::chrono_literals;
using Lights = std::array<LightRecord, kHeadsetLights>;
using TimePoint = std::chrono::steady_clock::time_point;

// A non-zero marker: a light still equal to kLit after a call was not written by it.
constexpr LightRecord kLit{9, 9, 9, 9};

Rgb ColourOf(const LightRecord& r) { return {r.red, r.green, r.blue}; }

// Mode and speed stay at their defaults; the fixed colour 200, 100, 50 is what single-colour
// effects must show.
LightingSettings Settings(bool colourful, uint8_t brightness = 4, uint8_t direction = 1) {
    LightingSettings s;
    s.brightness = brightness;
    s.direction = direction;
    s.colourful = colourful ? 1 : 0;
    s.red = 200;
    s.green = 100;
    s.blue = 50;
    return s;
}

TEST(HeadsetEffects, FlowSpreadsTheWheelOrTheCurveAlongTheLights) {
    Lights lights{};
    AnimationState a;
    a.phase = 190;
    RenderHeadsetFlow(lights, Settings(true), a);
    // The colourful flow advances the phase by one per call; the single-colour flow below advances
    // it by 3.
    EXPECT_EQ(a.phase, 191);
    // Light 0 takes entry phase + 1, wrapped: 0; then 16 entries further each.
    for (int j = 0; j < kHeadsetLights; ++j) EXPECT_EQ(ColourOf(lights[j]), WheelColour(16 * j)) << j;
    // Brightness setting 4 gives full 255, while level 2 gives 135, as the curve case below and
    // the static light-list entry show.
    EXPECT_EQ(lights[12].brightness, 255);

    a.phase = 93;
    RenderHeadsetFlow(lights, Settings(false, 2), a);
    EXPECT_EQ(a.phase, 0);  // steps of 3 wrap at 96
    for (int j = 0; j < kHeadsetLights; ++j) {
        EXPECT_EQ(ColourOf(lights[j]), (Rgb{200, 100, 50}));
        // Each light reads the curve 10 entries past the one before, wrapped at 96 and scaled from
        // 135, so light 10 reads kCurve96[4].
        EXPECT_EQ(lights[j].brightness, 135 * kCurve96[(10 * j) % 96] / 256) << j;
    }
}

TEST(HeadsetEffects, MirrorWaveDrawsPairsAlikeAndSkipsMembersBeyondTheLights) {
    Lights lights;
    lights.fill(kLit);
    AnimationState a;
    HeadsetGlowState glow;
    bool lit1 = false, lit2 = false;
    for (int frame = 0; frame < 40; ++frame) {
        RenderHeadsetPairs(lights, Settings(false), a, glow);
        EXPECT_EQ(lights[0], LightRecord{}) << frame;  // in no pair
        // Only pairs from index 2 are compared member to member; the two pairs that reach past the
        // lights are checked through lights 1 and 2 below.
        for (int k = 2; k < 7; ++k) {
            const auto& pair = kHeadsetLightPairs[k];
            EXPECT_EQ(lights[pair[0]], lights[pair[1]]) << frame << " pair " << k;
        }
        lit1 = lit1 || lights[1].brightness > 0;
        lit2 = lit2 || lights[2].brightness > 0;
    }
    // Pairs (1, 14) and (2, 13) still show on their first member.
    EXPECT_TRUE(lit1);
    EXPECT_TRUE(lit2);
}

TEST(HeadsetEffects, RippleGlowTravelsInTheDirectionOfTheFlag) {
    for (uint8_t direction : {1, 0}) {
        SCOPED_TRACE(int(direction));
        Lights lights{};
        AnimationState a;
        HeadsetGlowState glow;
        std::vector<int> brightest;
        for (int frame = 0; frame < 12; ++frame) {
            RenderHeadsetWave(lights, Settings(false, 4, direction), a, glow);
            // Sampling on odd frames only, forwards the brightest light moves one place every two
            // frames; the strict comparison keeps the lowest index on a tie.
            if (frame % 2 == 1) {
                int best = 0;
                for (int j = 1; j < kHeadsetLights; ++j)
                    if (lights[j].brightness > lights[best].brightness) best = j;
                brightest.push_back(best);
            }
        }
        // Forwards 0, 1, 2 ...; backwards the glow leaves light 0 for the far
        // end of the 23 cells and comes back through them.
        EXPECT_EQ(brightest[0], 0);
        if (direction) {
            EXPECT_EQ(brightest, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        } else {
            // Backwards, only the second sample is pinned down: it must not be light 1.
            EXPECT_NE(brightest[1], 1);
        }
    }
}

TEST(HeadsetFramePlayer, WithoutFramesEveryLightGoesDark) {
    Lights lights;
    lights.fill(kLit);
    HeadsetFramePlayer player;
    uint32_t counter = 5;
    // With no frames set, every light is cleared, including the brightness kLit gave it.
    player.Render(lights, counter, 0, TimePoint{} + 1h);
    for (const auto& r : lights) EXPECT_EQ(r, LightRecord{});
}

TEST(HeadsetFramePlayer, EachFrameIsShownForMoreThanItsTime) {
    profiles::LightEffectFrame a;
    a.LEDREGMode = 1;
    a.LEDBrightness = 4;
    a.red = 255;
    a.Time = 0;
    profiles::LightEffectFrame b = a;
    b.red = 0;
    b.blue = 255;
    b.Time = 100;
    HeadsetFramePlayer player;
    player.SetFrames({a, b});
    Lights lights{};
    uint32_t counter = 0;
    const TimePoint t0 = TimePoint{} + 1h;
    player.Render(lights, counter, 0, t0);
    EXPECT_EQ(player.Position(), 0u);
    EXPECT_EQ(ColourOf(lights[0]), (Rgb{255, 0, 0}));
    // "Time" 0: gone as soon as a millisecond has passed.
    player.Render(lights, counter, 0, t0 + 1ms);
    EXPECT_EQ(player.Position(), 1u);
    // Frame b began at t0 + 1 ms, so at t0 + 101 ms exactly its 100 ms have passed and it stays.
    // At t0 + 102 ms, 101 ms have passed and playback wraps to frame 0.
    player.Render(lights, counter, 0, t0 + 101ms);
    EXPECT_EQ(ColourOf(lights[5]), (Rgb{0, 0, 255}));
    EXPECT_EQ(player.Position(), 1u);
    player.Render(lights, counter, 0, t0 + 102ms);
    EXPECT_EQ(player.Position(), 0u);
}

TEST(HeadsetFramePlayer, FrameModesStepOnTheirThresholds) {
    struct Case {
        uint8_t mode, speed;
        uint32_t passes;  // passes until the first step
    };
    for (const Case& c : {Case{5, 4, 0}, Case{5, 1, 5}, Case{4, 3, 2}, Case{4, 0, 8}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " speed " << int(c.speed));
        profiles::LightEffectFrame f;
        f.LEDREGMode = c.mode;
        f.LEDSpeed = c.speed;
        f.LEDBrightness = 4;
        f.LEDMultiColor = 1;
        // A million-millisecond frame time keeps the frame from expiring, so only the pass counter
        // can advance it.
        f.Time = 1000000;
        HeadsetFramePlayer player;
        player.SetFrames({f});
        Lights lights{};
        // Render must leave a counter one below the threshold as it is; at the threshold it resets
        // the counter to 0 and the lights change.
        uint32_t counter = c.passes == 0 ? 0 : c.passes - 1;
        player.Render(lights, counter, 0, TimePoint{});
        const Lights before = lights;
        if (c.passes > 0) {
            EXPECT_EQ(counter, c.passes - 1);  // not reached yet
        }
        counter = c.passes;
        player.Render(lights, counter, 0, TimePoint{});
        EXPECT_EQ(counter, 0u);
        EXPECT_NE(lights, before);
    }
}

TEST(HeadsetLightPasses, AStaticEntryKeepsItsLightWhileTheOthersRunTheEffect) {
    std::vector<profiles::LightListEntry> entries(kHeadsetLights);
    // Only entry 3 is set: a static entry at brightness 2 with colour 10, 20, 30. The
    // default-constructed entries leave their lights as they were.
    entries[3] = {1, 2, 0, false, false, 10, 20, 30, true};
    HeadsetLightPasses passes;
    passes.Reset(entries);
    Lights lights;
    lights.fill(kLit);
    passes.Run(lights, TimePoint{});
    EXPECT_EQ(lights[3], (LightRecord{10, 20, 30, 135}));
    for (int j = 0; j < kHeadsetLights; ++j) {
        if (j != 3) {
            EXPECT_EQ(lights[j], kLit) << j;
        }
    }
}

TEST(HeadsetLightPasses, BlinkCycleBreathingAndOffRunPerLight) {
    // There are four entries only, so lights 4 onward have no entry and keep kLit.
    std::vector<profiles::LightListEntry> entries(4);
    entries[0] = {2, 4, 4, false, false, 255, 0, 0, true};  // blink every 200 ms
    entries[1] = {3, 4, 3, false, false, 0, 0, 0, true};    // cycle every 2 passes
    entries[2] = {0, 4, 4, false, true, 0, 0, 0, true};     // breathing, 8 a pass
    entries[3] = {4, 4, 0, false, false, 9, 9, 9, true};    // off
    HeadsetLightPasses passes;
    passes.Reset(entries);
    Lights lights;
    lights.fill(kLit);
    const TimePoint t0 = TimePoint{} + 1h;

    passes.Run(lights, t0);
    // The first pass lights the blink at full 255 and starts the cycle on wheel entry 0 and the
    // breath at curve entry 8; off clears its light entirely.
    EXPECT_EQ(lights[0], (LightRecord{255, 0, 0, 255}));
    EXPECT_EQ(ColourOf(lights[1]), WheelColour(0));
    EXPECT_EQ(lights[2].brightness, kBreathingCurve[8] * 255 / 256);
    EXPECT_EQ(lights[3], LightRecord{});
    passes.Run(lights, t0 + 199ms);
    EXPECT_EQ(lights[0].brightness, 255);
    EXPECT_EQ(ColourOf(lights[1]), WheelColour(1));
    // The blink turns off once 200 ms have passed, at exactly 200, unlike the frame player, which
    // waits for more than a frame's time.
    passes.Run(lights, t0 + 200ms);
    EXPECT_EQ(lights[0], LightRecord{});
    for (int i = 0; i < 13; ++i) passes.Run(lights, t0 + 201ms);
    // 16 passes of 8 pass 127: the breath starts again on the next colour.
    EXPECT_EQ(lights[2].brightness, 0);
    EXPECT_EQ(ColourOf(lights[2]), WheelColour(1));
    EXPECT_EQ(lights[4], kLit);  // no entry
}

}  // namespace
}  // namespace pinecrest::devices
