// What the colour edits store and show for whatever the user typed.
#include <gtest/gtest.h>

#include "core/features/lighting/colour_edits.h"

namespace pinecrest::features::lighting {
namespace {

using profiles::AudioLightInfo;
using profiles::LightInfo;

// Text is read as an optionally signed number after leading spaces, ignoring anything after the
// digits. The result is held to 0 to 255, and the shown text is the held value without leading
// zeros. So "-5" becomes 0, "300" becomes 255, and input with no digits becomes 0.
TEST(ColourEdits, ReadsTextAsAComponentAndSaysWhatToShow) {
    struct Case {
        const char* typed;
        int value;
        const char* shown;
    };
    const Case cases[] = {
        {"128", 128, "128"},
        {"255", 255, "255"},
        {"300", 255, "255"},
        {"", 0, "0"},
        {"   ", 0, "0"},
        {"0", 0, "0"},
        {" 42 ", 42, "42"},
        {"007", 7, "7"},
        {"-5", 0, "0"},
        {"+9", 9, "9"},
        {"abc", 0, "0"},
        {"12ab", 12, "12"},
        {"99999999999999999999999", 255, "255"},  // far beyond any integer type
    };
    for (const Case& c : cases) {
        const ColourEditValue read = ReadColourEdit(c.typed);
        EXPECT_EQ(read.value, c.value) << '"' << c.typed << '"';
        EXPECT_EQ(read.text, c.shown) << '"' << c.typed << '"';
    }
}

// Each case edits one component of a copy of start. The held value goes into that component only,
// MultiColor is cleared even when it was set, and the returned text is what the edit box should
// show.
TEST(ColourEdits, EffectEditStoresItsComponentAndEndsTheSevenColourCycle) {
    struct Case {
        ColourComponent component;
        const char* typed;
        LightInfo expected;
        const char* shown;
    };
    LightInfo start;
    start.Red = 10;
    start.Green = 20;
    start.Blue = 30;
    start.MultiColor = true;
    // Builds the expected record: start with the three components replaced and the seven-colour
    // cycle off.
    auto with = [&](uint8_t r, uint8_t g, uint8_t b) {
        LightInfo l = start;
        l.Red = r;
        l.Green = g;
        l.Blue = b;
        l.MultiColor = false;
        return l;
    };
    const Case cases[] = {
        {ColourComponent::Green, "300", with(10, 255, 30), "255"},
        {ColourComponent::Green, "", with(10, 0, 30), "0"},
        {ColourComponent::Red, "77", with(77, 20, 30), "77"},
        {ColourComponent::Blue, "1", with(10, 20, 1), "1"},
    };
    for (const Case& c : cases) {
        LightInfo light = start;
        EXPECT_EQ(ApplyColourEdit(light, c.component, c.typed), c.shown) << c.typed;
        EXPECT_EQ(light, c.expected) << c.typed;
    }
}

// The edit targets the background colour when ColorTypeFlags is false and the foreground when it
// is true. A background edit leaves SevenColorFlags alone. A foreground edit clears it only when
// the value actually changes: typing the existing 6 keeps it, while "" changes blue to 0 and
// clears it.
TEST(ColourEdits, AudioEditChangesTheTargetColourOnly) {
    AudioLightInfo start;
    start.BkColorR = 1;
    start.BkColorG = 2;
    start.BkColorB = 3;
    start.FgColorR = 4;
    start.FgColorG = 5;
    start.FgColorB = 6;
    start.SevenColorFlags = true;

    AudioLightInfo background = start;  // colour target 0: background
    ApplyAudioColourEdit(background, ColourComponent::Green, "300");
    AudioLightInfo expected = start;
    expected.BkColorG = 255;
    EXPECT_EQ(background, expected);  // the foreground's cycle is not the background's business

    AudioLightInfo foreground = start;
    foreground.ColorTypeFlags = true;
    ApplyAudioColourEdit(foreground, ColourComponent::Blue, "6");
    EXPECT_TRUE(foreground.SevenColorFlags) << "an unchanged colour keeps the cycle";
    ApplyAudioColourEdit(foreground, ColourComponent::Blue, "");
    expected = start;
    expected.ColorTypeFlags = true;
    expected.FgColorB = 0;
    expected.SevenColorFlags = false;
    EXPECT_EQ(foreground, expected);
}

}  // namespace
}  // namespace pinecrest::features::lighting
