/*
 * Tests the keyboard effect modes: table-driven waves, the ring wave, wheel and host colours,
 * custom mode, the column gradient, the snake, ripples, reactive keys, twinkle, seeded randomness,
 * clearing buffers and bounds checks. Many tests first set state().phase or state().glow to known
 * values. They then follow an effect through the phases, the glow values and the per-column wave
 * bit masks that the engine keeps between frames. Key events are fed through OnKeyEvent, between
 * renders or before them.
 */
#include <algorithm>

#include "core/devices/lighting/keyboard_glow.h"
#include "engine_fixture.h"

namespace pinecrest::devices {
namespace {

using testing::EngineTest;
using KeyboardEffects = EngineTest;

TEST_F(KeyboardEffects, ColumnWaveStartsEachColumnSevenStepsFurther) {
    // The wave runs on a 96-step phase, so 95 wraps to 0 on the next frame.
    state().phase = 95;  // the next frame is phase 0
    Render(Settings(1));
    EXPECT_EQ(state().phase, 0);
    for (int r = 1; r < kMatrixRows; ++r) {
        const LightRecord& l = lights[kKeyMatrix[0][r]];
        EXPECT_EQ(l.brightness, 23);  // Curve96[1] = 24 at level 4
        EXPECT_EQ(ColourOf(l), (Rgb{11, 22, 33}));
    }
    // Column 1 reads the table seven entries further than column 0: entry 8 instead of entry 1.
    EXPECT_EQ(lights[kKeyMatrix[1][1]].brightness, kCurve96[8] * 255 / 256);
    EXPECT_EQ(lights[kKeyMatrix[5][5]], LightRecord{}) << "position 126 is not a key light";
}

// First frame from phase 0, forwards, at level 4: where each wave reads its
// table for two neighbouring columns, rows or key-order entries.
TEST_F(KeyboardEffects, WavesStepTheirTablesAcrossTheKeyboard) {
    // Each case names a mode, a light to check, the table entry expected there on the first frame,
    // and the expected colour.
    struct Case {
        int mode;
        int position;
        int intensity;
        Rgb colour;
    };
    const Rgb fixed{11, 22, 33};
    // Neighbouring columns, key-order entries or rows are a fixed step apart in their tables. Mode
    // 2 steps 25 through kCurve2 (1 to 26), mode 4 steps 5 through kCurve96, mode 19 steps 4
    // through kRowFade, and mode 41 steps 7 along the wheel at full intensity.
    const Case cases[] = {
        {2, kKeyMatrix[0][1], kCurve2[1], fixed},      {2, kKeyMatrix[1][1], kCurve2[26], fixed},
        {4, kKeyOrder[0], kCurve96[1], fixed},         {4, kKeyOrder[1], kCurve96[6], fixed},
        {19, kKeyMatrix[4][0], kRowFade[2], fixed},    {19, kKeyMatrix[4][1], kRowFade[6], fixed},
        {41, kKeyMatrix[4][0], 255, kColourWheel[2]},  {41, kKeyMatrix[4][1], 255, kColourWheel[9]},
    };
    for (const Case& c : cases) {
        // Each case starts from cleared effect buffers and dark lights, so nothing drawn by the
        // previous case can match.
        engine.ClearEffectBuffers();
        lights.fill(LightRecord{});
        Render(Settings(c.mode));
        EXPECT_EQ(lights[c.position].brightness, c.intensity * 255 / 256) << c.mode << " @" << c.position;
        EXPECT_EQ(ColourOf(lights[c.position]), c.colour) << c.mode << " @" << c.position;
    }
}

TEST_F(KeyboardEffects, RingWaveIgnoresTheFixedColour) {
    for (int frame = 0; frame < 3; ++frame) Render(Settings(3));
    // The ring phase moves two steps per frame, so three frames reach 6, and light 51's glow holds
    // kCurve96 at that index.
    EXPECT_EQ(state().phase2, 6);
    for (const auto& ring : kRings)
        for (uint8_t p : ring) {
            if (p == kNoRingLight) continue;
            // The rings are always drawn in 0, 180, 255, whatever colour the settings hold, with
            // brightness taken from each light's glow.
            EXPECT_EQ(ColourOf(lights[p]), (Rgb{0, 180, 255})) << int(p);
            EXPECT_EQ(lights[p].brightness, state().glow[p] * 255 / 256);
        }
    EXPECT_EQ(state().glow[51], kCurve96[6]);
}

TEST_F(KeyboardEffects, RingWaveBackwardsRestartsAtTheEnd) {
    Render(Settings(3, 4, 0));
    // Backwards from phase 0, the ring phase wraps to 95, the last step of its 96-step table.
    EXPECT_EQ(state().phase2, 95);
}

TEST_F(KeyboardEffects, WheelColourModeFollowsTheLedModeValue) {
    struct Case {
        int ledMode;
        int wheelIndex;
    };
    // LED mode values 1, 2 and 3 choose wheel entries 25, 70 and 95. Both 0 and the unlisted 7
    // fall back to entry 174, and the colour covers every light in the array.
    for (const Case c : {Case{1, 25}, Case{2, 70}, Case{3, 95}, Case{0, 174}, Case{7, 174}}) {
        engine.SetZzccLedMode(c.ledMode);
        Render(Settings(45));
        for (const LightRecord& l : lights) {
            ASSERT_EQ(ColourOf(l), kColourWheel[c.wheelIndex]) << c.ledMode;
            ASSERT_EQ(l.brightness, 254);
        }
    }
}

TEST_F(KeyboardEffects, HostColourTakesTheLowBytesOfTheParameters) {
    // Only the low byte of each parameter is used: 0x1FF gives 255, and -253 (0xFFFFFF03) gives 3.
    const std::array<int32_t, 3> params{0x1FF, 2, -253};
    engine.SetAudioParams(params);
    Render(Settings(30, 2));
    for (const LightRecord& l : lights) {
        ASSERT_EQ(ColourOf(l), (Rgb{255, 2, 3}));
        ASSERT_EQ(l.brightness, 135);
    }
}

TEST_F(KeyboardEffects, CustomModeKeepsColoursAndSetsTheLevel) {
    // The custom mode keeps each record's colour. It sets the level brightness (195 at level 3)
    // only on the record whose field after brightness is 1; the other record keeps its old
    // brightness of 7.
    lights[5] = {1, 2, 3, 0, 1, {}};
    lights[130] = {4, 5, 6, 7, 0, {}};
    Render(Settings(21, 3));
    EXPECT_EQ(lights[5], (LightRecord{1, 2, 3, 195, 1, {}}));
    EXPECT_EQ(lights[130], (LightRecord{4, 5, 6, 7, 0, {}}));
}

TEST_F(KeyboardEffects, ColumnGradientReachesLightsBeyondTheKeys) {
    Render(Settings(7));
    // The gradient runs by column and also reaches lights past the key range: 120 is in column 0,
    // 131 in column 22, and 126 in column 5 at intensity 130.
    EXPECT_EQ(lights[120].brightness, 254);          // column 0
    EXPECT_EQ(lights[131].brightness, 0);            // column 22 fades to nothing
    EXPECT_EQ(lights[126].brightness, 130 * 255 / 256);  // column 5, below the key lights
}

TEST_F(KeyboardEffects, SnakeWrapsInsideItsPath) {
    Render(Settings(24, 4, 0));
    // Backwards from 0, the snake wraps to 169, the last step of its 170-step path. The glow
    // written there has already taken one decay step under rule set 13 in the same frame.
    EXPECT_EQ(state().phase, 169);
    EXPECT_EQ(state().glow[kSnake[169]], StepKeyGlow(254, 13));
    state().phase = 169;
    Render(Settings(24, 4, 1));
    EXPECT_EQ(state().phase, 0);
}

TEST_F(KeyboardEffects, RippleLightsThePressAtOnceAndSpreadsAColumnPerFrame) {
    Render(Settings(9));
    constexpr int kPressed = 51;  // column 10, row 2
    engine.OnKeyEvent(kPressed, true);
    // A press sets the pressed key's glow to 255 at once. The neighbours wait until the next
    // render.
    EXPECT_EQ(state().glow[kPressed], 255);
    EXPECT_EQ(state().glow[50], 0);

    Render(Settings(9));
    EXPECT_EQ(state().glow[50], 0);
    // After one render the front carries the row-2 bit (0x04) in waveA one column to the left and
    // in waveB one column to the right.
    EXPECT_TRUE(state().waveA[9] & 0x04) << "the front has moved to the next column";
    EXPECT_TRUE(state().waveB[11] & 0x04);

    Render(Settings(9));
    // After two renders the four direct neighbours glow, while light 49, two columns away, is
    // still dark.
    for (int p : {50, 52, 30, 72}) EXPECT_GT(state().glow[p], 0) << p;  // left, right, above, below
    EXPECT_EQ(state().glow[49], 0);
}

TEST_F(KeyboardEffects, RippleRunsOffTheBoardAndGoesDark) {
    Render(Settings(16));
    engine.OnKeyEvent(120, true);  // column 0, an edge
    engine.OnKeyEvent(131, true);  // column 22, the other edge
    // Presses at both edge columns run for 60 frames, long enough for every front to leave the
    // board and every glow to fade to 0.
    for (int frame = 0; frame < 60; ++frame) Render(Settings(16));
    for (int c = 0; c < kMatrixColumns; ++c) {
        EXPECT_EQ(state().waveA[c] | state().waveB[c] | state().waveC[c] | state().waveD[c], 0) << c;
    }
    EXPECT_TRUE(std::all_of(state().glow.begin(), state().glow.begin() + kKeyLightCount,
                            [](uint8_t g) { return g == 0; }));
}

TEST_F(KeyboardEffects, EdgeRippleLeavesBothCornersAgainAndAgain) {
    const uint8_t nearTopLeft = kKeyMatrix[1][1];
    const uint8_t nearBottomRight = kKeyMatrix[21][5];
    int topLeftFlashes = 0;
    int bottomRightFlashes = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Render(Settings(28));
        // A glow exactly one rule-28 decay step below 255 marks a key that was lit in this frame.
        // With no key events at all, both corners must flash at least three times in 40 frames.
        topLeftFlashes += state().glow[nearTopLeft] == StepKeyGlow(255, 28);
        bottomRightFlashes += state().glow[nearBottomRight] == StepKeyGlow(255, 28);
    }
    EXPECT_GE(topLeftFlashes, 3);
    EXPECT_GE(bottomRightFlashes, 3);
}

TEST_F(KeyboardEffects, HorizontalRippleKeepsToThePressedRow) {
    Render(Settings(44));
    engine.OnKeyEvent(51, true);
    for (int frame = 0; frame < 4; ++frame) Render(Settings(44));
    for (int c = 0; c < kMatrixColumns; ++c) {
        // The horizontal ripple only uses waveB and waveD, and only the bit of the pressed row.
        EXPECT_EQ((state().waveB[c] | state().waveD[c]) & ~0x04, 0);
        EXPECT_EQ(state().waveA[c] | state().waveC[c], 0);
    }
    // The glow spreads along row 2 to column 7, but never reaches row 1.
    EXPECT_GT(state().glow[kKeyMatrix[7][2]], 0);
    EXPECT_EQ(state().glow[kKeyMatrix[10][1]], 0);
}

TEST_F(KeyboardEffects, KeyReactiveRisesWhileHeldAndFadesAfterRelease) {
    Render(Settings(8));
    engine.OnKeyEvent(51, true);
    EXPECT_EQ(state().glow[51], 255);
    // A press lights the key to 255 at once and its neighbour to 160. While the key is held it
    // stays at 255 and the neighbour loses 5 per frame; after release the key also falls by 5 (255
    // to 250).
    EXPECT_EQ(state().glow[50], 160) << "neighbour catches some light";
    Render(Settings(8));
    EXPECT_EQ(state().glow[51], 255);
    EXPECT_EQ(state().glow[50], 155);
    engine.OnKeyEvent(51, false);
    Render(Settings(8));
    EXPECT_EQ(state().glow[51], 250);
    EXPECT_EQ(lights[51].brightness, 250 * 255 / 256);
}

TEST_F(KeyboardEffects, KeyEventsOutsideTheLightsAreIgnored) {
    Render(Settings(9));
    engine.OnKeyEvent(-1, true);
    engine.OnKeyEvent(170, true);
    // Positions -1 and 170 are outside the lights, and 169 has no matrix cell, so none of them
    // sets a wave bit.
    engine.OnKeyEvent(169, true);  // a light with no matrix cell starts no ripple
    for (int c = 0; c < kMatrixColumns; ++c) EXPECT_EQ(state().waveA[c], 0);
}

TEST_F(KeyboardEffects, TwinkleRestartsAKeyWithANewHue) {
    state().glow[15] = 190;
    Render(Settings(15, 4, 1, 1));
    // A key at glow 190 restarts at 0. A key at 0 moves to 2 and is drawn from kCurve2 at that
    // index.
    EXPECT_EQ(state().glow[15], 0);
    EXPECT_EQ(state().glow[14], 2);
    EXPECT_EQ(lights[14].brightness, kCurve2[2] * 255 / 256);
}

TEST_F(KeyboardEffects, SameSeedSameFrames) {
    KeyboardLightingEngine other(kSeed);
    std::array<LightRecord, kMaxLights> otherLights{};
    for (int frame = 0; frame < 50; ++frame) {
        Render(Settings(17, 4, 1, 1));
        other.RenderFrame(Settings(17, 4, 1, 1), otherLights, now);
        // Two engines with the same seed, the same settings and the same clock must give identical
        // frames. The check after the loop makes sure those frames were not simply all dark.
        ASSERT_EQ(lights, otherLights) << frame;
    }
    EXPECT_TRUE(std::any_of(lights.begin(), lights.end(), [](const LightRecord& l) { return l.brightness > 0; }));
}

TEST_F(KeyboardEffects, ClearEffectBuffersForgetsGlowWavesAndLevels) {
    Render(Settings(9));
    engine.OnKeyEvent(51, true);
    const std::array<int32_t, 2> levels{500, 600};
    // Feeding only two levels, fewer than the full band count, is accepted. ClearEffectBuffers
    // must then zero glow, wave masks and stored levels alike.
    engine.FeedAudioLevels(levels);
    engine.ClearEffectBuffers();
    EXPECT_EQ(state().glow[51], 0);
    EXPECT_EQ(state().waveA[10], 0);
    EXPECT_EQ(state().audioLevels[1], 0);
}

// Walk every mode, with key presses and extreme audio levels, into a light
// list shorter than the keyboard's: nothing is written past its end and the
// sequences keep moving.
TEST_F(KeyboardEffects, EveryModeStaysInsideItsLights) {
    // Forty lights is shorter than the keyboard. Levels alternate between INT32_MAX and INT32_MIN,
    // modes run past the table up to 50, and audio styles reach 7 in mode 29.
    std::array<LightRecord, 40> few{};
    const std::array<int32_t, 25> loud = [] {
        std::array<int32_t, 25> a{};
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = i % 2 ? INT32_MAX : INT32_MIN;
        return a;
    }();
    for (int mode = 0; mode <= 50; ++mode) {
        for (uint8_t audioMode = 0; audioMode < (mode == 29 ? 8 : 1); ++audioMode) {
            AudioLightSettings audio;
            audio.audioMode = audioMode;
            audio.sevenColour = audioMode % 2;
            engine.SetAudioSettings(audio);
            engine.ClearEffectBuffers();
            for (int frame = 0; frame < 400; ++frame) {
                if (frame % 7 == 0) engine.OnKeyEvent(frame % 170, frame % 14 == 0);
                if (frame % 3 == 0) engine.FeedAudioLevels(loud);
                now += std::chrono::milliseconds(16);
                // Brightness cycles through 0 to 5 and direction switches every 25 frames, so
                // every mode is driven through out-of-range levels and both directions.
                engine.RenderFrame(Settings(mode, static_cast<uint8_t>(frame % 6), frame % 50 < 25, frame % 2), few, now);
                engine.RunOverlays(Settings(mode), few);
            }
        }
    }
    // There are no checks on the frames. The test passes when every mode runs to completion.
    SUCCEED();
}

}  // namespace
}  // namespace pinecrest::devices
