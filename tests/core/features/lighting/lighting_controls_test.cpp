// The lighting page's mode tables: for every family and every mode, which
// controls the page offers. Each expectation is written as the user sees the
// page (E enabled, D greyed out, H not shown), so a wrong reset or a row
// applied to the wrong mode shows up as a wrong letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/features/lighting/lighting_controls.h"

namespace pinecrest::features::lighting {
namespace {

char Letter(ControlState s) {
    switch (s) {
        case ControlState::Enabled:
            return 'E';
        case ControlState::Disabled:
            return 'D';
        case ControlState::Hidden:
            return 'H';
    }
    return '?';
}

// "7C Col Pal Br Sp Dir" as six letters.
std::string Main(const LightingControls& c) {
    return {Letter(c.sevenColour), Letter(c.colour), Letter(c.palette),
            Letter(c.brightness),  Letter(c.speed),  Letter(c.direction)};
}

// Colour area, custom area, custom buttons, ZZCC list, audio mode list, same-mode button.
std::string Areas(const LightingControls& c) {
    return {Letter(c.colourArea), Letter(c.customArea),    Letter(c.customButtons),
            Letter(c.zzccList),   Letter(c.audioModeList), Letter(c.sameMode)};
}

using T = DirectionTexts;

struct Row {
    std::vector<int> modes;
    const char* main;
    const char* areas;
    ColourTab tab;
    DirectionTexts texts;
};

std::vector<int> Span(int first, int last) {
    std::vector<int> v;
    for (int m = first; m <= last; ++m) v.push_back(m);
    return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ExpectRows(Family family, const std::vector<Row>& rows, const LightingPageContext& context = {}) {
    for (const Row& row : rows) {
        for (int mode : row.modes) {
            const LightingControls c = LightingControlsFor(family, mode, context);
            const std::string where = "family " + std::to_string(static_cast<int>(family)) + " mode " +
                                      std::to_string(mode);
            EXPECT_EQ(Main(c), row.main) << where;
            EXPECT_EQ(Areas(c), row.areas) << where;
            EXPECT_EQ(c.colourTab, row.tab) << where;
            EXPECT_EQ(c.directionTexts, row.texts) << where;
        }
    }
}

constexpr ColourTab P = ColourTab::Plain;
constexpr ColourTab A = ColourTab::Audio;

TEST(LightingControls, KeyboardEveryMode) {
    // Outside the rows that show it, the keyboard keeps its direction pair
    // hidden: disabling it there does not bring it back.
    ExpectRows(Family::Keyboard,
               {
                   {{1, 2, 4}, "EEEEEE", "EHEHHH", P, T::RightToLeft},
                   {{3}, "DDDEEE", "DHEHHH", P, T::OutsideToInside},
                   {{19, 24}, "EEEEEE", "EHEHHH", P, T::DownToUp},
                   {{5, 7}, "DEEEHH", "EHEHHH", P, T::RightToLeft},
                   {Join({6, 8, 9, 10, 20, 23, 28}, Span(13, 18)), "EEEEEH", "EHEHHH", P, T::RightToLeft},
                   {{41, 43}, "EEEEEH", "EHEHHH", P, T::RightToLeft},
                   {{11, 12, 40, 42}, "DDDEEH", "DHEHHH", P, T::RightToLeft},
                   {{26, 27}, "DDDEEH", "EHEHHH", P, T::RightToLeft},
                   {{30}, "DDDEDH", "DHEHHH", P, T::RightToLeft},
                   // Custom entry -1 (none selected): the custom buttons stay hidden.
                   {{21}, "DEEEHH", "EEHHHH", P, T::RightToLeft},
                   {{29}, "EEEEHH", "EHEHEH", A, T::RightToLeft},
                   {{45}, "DDDEHH", "DHEEHH", P, T::RightToLeft},
                   // Nothing to edit: everything but the effect list is grey.
                   {Join({-1, 0, 22, 25, 44, 46, 47, 63, 64, 1000}, Span(31, 39)), "DDDDDH", "DHEHHH", P,
                    T::RightToLeft},
               });
}

TEST(LightingControls, MouseEveryMode) {
    ExpectRows(Family::Mouse, {
                                  {{0, 5}, "EEEEEE", "EHHHHH", P, T::DownToUp},
                                  {{2, 4, 6}, "EEEEED", "EHHHHH", P, T::DownToUp},
                                  {{1, 7, 8}, "DDDEED", "EHHHHH", P, T::DownToUp},
                                  {{3}, "DEEEDD", "EHHHHH", P, T::DownToUp},
                                  {{9, 10, 12, 13, 21, 29, -1}, "DDDDDD", "DHHHHH", P, T::DownToUp},
                                  {{11}, "EEEEHE", "EHHHEH", A, T::DownToUp},
                              });
}

TEST(LightingControls, PadAndHeadsetEveryModeWithAndWithoutTheSameModeFlag) {
    for (Family family : {Family::MousePad, Family::Headset}) {
        ExpectRows(family, {
                               {{0}, "EEEEEE", "EHHHHH", P, T::RightToLeft},
                               {{1}, "DDDEED", "EHHHHH", P, T::RightToLeft},
                               {{2, 4}, "EEEEED", "EHHHHH", P, T::RightToLeft},
                               {{3}, "DEEEDD", "EHHHHH", P, T::RightToLeft},
                               {{5, 6, 7, 8, 9, 29, -1}, "DDDDDD", "DHHHHH", P, T::RightToLeft},
                           });
        // With the flag, the modes other devices can follow offer the button.
        ExpectRows(family,
                   {
                       {{0}, "EEEEEE", "EHHHHH", P, T::RightToLeft},
                       {{1}, "DDDEED", "EHHHHE", P, T::RightToLeft},
                       {{2, 4}, "EEEEED", "EHHHHE", P, T::RightToLeft},
                       {{3}, "DEEEDD", "EHHHHE", P, T::RightToLeft},
                       {{8}, "DDDDDD", "DHHHHE", P, T::RightToLeft},
                       {{5, 6, 7, 9, -1}, "DDDDDD", "DHHHHH", P, T::RightToLeft},
                   },
                   {.sameModeFlag = true});
    }
}

TEST(LightingControls, KeyboardAndMouseNeverOfferTheSameModeButton) {
    for (Family family : {Family::Keyboard, Family::Mouse}) {
        for (int mode = 0; mode <= 46; ++mode) {
            EXPECT_EQ(LightingControlsFor(family, mode, {.sameModeFlag = true}).sameMode, ControlState::Hidden)
                << static_cast<int>(family) << " mode " << mode;
        }
    }
}

TEST(LightingControls, CustomButtonsOnlyForTheUsersOwnEntries) {
    struct Case {
        int entry;
        ControlState buttons;
    };
    for (const Case& c : {Case{0, ControlState::Hidden}, Case{7, ControlState::Hidden},
                          Case{8, ControlState::Enabled}, Case{12, ControlState::Enabled}}) {
        const LightingControls controls = LightingControlsFor(Family::Keyboard, 21, {.customEntry = c.entry});
        EXPECT_EQ(controls.customButtons, c.buttons) << "entry " << c.entry;
        EXPECT_EQ(controls.customArea, ControlState::Enabled) << "entry " << c.entry;
    }
    // Outside the custom mode the whole custom area is hidden, whatever the entry.
    EXPECT_EQ(LightingControlsFor(Family::Keyboard, 1, {.customEntry = 9}).customArea, ControlState::Hidden);
}

TEST(LightingControls, LeavingTheAudioModeRestoresThePlainTabAndTheSpeedSlider) {
    const LightingControls audio = LightingControlsFor(Family::Keyboard, 29);
    EXPECT_EQ(audio.speed, ControlState::Hidden);
    EXPECT_EQ(audio.colourTab, ColourTab::Audio);
    EXPECT_EQ(audio.audioModeList, ControlState::Enabled);

    const LightingControls plain = LightingControlsFor(Family::Keyboard, 1);
    EXPECT_EQ(plain.speed, ControlState::Enabled);
    EXPECT_EQ(plain.colourTab, ColourTab::Plain);
    EXPECT_EQ(plain.audioModeList, ControlState::Hidden);
}

}  // namespace
}  // namespace pinecrest::features::lighting
