/*
 * Checks the shared frame renderers and the StepPhase wrap helper against values taken from the
 * lighting tables. Each test builds a small light array and a fresh AnimationState, then calls one
 * renderer with settings from the local Settings helper. It checks two things: how far the
 * renderer moved the phase or colour index, and what it wrote into every record. The blink
 * renderers take an explicit steady_clock time point, so their on/off toggling is checked without
 * real waiting. The brightness levels show up as fixed results: level 4 scales a full 255 to 254,
 * level 3 gives 195, level 2 gives 135 and level 1 gives 80.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Builds the settings with a fixed colour of 10, 20, 30, so a test can tell the fixed colour apart
// from colours taken from the wheel or the four-colour table.
LightingSettings Settings(uint8_t brightness, uint8_t speed, uint8_t direction, uint8_t colourful) {
    LightingSettings s;
    s.brightness = brightness;
    s.speed = speed;
    s.direction = direction;
    s.colourful = colourful;
    s.red = 10;
    s.green = 20;
    s.blue = 30;
    return s;
}

// A forwards step that reaches or passes the limit restarts at 0 with no carry: 190 + 7 within 192
// gives 0, not 5. A backwards step that falls below 0 lands at limit minus step: 1 - 2 within 96
// gives 94. A phase already past the limit, such as 150 within 96, is pulled back inside in either
// direction.
TEST(StepPhase, WrapsAtBothEnds) {
    struct Case {
        bool forwards;
        int limit, phase, step, expected;
    };
    const Case cases[] = {
        {true, 128, 0, 1, 1},     {true, 128, 127, 1, 0},  {false, 128, 0, 1, 127},
        {false, 128, 5, 1, 4},    {true, 192, 190, 7, 0},  {false, 96, 1, 2, 94},
        {true, 96, 150, 1, 0},    {false, 96, 150, 1, 95}, {true, 192, 250, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepPhase(c.forwards, c.limit, c.phase, c.step), c.expected)
            << c.forwards << " " << c.limit << " " << c.phase << " " << c.step;
}

TEST(BaseRenderers, BreathingScalesTheCurveByTheLevel) {
    std::array<LightRecord, 4> lights{};
    AnimationState anim;
    anim.phase = 62;  // the next step reaches the top of the curve
    RenderBreathing(lights, Settings(4, 0, 1, 0), anim);
    // The renderer advances the phase before it reads the curve, so this frame draws the curve
    // entry at 63 and keeps the fixed colour, because colourful is 0.
    EXPECT_EQ(anim.phase, 63);
    for (const LightRecord& l : lights) {
        EXPECT_EQ(l.brightness, 254);  // 255 * 255 / 256
        EXPECT_EQ(l.red, 10);
        EXPECT_EQ(l.blue, 30);
    }
}

TEST(BaseRenderers, BreathingBackwardsRunsTheCurveFromTheEnd) {
    std::array<LightRecord, 1> lights{};
    AnimationState anim;
    // Going backwards from 0 wraps to 127, the last index of the 128-step curve, and that last
    // entry draws as brightness 0.
    RenderBreathing(lights, Settings(4, 0, 0, 0), anim);
    EXPECT_EQ(anim.phase, 127);
    EXPECT_EQ(lights[0].brightness, 0);
    RenderBreathing(lights, Settings(4, 0, 0, 0), anim);
    EXPECT_EQ(anim.phase, 126);
    EXPECT_EQ(lights[0].brightness, kBreathingCurve[126] * 255 / 256);
}

TEST(BaseRenderers, ColourfulBreathingVisitsThirteenColours) {
    std::array<LightRecord, 1> lights{};
    AnimationState anim;
    std::vector<int> indices;
    // At speed 0 each call moves the phase by one, so 128 frames make one full breath and 14
    // breaths give 14 wraps to phase 0.
    for (int frame = 0; frame < 128 * 14; ++frame) {
        RenderBreathing(lights, Settings(4, 0, 1, 1), anim);
        if (anim.phase == 0) {
            indices.push_back(anim.colourIndex);
            EXPECT_EQ((Rgb{lights[0].red, lights[0].green, lights[0].blue}), kColourWheel[anim.colourIndex]);
        }
    }
    // At each wrap the colour index moves 16 along the wheel. After 192 it returns to 0, which
    // gives the 13 distinct colours 0, 16, ..., 192 before the sequence repeats.
    const std::vector<int> expected{16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 0, 16};
    EXPECT_EQ(indices, expected);
}

TEST(BaseRenderers, BreathingCycleStepsThroughTheFourColours) {
    std::array<LightRecord, 1> lights{};
    AnimationState anim;
    std::vector<Rgb> colours;
    for (int frame = 0; frame < 128 * 5; ++frame) {
        RenderBreathingCycle(lights, Settings(4, 0, 1, 0), anim);
        if (anim.phase == 0) colours.push_back({lights[0].red, lights[0].green, lights[0].blue});
    }
    // The cycle moves to the next of the four colours at each wrap, so the first completed breath
    // already shows entry 1, and entry 0 comes back after entry 3.
    const std::vector<Rgb> expected{kFourColours[1], kFourColours[2], kFourColours[3], kFourColours[0],
                                    kFourColours[1]};
    EXPECT_EQ(colours, expected);
}

TEST(BaseRenderers, StaticAndSpectrum) {
    std::array<LightRecord, 3> lights{};
    AnimationState anim;
    RenderStatic(lights, Settings(2, 0, 1, 0), anim);
    EXPECT_EQ(lights[2], (LightRecord{10, 20, 30, 135, 0, {}}));
    // Spectrum backwards from phase 0 lands at 191, one below the 192-step limit, and at level 1
    // it draws pure red at brightness 80.
    RenderSpectrum(lights, Settings(1, 0, 0, 0), anim);
    EXPECT_EQ(anim.phase, 191);
    EXPECT_EQ(lights[0], (LightRecord{255, 0, 0, 80, 0, {}}));
}

TEST(BaseRenderers, BlinkTogglesAtTheSpeedsPeriod) {
    struct Case {
        uint8_t speed;
        std::chrono::milliseconds period;
    };
    // Speed chooses the toggle period: 0 gives 1600 ms, 1 gives 1200 ms and 4 gives 200 ms. The
    // light stays on until exactly one period has passed and turns off at that moment.
    for (const Case c : {Case{0, 1600ms}, Case{1, 1200ms}, Case{4, 200ms}}) {
        std::array<LightRecord, 2> lights{};
        AnimationState anim;
        const auto settings = Settings(4, c.speed, 1, 0);
        const Clock::time_point t0 = Clock::time_point{} + 10h;
        RenderBlink(lights, settings, anim, t0);
        EXPECT_EQ(anim.blinkOn, 1);
        // Blink draws a full 255 at level 4, unlike the 254 that the curve-based renderers give.
        EXPECT_EQ(lights[0].brightness, 255);
        RenderBlink(lights, settings, anim, t0 + c.period - 1ms);
        EXPECT_EQ(anim.blinkOn, 1) << int(c.speed);
        RenderBlink(lights, settings, anim, t0 + c.period);
        EXPECT_EQ(anim.blinkOn, 0) << int(c.speed);
        // The off half of the blink clears the whole record, not only the brightness.
        EXPECT_EQ(lights[1], LightRecord{});
        RenderBlink(lights, settings, anim, t0 + 2 * c.period);
        EXPECT_EQ(anim.blinkOn, 1);
    }
}

TEST(BaseRenderers, ColourfulBlinkMovesAlongTheWheel) {
    std::array<LightRecord, 1> lights{};
    AnimationState anim;
    const Clock::time_point t0 = Clock::time_point{} + 10h;
    RenderBlink(lights, Settings(4, 4, 1, 1), anim, t0);
    // In colourful mode each turn-on moves the phase 16 along the wheel, so the first frame
    // already shows wheel entry 16.
    EXPECT_EQ(anim.phase, 16);
    EXPECT_EQ((Rgb{lights[0].red, lights[0].green, lights[0].blue}), kColourWheel[16]);
    anim.phase = 176;
    // With speed 4, 400 ms is two 200 ms periods, so the light is on again. Its phase moves from
    // 176 to 192, which wraps to 0.
    RenderBlink(lights, Settings(4, 4, 1, 1), anim, t0 + 400ms);
    EXPECT_EQ(anim.phase, 0);
}

TEST(BaseRenderers, BlinkCycleAndOff) {
    std::array<LightRecord, 2> lights{};
    AnimationState anim;
    const Clock::time_point t0 = Clock::time_point{} + 10h;
    RenderBlinkCycle(lights, Settings(3, 4, 1, 0), anim, t0);
    EXPECT_EQ((Rgb{lights[0].red, lights[0].green, lights[0].blue}), kFourColours[1]);
    // Blink cycle starts on the second of the four colours, and level 3 gives brightness 195.
    EXPECT_EQ(lights[0].brightness, 195);
    lights[1].lit = 1;
    // RenderOff zeroes every record, including a field that was set by hand just before the call.
    RenderOff(lights);
    EXPECT_EQ(lights[0], LightRecord{});
    EXPECT_EQ(lights[1], LightRecord{});
}

// Phase 250, colour index 250, level 9 and speed 9 all lie outside their tables. Breathing pulls
// the phase back below 128, and blink at level 9 still gives the full 255 that level 4 gives.
TEST(BaseRenderers, OutOfRangeSettingsStayInTheTables) {
    std::array<LightRecord, 1> lights{};
    AnimationState anim;
    anim.phase = 250;
    anim.colourIndex = 250;
    auto settings = Settings(9, 9, 1, 1);
    RenderBreathing(lights, settings, anim);
    EXPECT_LT(anim.phase, 128);
    RenderBlink(lights, settings, anim, Clock::time_point{} + 1h);
    EXPECT_EQ(lights[0].brightness, 255);
}

}  // namespace
}  // namespace pinecrest::devices
