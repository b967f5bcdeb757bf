/*
 * Checks how LoadNameLists fills a LightingNameLists for one device family from three files, and
 * how a lighting mode's position on the page maps to the byte the device uses. The fixture writes
 * the preset, macro and light configuration files into its scratch folder, and Sources points a
 * NameListSources at them. Within each preset and light configuration list, the keyboard reads the
 * first inner array and the mouse the second. The tests fix which failures keep the lists of the
 * last good load and which ones empty a list.
 */
#include "core/profiles/lighting_presets.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/profiles/json_file.h"
#include "core/profiles/presets/scratch_folder.h"

namespace pinecrest::profiles {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ScratchFolder;

// Two families: the keyboard with a hidden mode between two shown ones (and an
// entry that lacks every member), the mouse with a duplicated value.
constexpr const char* kPresets = R"({
  // comments are allowed in installed files
  "DefaultLightName" : [
    [ { "LightName" : "wave", "visible" : true, "value" : 7 },
      { "LightName" : "secret", "visible" : false, "value" : 9 },
      { "LightName" : "static", "visible" : 1, "value" : 3 },
      { } ],
    [ { "LightName" : "flow", "visible" : true, "value" : 4 },
      { "LightName" : "again", "visible" : true, "value" : 4 } ]
  ],
  "AreaLightName" : [ [ { "LightName" : "keys" } ], [ { "LightName" : "logo" }, { "LightName" : "wheel" } ] ]
})";

// The second name carries a non-ASCII character, which the keyboard test expects back unchanged.
constexpr const char* kMacros = R"({ "MacroInfo" : [ { "MacroName" : "Dash" }, { "MacroName" : "Ωmega" } ] })";
// Only LightName is read from each entry, so the keyboard gets "mine" as its user effect and the
// mouse gets "pulse".
constexpr const char* kLightConfig =
    R"({ "LightInfo" : [ [ { "LightName" : "mine", "Guid" : "g1" } ], [ { "LightName" : "pulse" } ] ] })";

// Each test gets its own scratch folder, so files written or removed in one test never reach
// another; lists_ is reused across loads within a test.
class LightingPresetsTest : public ::testing::Test {
protected:
    // The paths are set whether or not the files exist, so a test can remove one file and reload
    // to see how its absence is handled.
    NameListSources Sources(int32_t family) const {
        NameListSources sources;
        sources.family = family;
        sources.macroListFile = folder_.path() / "macro.config";
        sources.presetFile = folder_.path() / "default_light.json";
        sources.lightConfigFile = folder_.path() / "telmo_light.config";
        return sources;
    }
    // Calling this again restores the good files at the start of each pass of the broken-file
    // loop.
    void WriteAll() const {
        folder_.Write("default_light.json", kPresets);
        folder_.Write("macro.config", kMacros);
        folder_.Write("telmo_light.config", kLightConfig);
    }

    ScratchFolder folder_;
    CJsonFile files_;
    LightingNameLists lists_;
};

TEST_F(LightingPresetsTest, LoadsTheFamilysEntriesWithHiddenModesKeepingTheirPlace) {
    WriteAll();
    LoadNameLists(lists_, Sources(kPresetFamilyKeyboard), files_);

    // The empty entry still takes a slot, with an empty name, hidden and value 0, so the three
    // mode lists keep the same length and line up by position.
    EXPECT_THAT(lists_.modeNames, ElementsAre("wave", "secret", "static", ""));
    // A visible of 1 counts as shown, the same as true.
    EXPECT_THAT(lists_.modeVisible, ElementsAre(1, 0, 1, 0));
    EXPECT_THAT(lists_.modeValues, ElementsAre(7, 9, 3, 0));
    EXPECT_THAT(lists_.areaNames, ElementsAre("keys"));
    EXPECT_THAT(lists_.macroNames, ElementsAre("Dash", "Ωmega"));
    EXPECT_THAT(lists_.userEffectNames, ElementsAre("mine"));

    // A profile that stores page mode 2 selects "static", whatever is hidden before it.
    EXPECT_EQ(DeviceModeOfPage(lists_.modeValues, 2), 3);
    // Position 2 holds device value 3, so both mappings agree and the hidden mode at position 1
    // shifts nothing.
    EXPECT_EQ(PageModeOfDevice(lists_.modeValues, 3), 2);
}

