// A first profile of each family is made from its installed template by the
// profile classes. Every view the family reads must find its section there: a
// section the template lacks would be added as null and saved into every new
// profile, and the device would fall back on all-zero settings.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/keycodes/keyboard_layout_key_table.h"
#include "core/profiles/basic_profile_data.h"
#include "core/profiles/headset_profile_data.h"
#include "core/profiles/json_file.h"
#include "core/profiles/keyboard_profile_data.h"
#include "core/profiles/mouse_profile_data.h"
#include "core/profiles/presets/default_data_builder.h"
#include "core/profiles/presets/scratch_folder.h"

namespace pinecrest::profiles {
namespace {

using testing::ScratchFolder;

const std::filesystem::path kInstalled = "DefaultData";

Json::Value TemplateDevice(const char* name) {
    const Json::Value file = CJsonFile().ReadJson(kInstalled / name);
    return file.isObject() && file["Device"].isArray() ? file["Device"][0] : Json::Value();
}

// Loads a new profile from the template, runs every view of the family, saves,
// and expects the saved device element to be the template's unchanged.
template <typename Profile>
void ExpectViewsAddNothing(const char* templateName, const std::function<void(Profile&)>& readAllViews) {
    SCOPED_TRACE(templateName);
    ScratchFolder folder;
    Profile profile;
    profile.SetTemplatePath(kInstalled / templateName);
    const auto path = folder.path() / "2025_01_17_07_11_35_042.Json";
    profile.SetProfilePath(path);
    const Json::Value loaded = profile.LoadProfile(path);
    const Json::Value expected = TemplateDevice(templateName);
    ASSERT_TRUE(expected.isObject());
    ASSERT_EQ(loaded, expected);

    profile.GetLightInfo();
    profile.GetAudioLightInfo();
    profile.GetLightList();
    readAllViews(profile);
    EXPECT_EQ(profile.ProfileDocument(), expected);

    ASSERT_TRUE(profile.SaveProfile());
    const Json::Value saved = CJsonFile().ReadJson(path);
    EXPECT_EQ(saved["Device"][0], expected);
}

TEST(InstalledTemplates, EveryViewOfTheFamilyFindsItsSection) {
    ExpectViewsAddNothing<CKeyboardProfiledata>("keyboard.Json", [](CKeyboardProfiledata& p) {
        p.GetKeyList();
        p.GetSystemStages();
        p.GetCustomGroupIndex();
    });
    ExpectViewsAddNothing<CMouseProfiledata>("mouse.Json", [](CMouseProfiledata& p) {
        p.GetKeyList();
        p.GetDpiStages();
        p.GetMouseSystemStages();
        p.GetCorrectInfo();
    });
    ExpectViewsAddNothing<CBasicProfiledata>("MousePad.Json", [](CBasicProfiledata&) {});
    ExpectViewsAddNothing<CHs6533Profiledata>("HD.Json", [](CHs6533Profiledata& p) {
        p.GetHeadsetSettings();
        for (int32_t preset = 0; preset <= 12; ++preset) p.GetEqBands(preset);
        p.GetCustomEqNames();
    });
}

TEST(InstalledTemplates, KeyboardProfileKeysAreTheFactoryCodesOfEveryPosition) {
    CKeyboardProfiledata profile;
    ScratchFolder folder;
    profile.SetTemplatePath(kInstalled / "keyboard.Json");
    profile.LoadProfile(folder.path() / "p.Json");
    const auto keys = profile.GetKeyList();
    const auto& layout = keycodes::KeyboardLayoutKeyTable();
    ASSERT_EQ(keys.size(), keycodes::kKeyboardPositions);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        const keycodes::KeyAssignment factory{layout[i].type, layout[i].code1, layout[i].code2};
        EXPECT_EQ(keys[i].index, i);
        EXPECT_EQ(keys[i].assignment, factory);
        EXPECT_EQ(keys[i].defaultAssignment, factory);
    }
    // A user's custom group that was never painted reads back dark.
    for (const PerKeyColor& c : profile.GetPerKeyColors(8, 126)) EXPECT_EQ(c, PerKeyColor{});
}

TEST(InstalledTemplates, MouseProfileHasFiveStagesAndNoCorrectionSelected) {
    CMouseProfiledata profile;
    ScratchFolder folder;
    profile.SetTemplatePath(kInstalled / "mouse.Json");
    profile.LoadProfile(folder.path() / "p.Json");

    const auto keys = profile.GetKeyList();
    ASSERT_EQ(keys.size(), 11u);
    EXPECT_EQ(keys[9].defaultAssignment, (keycodes::KeyAssignment{0x16, 144, 1}));
    for (const auto& key : keys) EXPECT_EQ(key.assignment, key.defaultAssignment);

    const auto stages = profile.GetDpiStages();
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_GE(profile.GetActiveDpiStage(), 0);
    EXPECT_LT(profile.GetActiveDpiStage(), 5);
    for (const DpiStage& s : stages) {
        EXPECT_EQ(s.StageActive, 1) << "every stage enabled";
        EXPECT_EQ(s.StageDPIX, s.StageDPIY);
    }
    // The settings block carries the first selected correction entry; none
    // selected sends zeros, i.e. no correction.
    for (const auto& entry : profile.GetCorrectInfo()) {
        EXPECT_EQ(entry.CorrectSelect, 0) << entry.CorrectName;
        EXPECT_FALSE(entry.CorrectName.empty());
    }
}

TEST(InstalledTemplates, HeadsetProfileReadsEachBuiltInEqualiserPreset) {
    CHs6533Profiledata profile;
    ScratchFolder folder;
    profile.SetTemplatePath(kInstalled / "HD.Json");
    profile.LoadProfile(folder.path() / "p.Json");
    for (int32_t preset = 1; preset <= 12; ++preset) {
        const auto& gains = defaults::BuiltInEqPresets()[static_cast<size_t>(preset - 1)];
        EXPECT_EQ(profile.GetEqBands(preset), std::vector<int32_t>(gains.begin(), gains.end())) << "preset " << preset;
    }
    const HeadsetSettings settings = profile.GetHeadsetSettings();
    // The equaliser the headset starts with is the one its bands describe.
    const auto& flat = defaults::BuiltInEqPresets()[static_cast<size_t>(settings.EqType - 1)];
    EXPECT_EQ(profile.GetEqBands(settings.EqType), std::vector<int32_t>(flat.begin(), flat.end()));
    EXPECT_EQ(settings.CustomEqSelectIndex, -1);
    EXPECT_TRUE(profile.GetCustomEqNames().empty());
}

}  // namespace
}  // namespace pinecrest::profiles
