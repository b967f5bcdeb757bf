// What one edit of the lighting page does to the profile's lighting record.
#include <gtest/gtest.h>

#include "core/features/lighting/lighting_operations.h"

namespace pinecrest::features::lighting {
namespace {

using profiles::LightInfo;

// Each LightingChange factory must change only its own field of base. A colour 0xA0B0C0 splits
// into red 0xA0, green 0xB0 and blue 0xC0 and also turns the cycle off. Direction 7 gives Fx 1
// just as direction 1 does. A mode of 300 is held at 255 and a brightness of -1 at 0.
TEST(LightingChange, EachFieldChangesItsOwnByteOnly) {
    LightInfo base;
    base.SelectItem = 6;
    base.Light = 2;
    base.Speed = 2;
    base.MultiColor = true;
    base.Red = 1;
    base.Green = 2;
    base.Blue = 3;
    struct Case {
        const char* what;
        LightingChange change;
        LightInfo expected;
    };
    // Copies base and applies one edit, so each expected record differs from base only where the
    // case says.
    auto with = [&](auto edit) {
        LightInfo i = base;
        edit(i);
        return i;
    };
    const Case cases[] = {
        {"mode", LightingChange::OfMode(23), with([](LightInfo& i) { i.SelectItem = 23; })},
        {"brightness", LightingChange::OfBrightness(4), with([](LightInfo& i) { i.Light = 4; })},
        {"speed", LightingChange::OfSpeed(0), with([](LightInfo& i) { i.Speed = 0; })},
        // One colour chosen ends the seven-colour cycle.
        {"colour", LightingChange::OfColour(0xA0B0C0),
         with([](LightInfo& i) { i.Red = 0xA0, i.Green = 0xB0, i.Blue = 0xC0, i.MultiColor = false; })},
        {"cycle off", LightingChange::OfMultiColour(false), with([](LightInfo& i) { i.MultiColor = false; })},
        {"direction left", LightingChange::OfDirection(1), with([](LightInfo& i) { i.Fx = 1; })},
        {"direction other", LightingChange::OfDirection(7), with([](LightInfo& i) { i.Fx = 1; })},
        {"zzcc", LightingChange::OfZzccMode(2), with([](LightInfo& i) { i.ZZCCLedMode = 2; })},
        {"custom entry", LightingChange::OfCustomGroup(9), with([](LightInfo& i) { i.CustomGroup = 9; })},
        {"out of range", [] { LightingChange c; c.mode = 300; c.brightness = -1; return c; }(),
         with([](LightInfo& i) { i.SelectItem = 255, i.Light = 0; })},
    };
    // Each change is applied to the same base, so a case cannot see what another case changed.
    for (const Case& c : cases) EXPECT_EQ(Changed(base, c.change), c.expected) << c.what;
}

}  // namespace
}  // namespace pinecrest::features::lighting