TEST_F(LightingPresetsTest, ABrokenOrIncompleteFileKeepsTheListsOfTheLastGoodLoad) {
    struct Case {
        const char* what;
        const char* presets;  // nullptr: the file is removed
    };
    const Case cases[] = {
        {"file removed", nullptr},
        {"not JSON", "{ \"DefaultLightName\" : [ [ "},
        {"top level is an array", "[ 1, 2, 3 ]"},
        {"no entry for the family", R"({ "DefaultLightName" : [], "AreaLightName" : [] })"},
        {"entries of the wrong kind", R"({ "DefaultLightName" : [ 5 ], "AreaLightName" : { "0" : [] } })"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll();
        LightingNameLists lists;
        LoadNameLists(lists, Sources(kPresetFamilyKeyboard), files_);
        // Confirms that the good load happened, so the expectations below compare against a filled
        // state rather than an empty one.
        ASSERT_EQ(lists.modeNames.size(), 4u);

        if (c.presets)
            folder_.Write("default_light.json", c.presets);
        else
            std::filesystem::remove(folder_.path() / "default_light.json");
        // The light configuration is removed as well, yet the user effect names still read "mine"
        // afterwards, so a failed preset load keeps them from the earlier load.
        std::filesystem::remove(folder_.path() / "telmo_light.config");
        LoadNameLists(lists, Sources(kPresetFamilyKeyboard), files_);

        EXPECT_THAT(lists.modeNames, ElementsAre("wave", "secret", "static", ""));
        EXPECT_THAT(lists.modeVisible, ElementsAre(1, 0, 1, 0));
        EXPECT_THAT(lists.modeValues, ElementsAre(7, 9, 3, 0));
        EXPECT_THAT(lists.areaNames, ElementsAre("keys"));
        EXPECT_THAT(lists.userEffectNames, ElementsAre("mine"));
        EXPECT_THAT(lists.macroNames, ElementsAre("Dash", "Ωmega"));
    }
}

// Unlike a broken preset file, a missing macro list clears macroNames, while the mode names from
// the same load stay.
TEST_F(LightingPresetsTest, AMissingMacroListEmptiesTheMacroNames) {
    WriteAll();
    LoadNameLists(lists_, Sources(kPresetFamilyKeyboard), files_);
    ASSERT_EQ(lists_.macroNames.size(), 2u);

    std::filesystem::remove(folder_.path() / "macro.config");
    LoadNameLists(lists_, Sources(kPresetFamilyKeyboard), files_);
    EXPECT_THAT(lists_.macroNames, IsEmpty());
    EXPECT_EQ(lists_.modeNames.size(), 4u);
}

// The preset file has entries for two families only, so the headset family gets empty mode, value
// and area lists, and a later mouse load is unaffected.
TEST_F(LightingPresetsTest, AFamilyBeyondTheFileGetsNoModesAndLeavesTheOthersAlone) {
    WriteAll();
    LoadNameLists(lists_, Sources(kPresetFamilyHeadset), files_);
    EXPECT_THAT(lists_.modeNames, IsEmpty());
    EXPECT_THAT(lists_.modeValues, IsEmpty());
    EXPECT_THAT(lists_.areaNames, IsEmpty());

    LightingNameLists mouse;
    LoadNameLists(mouse, Sources(kPresetFamilyMouse), files_);
    EXPECT_THAT(mouse.modeNames, ElementsAre("flow", "again"));
    EXPECT_THAT(mouse.areaNames, ElementsAre("logo", "wheel"));
    EXPECT_THAT(mouse.userEffectNames, ElementsAre("pulse"));
}

TEST_F(LightingPresetsTest, MembersOfTheWrongKindReadAsAbsent) {
    folder_.Write("default_light.json", R"({ "DefaultLightName" : [ [
        { "LightName" : 12, "visible" : "yes", "value" : "3" },
        { "LightName" : "x", "visible" : 2, "value" : 1e12 },
        { "LightName" : "y", "visible" : 0.5, "value" : 6.9 },
        null ] ] })");
    LoadNameLists(lists_, Sources(kPresetFamilyKeyboard), files_);
    // Worked through: LightName 12 becomes "", visible "yes" reads false and value "3" reads 0.
    // Visible 2 and 0.5 both count as shown. 1e12 is out of range and reads 0, while 6.9 is cut to
    // 6. The null entry gives "", false and 0.
    EXPECT_THAT(lists_.modeNames, ElementsAre("", "x", "y", ""));
    EXPECT_THAT(lists_.modeVisible, ElementsAre(0, 1, 1, 0));
    EXPECT_THAT(lists_.modeValues, ElementsAre(0, 0, 6, 0));
}

