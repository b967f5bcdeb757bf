// The settings pages' decisions without widgets or devices: what one control's
// change stores, whether it is sent, and what the page shows.
#include <gtest/gtest.h>

#include "core/features/settings/dpi_stages.h"
#include "core/features/settings/system_settings.h"

namespace pinecrest::features::settings {
namespace {

using profiles::DpiStage;
using profiles::KeyboardSystemStages;
using profiles::MouseSystemStages;

TEST(SettingsModel, OptionIndexAndRepeatDelay) {
    struct Case {
        int n, count, index;
    };
    // An index within [0, count) is kept; anything else, including every index when count is 0,
    // becomes 0.
    for (const Case& c : {Case{3, 4, 3}, Case{4, 4, 0}, Case{-1, 5, 0}, Case{0, 1, 0}, Case{2, 0, 0}}) {
        EXPECT_EQ(ClampOptionIndex(c.n, c.count), c.index) << c.n << " of " << c.count;
    }
    struct Delay {
        int n, ms;
    };
    // Going by these cases and the view test, options 0, 2 and 3 give 250, 750 and 1000 ms, and an
    // index outside the options falls back to 250.
    for (const Delay& d : {Delay{0, 250}, Delay{3, 1000}, Delay{4, 250}, Delay{-2, 250}}) {
        EXPECT_EQ(RepeatDelayMs(d.n), d.ms) << d.n;
    }
}

TEST(SettingsModel, KeyboardSettingStoresAndSaysWhetherToWrite) {
    struct Case {
        KeyboardSetting setting;
        int value;
        // A pointer to member lets each row name the one field that is expected to change, so the
        // loop can build the expected record from the starting one.
        uint16_t KeyboardSystemStages::*field;
        uint16_t stored;
        bool write;
    };
    const Case cases[] = {
        {KeyboardSetting::PollingRate, 3, &KeyboardSystemStages::PollingRate, 3, true},
        {KeyboardSetting::PollingRate, 4, &KeyboardSystemStages::PollingRate, 0, true},  // no such option
        {KeyboardSetting::RepeatDelay, 2, &KeyboardSystemStages::RepeatDelay, 2, false},
        {KeyboardSetting::RepeatDelay, 9, &KeyboardSystemStages::RepeatDelay, 0, false},
        {KeyboardSetting::WinLock, 5, &KeyboardSystemStages::WinFlag, 1, true},
        {KeyboardSetting::WFlag, 1, &KeyboardSystemStages::WFlag, 1, true},
        {KeyboardSetting::SixKey, 0, &KeyboardSystemStages::Key6Flag, 0, true},
        {KeyboardSetting::RepeatRate, 70000, &KeyboardSystemStages::Repeat, 0xFFFF, false},
        {KeyboardSetting::RepeatRate, -3, &KeyboardSystemStages::Repeat, 0, false},
    };
    // Each case starts from the same record and expects only its named field to differ afterwards;
    // the return value says whether the change has to be written to the device.
    for (const Case& c : cases) {
        KeyboardSystemStages stages{7, 1, 1, 1, 1, 1};
        KeyboardSystemStages expected = stages;
        expected.*c.field = c.stored;
        EXPECT_EQ(ApplyKeyboardSetting(stages, c.setting, c.value), c.write) << static_cast<int>(c.setting);
        EXPECT_EQ(stages, expected) << static_cast<int>(c.setting) << " = " << c.value;
    }
}

TEST(SettingsModel, MouseSettingOnlyWritesTheReportRateAndScrollingKeepsLinesAndPageTogether) {
    struct Case {
        MouseSetting setting;
        int value, scrollLines;
        MouseSystemStages expected;
        bool write;
    };
    // DoubleClickTime, MouseSpeed, PointerPrecision, ScrollPage, WheelScrollLines, ReportStage
    const MouseSystemStages start{400, 10, 0, 1, 3, 2};
    // Only ReportRate returns true. Report option 5 is out of range and falls back to 0, while 4
    // is kept.
    const Case cases[] = {
        {MouseSetting::ReportRate, 4, 0, {400, 10, 0, 1, 3, 4}, true},
        {MouseSetting::ReportRate, 5, 0, {400, 10, 0, 1, 3, 0}, true},
        {MouseSetting::PointerSpeed, 15, 0, {400, 15, 0, 1, 3, 2}, false},
        {MouseSetting::DoubleClick, 900, 0, {900, 10, 0, 1, 3, 2}, false},
        // A moved scroll slider means lines per notch, so no longer a page.
        {MouseSetting::ScrollLines, 0, 8, {400, 10, 0, 0, 8, 2}, false},
        {MouseSetting::ScrollPage, 0, 5, {400, 10, 0, 0, 5, 2}, false},
        {MouseSetting::ScrollPage, 1, 6, {400, 10, 0, 1, 6, 2}, false},
        {MouseSetting::Precision, 2, 0, {400, 10, 1, 1, 3, 2}, false},
    };
    for (const Case& c : cases) {
        MouseSystemStages stages = start;
        EXPECT_EQ(ApplyMouseSetting(stages, c.setting, c.value, c.scrollLines), c.write) << static_cast<int>(c.setting);
        EXPECT_EQ(stages, c.expected) << static_cast<int>(c.setting) << " = " << c.value;
    }
}

TEST(SettingsModel, SystemViewsShowStoredRecordsWithinTheirOptions) {
    // Going by the expectations, these six values are the repeat rate, delay option, win lock,
    // polling option, W flag and six-key flag, and polling 9 falls back to option 0.
    const KeyboardSystemView k = KeyboardSystemViewOf({12, 2, 1, 9, 0, 1});
    EXPECT_EQ(k.pollingOption, 0);  // 9 is no option
    EXPECT_EQ(k.repeatDelayOption, 2);
    EXPECT_EQ(k.repeatDelayMs, 750);
    EXPECT_TRUE(k.winLock);
    EXPECT_FALSE(k.wFlag);
    EXPECT_TRUE(k.sixKey);
    EXPECT_EQ(k.repeatRate, 12);

    // The values follow the order given above start. With ScrollPage set, the lines slider is
    // shown as disabled.
    const MouseSystemView paged = MouseSystemViewOf({500, 10, 1, 1, 3, 4});
    EXPECT_EQ(paged.reportOption, 4);
    EXPECT_TRUE(paged.scrollPage);
    EXPECT_FALSE(paged.scrollLinesEnabled);
    EXPECT_TRUE(paged.precision);
    // Report stage 7 is no option, so it shows as 0. With the page flag clear, the lines slider is
    // enabled and shows 3.
    const MouseSystemView lines = MouseSystemViewOf({500, 10, 0, 0, 3, 7});
    EXPECT_EQ(lines.reportOption, 0);
    EXPECT_TRUE(lines.scrollLinesEnabled);
    EXPECT_EQ(lines.scrollLines, 3);
}

TEST(SettingsModel, TelmoDpiTextIsANumberWithinItsRange) {
    struct Case {
        const char* text;
        int value;
    };
    // Unlike ParseSigned, any trailing character, an exponent, empty text or overflow rejects the
    // whole text and gives the lowest value, 200. Surrounding spaces and a plus sign are accepted,
    // and numbers are clamped to 200..6500, so 100 and -5 give 200 and 7000 gives 6500.
    for (const Case& c : {Case{"3000", 3000}, Case{" 3000 ", 3000}, Case{"+300", 300}, Case{"100", 200},
                          Case{"-5", 200}, Case{"7000", 6500}, Case{"6500", 6500}, Case{"", 200}, Case{"abc", 200},
                          Case{"12x", 200}, Case{"99999999999999999999", 200}, Case{"1e3", 200}}) {
        EXPECT_EQ(ClampTelmoDpiText(c.text), c.value) << '"' << c.text << '"';
    }
}

// Both positions get the same value, and the colour is split into three bytes from 0xRRGGBB, so
// 0xFF0000 puts 0xFF in the first colour byte.
DpiStage Stage(uint16_t dpi, uint8_t active = 1, uint32_t rgb = 0) {
    return DpiStage{active, 0, dpi, dpi, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                    static_cast<uint8_t>(rgb)};
}

TEST(SettingsModel, StageEditsGrowTheListOnlyWhereThatIsSafe) {
    enum class Edit { Position, Active, Colour };
    struct Case {
        const char* what;
        Edit edit;
        int n, value;
        bool taken;
        size_t size;  // of the list afterwards (it starts with two stages)
    };
    // Starting from two stages, a position or colour edit at index 3 or 4 grows the list to that
    // index plus one, while indices 5 and 7 are refused. Active edits only apply to stages that
    // already exist.
    const Case cases[] = {
        {"slider within the list", Edit::Position, 1, 30, true, 2},
        {"slider beyond grows the list", Edit::Position, 3, 30, true, 4},
        {"slider of no stage", Edit::Position, 5, 30, false, 2},
        {"negative stage", Edit::Position, -1, 30, false, 2},
        {"slider clamps to a word", Edit::Position, 0, 70000, true, 2},
        {"enable an existing stage", Edit::Active, 1, 0, true, 2},
        {"enable a missing stage", Edit::Active, 3, 1, false, 2},
        {"colour beyond grows", Edit::Colour, 4, 0x123456, true, 5},
        {"colour of no stage", Edit::Colour, 7, 0x123456, false, 2},
    };
    for (const Case& c : cases) {
        std::vector<DpiStage> stages{Stage(10), Stage(20)};
        const std::vector<DpiStage> before = stages;
        bool taken = false;
        switch (c.edit) {
            case Edit::Position:
                taken = SetStagePosition(stages, c.n, c.value);
                break;
            case Edit::Active:
                taken = SetStageActive(stages, c.n, c.value != 0);
                break;
            case Edit::Colour:
                taken = SetStageColour(stages, c.n, static_cast<uint32_t>(c.value));
                break;
        }
        EXPECT_EQ(taken, c.taken) << c.what;
        ASSERT_EQ(stages.size(), c.size) << c.what;
        // A refused edit must leave the list exactly as it was, size and contents.
        if (!c.taken) {
            EXPECT_EQ(stages, before) << c.what;
            continue;
        }
        const DpiStage& s = stages[static_cast<size_t>(c.n)];
        if (c.edit == Edit::Position) {
            // The slider value is clamped to 0xFFFF before it is stored, so 70000 is stored as
            // 0xFFFF.
            EXPECT_EQ(s.StageDPIX, std::min(c.value, 0xFFFF)) << c.what;
        } else if (c.edit == Edit::Active) {
            EXPECT_EQ(s.StageActive, c.value) << c.what;
        } else {
            EXPECT_EQ(StageColour(stages, c.n), static_cast<uint32_t>(c.value)) << c.what;
        }
        // Stages added in front of the edited one stay zero: off and black.
        for (size_t i = 2; i < static_cast<size_t>(c.n); ++i) EXPECT_EQ(stages[i], DpiStage{}) << c.what;
    }
}

TEST(SettingsModel, TickingAStageTakesEverySliderThePageHas) {
    std::vector<DpiStage> stages{Stage(10), Stage(20)};
    const std::vector<std::optional<int>> sliders{5, std::nullopt, 7, 8, 9};
    // With five sliders the list grows to five. Each slider that has a value sets its stage's
    // position, and the nullopt one keeps stage 1 at 20.
    ASSERT_TRUE(SelectStage(stages, 3, sliders));
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[0].StageDPIX, 5);
    EXPECT_EQ(stages[1].StageDPIX, 20);  // no slider: the stored position stays
    EXPECT_EQ(stages[4].StageDPIX, 9);

