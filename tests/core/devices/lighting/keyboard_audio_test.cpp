/*
 * Tests the audio-reactive mode 29 across its styles. SetStyle installs an audio setting with a
 * blue background of 50 and a red foreground of 200, and Feed fills every level band with one
 * value. A render uses up the fed levels, so keys lit by sound then fade through their glow values
 * until they show the background again. Keys are found through kKeyMatrix, and cells whose entry
 * is not below kKeyLightCount are skipped.
 */
#include <algorithm>

#include "engine_fixture.h"

namespace pinecrest::devices {
namespace {

using testing::EngineTest;

class KeyboardAudio : public EngineTest {
protected:
    // Only the background's blue and the foreground's red are set, which gives the kBackground and
    // kForeground colours below. A non-zero sevenColour replaces the foreground with wheel
    // colours.
    void SetStyle(uint8_t style, uint8_t sevenColour = 0) {
        AudioLightSettings audio;
        audio.audioMode = style;
        audio.background[2] = 50;
        audio.foreground[0] = 200;
        audio.sevenColour = sevenColour;
        engine.SetAudioSettings(audio);
    }
    void Feed(int32_t value) {
        std::array<int32_t, kAudioLevelCount> levels{};
        levels.fill(value);
        engine.FeedAudioLevels(levels);
    }
    static constexpr Rgb kBackground{0, 0, 50};
    static constexpr Rgb kForeground{200, 0, 0};
};

TEST_F(KeyboardAudio, ColumnsStayDarkInSilence) {
    SetStyle(0);
    Feed(0);
    Render(Settings(29, 3));
    for (int c = 0; c < kMatrixColumns; ++c)
        for (int r = 0; r < kMatrixRows; ++r) {
            const uint8_t p = kKeyMatrix[c][r];
            if (p >= kKeyLightCount) continue;
            EXPECT_EQ(ColourOf(lights[p]), kBackground) << int(p);
            // Silence still draws every key in the background colour, at the level-3 brightness of
            // 195.
            EXPECT_EQ(lights[p].brightness, 195) << "background at the plain level";
        }
}

// A level of 2000 fills rows 1 to 5 of each column with the foreground at 254, and leaves row 0 in
// the background colour.
TEST_F(KeyboardAudio, FullScaleLightsRowsOneToFive) {
    SetStyle(0);
    Feed(2000);
    Render(Settings(29));
    for (int c = 0; c < kMatrixColumns; ++c)
        for (int r = 0; r < kMatrixRows; ++r) {
            const uint8_t p = kKeyMatrix[c][r];
            if (p >= kKeyLightCount) continue;
            if (r == 0) {
                EXPECT_EQ(ColourOf(lights[p]), kBackground) << int(p);
            } else {
                EXPECT_EQ(ColourOf(lights[p]), kForeground) << int(p);
                EXPECT_EQ(lights[p].brightness, 254);
            }
        }
}

TEST_F(KeyboardAudio, LevelsAreDrawnOnceThenFade) {
    SetStyle(0);
    Feed(2000);
    Render(Settings(29));
    // After drawing, the engine zeroes its stored levels, so a frame with no new input draws
    // nothing fresh.
    EXPECT_TRUE(std::all_of(state().audioLevels.begin(), state().audioLevels.end(), [](int32_t v) { return v == 0; }));
    Render(Settings(29));
    // The glow follows the audio decay rule: 255 falls to 210 in one step, and ten more frames
    // bring it low enough that the key shows the background again.
    EXPECT_EQ(state().glow[21], 210) << "not lit again, one decay step";
    EXPECT_EQ(ColourOf(lights[21]), kForeground);
    for (int frame = 0; frame < 10; ++frame) Render(Settings(29));
    EXPECT_EQ(ColourOf(lights[21]), kBackground);
}

TEST_F(KeyboardAudio, SevenColourBarsTakeTheWheelAcrossColumns) {
    SetStyle(0, 1);
    Feed(2000);
    Render(Settings(29));
    const int phase = state().phase;  // the running hue starts at the phase and moves 10 per column
    EXPECT_EQ(ColourOf(lights[kKeyMatrix[0][1]]), WheelColour(phase));
    // Column 3 is three columns past column 0, so its hue is 30 further along the wheel.
    EXPECT_EQ(ColourOf(lights[kKeyMatrix[3][1]]), WheelColour(phase + 30));
}

// Style 5 reads the levels in groups, one group per row. Its lit span is the reverse of the column
// styles: a silent group lights its whole row, and a full-scale group leaves columns 0 to 20 in
// the background colour.
TEST_F(KeyboardAudio, RowsFollowTheirLevelGroups) {
    SetStyle(5);
    std::array<int32_t, kAudioLevelCount> levels{};
    levels[0] = levels[1] = 3000;  // the first group (bottom row) sums to 6000 / 3 = 2000
    engine.FeedAudioLevels(levels);
    Render(Settings(29));
    // Full scale in the bottom row lights the columns above 20.
    EXPECT_EQ(ColourOf(lights[kKeyMatrix[21][5]]), kForeground);
    EXPECT_EQ(ColourOf(lights[kKeyMatrix[20][5]]), kBackground);
    EXPECT_EQ(ColourOf(lights[kKeyMatrix[1][5]]), kBackground);
    // A silent group lights its whole row.
    EXPECT_EQ(ColourOf(lights[kKeyMatrix[1][1]]), kForeground);
}

TEST_F(KeyboardAudio, EveryStyleRespondsToSoundAndRestsInSilence) {
    for (uint8_t style = 0; style <= 6; ++style) {
        if (style == 5) continue;  // lights full rows in silence
        // The effect buffers are cleared before each style, so glow left by the previous style
        // cannot count as foreground keys.
        engine.ClearEffectBuffers();
        SetStyle(style);
        Feed(0);
        Render(Settings(29));
        const auto litCount = [this] {
            return std::count_if(lights.begin(), lights.begin() + kKeyLightCount,
                                 [](const LightRecord& l) { return Rgb{l.red, l.green, l.blue} == kForeground; });
        };
        EXPECT_EQ(litCount(), 0) << int(style);
        Feed(1800);
        Render(Settings(29));
        // Every style except 5 shows no foreground keys in silence and more than 10 foreground
        // keys at a level of 1800.
        EXPECT_GT(litCount(), 10) << int(style);
    }
}

}  // namespace
}  // namespace pinecrest::devices