// A page position gives the device byte stored there only if the position lies inside the list and
// the value fits 0 to 255. So 300 at position 2 and -1 at position 3 give no byte, and neither do
// positions 5 and -1.
TEST(LightingModeMapping, PageToDevice) {
    const std::vector<int32_t> values{5, 0xFF, 300, -1, 0};
    struct Case {
        int32_t page;
        std::optional<uint8_t> device;
    };
    const Case cases[] = {
        {0, 5}, {1, 0xFF}, {4, 0},
        {2, std::nullopt},  // not a byte: would reach the device as another mode
        {3, std::nullopt},  {5, std::nullopt}, {-1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceModeOfPage(values, c.page), c.device) << "page mode " << c.page;
}

// The value 10 is stored at positions 0 and 2, and the first position wins. A byte that no
// position holds, such as 0x42, comes back unchanged, and so does any byte looked up in an empty
// list.
TEST(LightingModeMapping, DeviceToPageTakesTheFirstMatchAndKeepsUnknownBytes) {
    const std::vector<int32_t> values{10, 11, 10, 12};
    EXPECT_EQ(PageModeOfDevice(values, 10), 0);
    EXPECT_EQ(PageModeOfDevice(values, 12), 3);
    EXPECT_EQ(PageModeOfDevice(values, 0x42), 0x42);
    EXPECT_EQ(PageModeOfDevice({}, 7), 7);
}

// With twelve mode names, modes 0 to 11 name themselves and modes 12 and 13 name the user effects
// in order; 14 and -1 give an empty name.
TEST(LightingModeMapping, MouseNamesItsModeOrItsUserEffect) {
    LightingNameLists lists;
    for (int i = 0; i < 12; ++i) lists.modeNames.push_back("mode" + std::to_string(i));
    lists.userEffectNames = {"mine", "yours"};
    const std::pair<int32_t, std::string> cases[] = {
        {0, "mode0"}, {11, "mode11"}, {12, "mine"}, {13, "yours"}, {14, ""}, {-1, ""},
    };
    for (const auto& [mode, name] : cases) EXPECT_EQ(MouseModeName(lists, mode), name) << "mode " << mode;

    lists.modeNames.resize(3);  // a short preset file: no name rather than another list's
    EXPECT_EQ(MouseModeName(lists, 5), "");
}

// The preset file comes from DefaultData under the install folder, while the macro list and light
// configuration come from the family's data folder. The macro list is macro.config for keyboard
// and mouse and telmo_macro.config for mouse pad and headset.
TEST(LightingPresetPaths, EachFamilyReadsItsOwnFiles) {
    const auto keyboard = NameListSourcesFor(kPresetFamilyKeyboard, "/opt/app", "/home/u/data/keyboard");
    EXPECT_EQ(keyboard.macroListFile, std::filesystem::path("/home/u/data/keyboard/macro.config"));
    EXPECT_EQ(keyboard.presetFile, std::filesystem::path("/opt/app/DefaultData/default_light.json"));
    EXPECT_EQ(keyboard.lightConfigFile, std::filesystem::path("/home/u/data/keyboard/telmo_light.config"));
    EXPECT_EQ(MacroListFileName(kPresetFamilyMouse), "macro.config");
    EXPECT_EQ(MacroListFileName(kPresetFamilyMousePad), "telmo_macro.config");
    EXPECT_EQ(MacroListFileName(kPresetFamilyHeadset), "telmo_macro.config");
}

}  // namespace
}  // namespace pinecrest::profiles