    std::vector<DpiStage> two{Stage(10), Stage(20)};
    const std::vector<std::optional<int>> one{4};
    ASSERT_TRUE(SelectStage(two, 0, one));
    EXPECT_EQ(two.size(), 2u);  // fewer sliders than stages: the rest is kept
    EXPECT_EQ(two[0].StageDPIX, 4);
    // Index 5 is beyond both the list and the sliders, so the call is refused.
    EXPECT_FALSE(SelectStage(two, 5, one));
}

TEST(SettingsModel, DpiPageShowsTheMousesConversionAndWhichRowsCanBeUsed) {
    devices::MouseDpiFacts facts;
    facts.step = 50;
    facts.positions = 40;
    facts.lowest = 100;
    const std::vector<DpiStage> stages{Stage(10, 1, 0xFF0000), Stage(99, 1), Stage(3, 0)};
    const DpiPageView view = DpiPageViewOf(stages, 7, facts);
    EXPECT_EQ(view.sliderMaximum, 40);
    EXPECT_EQ(view.stages[0].position, 10);
    // The DPI is lowest + position × step, so 100 + 10 × 50 = 600.
    EXPECT_EQ(view.stages[0].dpi, 600);
    EXPECT_EQ(view.stages[0].colour, 0xFF0000u);
    EXPECT_TRUE(view.stages[0].enabled);
    EXPECT_EQ(view.stages[1].position, 40);  // beyond the mouse's range: its end
    // Position 99 is clamped to the 40 positions, giving 100 + 40 × 50 = 2100.
    EXPECT_EQ(view.stages[1].dpi, 2100);
    EXPECT_FALSE(view.stages[2].enabled);  // switched off
    EXPECT_FALSE(view.stages[3].enabled);  // not in the list
    // A row past the end of the list has position 0, so it shows the lowest DPI, 100.
    EXPECT_EQ(view.stages[3].dpi, 100);
    EXPECT_EQ(view.selected, 0);  // no stage 7

    // Default facts give a slider maximum of 0; position 99 is then shown as stored, and index 2
    // is kept as selected because that stage exists, even though it is switched off.
    const DpiPageView unknown = DpiPageViewOf(stages, 2, devices::MouseDpiFacts{});
    EXPECT_EQ(unknown.sliderMaximum, 0);
    EXPECT_EQ(unknown.stages[1].position, 99);  // the layout's range applies
    EXPECT_EQ(unknown.selected, 2);
}

}  // namespace
}  // namespace pinecrest::features::settings
