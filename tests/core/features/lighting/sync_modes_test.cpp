// Translating one device's lighting mode into the mode every other family
// shows for the same synchronised effect.
#include <gtest/gtest.h>

#include <optional>

#include "core/features/lighting/sync_modes.h"

namespace pinecrest::features::lighting {
namespace {

using detection::kAllFamilies;

// Each case is checked both ways: the mode gives its shared effect, and the effect gives back
// exactly that mode. Together they pin a one-to-one pairing for each of the four families; for
// example, keyboard 23 is Blink, and Blink on the keyboard gives 23.
TEST(SyncModes, EveryFamilysModesForTheFiveEffects) {
    struct Case {
        Family family;
        int mode;
        SyncEffect effect;
    };
    // The keyboard's numbers differ from the others. Mouse, pad and headset share modes 1 to 4 and
    // differ only for Off: 10 on the mouse, 8 on the pad and headset.
    const Case cases[] = {
        {Family::Keyboard, 6, SyncEffect::Breathing},   {Family::Keyboard, 5, SyncEffect::Static},
        {Family::Keyboard, 23, SyncEffect::Blink},      {Family::Keyboard, 40, SyncEffect::ColourCycle},
        {Family::Keyboard, 22, SyncEffect::Off},        {Family::Mouse, 2, SyncEffect::Breathing},
        {Family::Mouse, 3, SyncEffect::Static},         {Family::Mouse, 4, SyncEffect::Blink},
        {Family::Mouse, 1, SyncEffect::ColourCycle},    {Family::Mouse, 10, SyncEffect::Off},
        {Family::MousePad, 2, SyncEffect::Breathing},   {Family::MousePad, 3, SyncEffect::Static},
        {Family::MousePad, 4, SyncEffect::Blink},       {Family::MousePad, 1, SyncEffect::ColourCycle},
        {Family::MousePad, 8, SyncEffect::Off},         {Family::Headset, 2, SyncEffect::Breathing},
        {Family::Headset, 3, SyncEffect::Static},       {Family::Headset, 4, SyncEffect::Blink},
        {Family::Headset, 1, SyncEffect::ColourCycle},  {Family::Headset, 8, SyncEffect::Off},
    };
    for (const Case& c : cases) {
        const int family = static_cast<int>(c.family);
        EXPECT_EQ(SyncEffectOfMode(c.family, c.mode), c.effect) << family << " mode " << c.mode;
        EXPECT_EQ(ModeOfSyncEffect(c.family, c.effect), c.mode) << family << " effect " << static_cast<int>(c.effect);
    }
}

// Modes outside the pairings have no shared effect, including out-of-range ones such as -1 or 10
// on the pad. SyncedMode then gives nullopt for every target.
TEST(SyncModes, ModesWithoutASharedEffectCannotBeSynchronised) {
    struct Case {
        Family family;
        int mode;
    };
    const Case cases[] = {
        {Family::Keyboard, 7},  {Family::Keyboard, 1}, {Family::Keyboard, 0}, {Family::Keyboard, 4},
        {Family::Mouse, 5},     {Family::Mouse, 0},    {Family::Mouse, 8},    {Family::MousePad, 0},
        {Family::MousePad, 10}, {Family::Headset, 5},  {Family::Headset, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SyncEffectOfMode(c.family, c.mode), std::nullopt) << static_cast<int>(c.family) << " " << c.mode;
        // kAllFamilies includes the source family, so carrying a mode to its own family also fails
        // when it has no shared effect.
        for (Family to : kAllFamilies) {
            EXPECT_EQ(SyncedMode(c.family, c.mode, to), std::nullopt) << static_cast<int>(c.family) << " " << c.mode;
        }
    }
}

TEST(SyncModes, KeyboardModeCarriedToTheOtherFamilies) {
    struct Case {
        int keyboardMode;
        int mouse, pad, headset;
    };
    // Each mode is carried through its effect. Keyboard 22 is Off, which the mouse shows as 10 and
    // the pad and headset as 8; the other three effects map to the same number on all three.
    for (const Case& c : {Case{23, 4, 4, 4}, Case{22, 10, 8, 8}, Case{6, 2, 2, 2}, Case{40, 1, 1, 1}}) {
        EXPECT_EQ(SyncedMode(Family::Keyboard, c.keyboardMode, Family::Mouse), c.mouse) << c.keyboardMode;
        EXPECT_EQ(SyncedMode(Family::Keyboard, c.keyboardMode, Family::MousePad), c.pad) << c.keyboardMode;
        EXPECT_EQ(SyncedMode(Family::Keyboard, c.keyboardMode, Family::Headset), c.headset) << c.keyboardMode;
        // Carrying a mode to its own family returns it unchanged.
        EXPECT_EQ(SyncedMode(Family::Keyboard, c.keyboardMode, Family::Keyboard), c.keyboardMode);
    }
    // The mouse's "off" is 10, the pad's 8: followed from the mouse the pad gets its own.
    EXPECT_EQ(SyncedMode(Family::Mouse, 10, Family::MousePad), 8);
}

}  // namespace
}  // namespace pinecrest::features::lighting
