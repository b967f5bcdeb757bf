// The files installed in DefaultData (copied beside the test executables), read
// through the same readers the program uses.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/keycodes/keyboard_layout_key_table.h"
#include "core/profiles/json_file.h"
#include "core/profiles/lighting_presets.h"
#include "core/profiles/presets/default_data_builder.h"

namespace pinecrest::profiles {
namespace {

// A relative path, so it resolves against the working directory the tests run in.
const std::filesystem::path kInstalled = "DefaultData";

// Packs an assignment into the single integer a stored key entry holds: type times 65536, plus
// code1 times 256, plus code2. For example, type 0x20 with codes 0 and 41 gives 32 × 65536 + 41 =
// 2097193.
int32_t Packed(uint8_t type, uint8_t code1, uint8_t code2) { return type * 65536 + code1 * 256 + code2; }

// Reads through the program's own reader. A missing or malformed file is a non-fatal failure here,
// and the value is still returned, so the calling test goes on and reports what it finds.
Json::Value ReadInstalled(const char* name) {
    const Json::Value document = CJsonFile().ReadJson(kInstalled / name);
    EXPECT_TRUE(document.isObject()) << name << " is missing or unreadable";
    return document;
}

// Gives the first element of the profile's "Device" array. It gives a static null when the profile
// is not an object or that array is missing or empty, so callers can index the result without
// checking first.
const Json::Value& DeviceOf(const Json::Value& profile) {
    // Static so the reference returned for a bad profile stays valid after the call.
    static const Json::Value null;
    const Json::Value& devices = profile.isObject() ? profile["Device"] : null;
    return devices.isArray() && !devices.empty() ? devices[0] : null;
}

// Every member holds an integer within [low, high].
void ExpectIntegerMembers(const Json::Value& section, const std::vector<const char*>& names, int64_t low,
                          int64_t high) {
    // ASSERT inside a void helper only leaves this helper; the calling test keeps running and the
    // failure is still recorded.
    ASSERT_TRUE(section.isObject());
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(section.isMember(name));
        // Requires a whole number and excludes booleans, so a flag stored as true or false fails
        // even where the range would admit 0 or 1.
        ASSERT_TRUE(section[name].isIntegral() && !section[name].isBool());
        EXPECT_GE(section[name].asInt64(), low);
        EXPECT_LE(section[name].asInt64(), high);
    }
}

void ExpectCommonSections(const Json::Value& device) {
    // Every LightInfo member must fit a byte; the next check narrows brightness and speed further.
    ExpectIntegerMembers(device["LightInfo"],
                         {"SelectItem", "Light", "Speed", "MultiColor", "Red", "Green", "Blue", "Fx", "ZZCCLedMode",
                          "CustomGroup", "OldLedmode"},
                         0, 255);
    // Brightness and speed are levels 0-4; the builder's templates use level 4 and speed 2.
    ExpectIntegerMembers(device["LightInfo"], {"Light", "Speed"}, 0, 4);
    ExpectIntegerMembers(device["AudioLightInfo"],
                         {"AudioMode", "BkColorR", "BkColorG", "BkColorB", "FgColorR", "FgColorG", "FgColorB",
                          "7ColorFlags", "ColorTypeFlags"},
                         0, 255);
    // Only the shape is checked; the builder writes this list empty.
    EXPECT_TRUE(device["LightList"].isArray());
}

// Regenerate with PINECREST_WRITE_DEFAULT_DATA=<repository>/DefaultData.
TEST(InstalledDefaultData, FilesAreExactlyWhatTheProgramWouldWrite) {
    std::filesystem::path folder = kInstalled;
    // With the variable set, the files are first rewritten into that folder, and the loop below
    // reads them back from there. A regeneration run therefore also checks what it just wrote.
    if (const char* target = std::getenv("PINECREST_WRITE_DEFAULT_DATA")) {
        folder = target;
        for (const auto& file : defaults::InstalledFiles())
            ASSERT_TRUE(CJsonFile().WriteJson(folder / file.name, file.document)) << file.name;
    }
    for (const auto& file : defaults::InstalledFiles()) {
        SCOPED_TRACE(file.name);
        const std::string bytes = CJsonFile().readjsonFile(folder / file.name);
        ASSERT_FALSE(bytes.empty());
        // Compares raw bytes with the styled rendering of the built document, so a change in
        // either the builder or the writer's formatting shows up as a stale file.
        EXPECT_TRUE(bytes == CJsonFile::RenderStyled(file.document))
            << "stale file: regenerate with PINECREST_WRITE_DEFAULT_DATA";
        // Every line feed must follow a carriage return: the installed files use CRLF line ends
        // throughout.
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at byte " << i;
            }
        }
        // The file must not start with a UTF-8 byte order mark.
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    }
}

// One device family: a name for failure traces, the family id given to the preset loader, the
// exact mode count, and the modes that must be visible.
struct FamilyExpectation {
    const char* what;
    int32_t family;
    size_t modes;
    std::vector<int32_t> mustBeOffered;  // modes the devices and the lighting page give meaning to
};

// Inclusive at both ends: Range(1, 9) yields the nine values 1 to 9, and first greater than last
// yields an empty list.
std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> out;
    for (int32_t m = first; m <= last; ++m) out.push_back(m);
    return out;
}

// The keyboard list holds 9 + 12 + 5 + 6 = 32 modes. It leaves out 0, 10-12, 25 and 31-39, which
// the builder installs hidden.
std::vector<FamilyExpectation> Families() {
    // The keyboard's lighting thread has an effect for these modes; all of them
    // must reach the keyboard as a byte of their own and be offered.
    std::vector<int32_t> keyboard = Range(1, 9);
    for (int32_t m : Range(13, 24)) keyboard.push_back(m);
    for (int32_t m : Range(26, 30)) keyboard.push_back(m);
    for (int32_t m : Range(40, 45)) keyboard.push_back(m);
    return {
        {"keyboard", kPresetFamilyKeyboard, 46, keyboard},
        {"mouse", kPresetFamilyMouse, 12, Range(0, 11)},
        {"mouse pad", kPresetFamilyMousePad, 9, Range(0, 8)},
        {"headset", kPresetFamilyHeadset, 9, Range(0, 8)},
    };
}

// Fills the name lists the way the program does, from the preset file whose path PresetFilePath
// builds from the current folder.
LightingNameLists LoadInstalledPresets(int32_t family) {
    NameListSources sources;
    sources.family = family;
    sources.presetFile = PresetFilePath(".");
    LightingNameLists lists;
    LoadNameLists(lists, sources, CJsonFile());
    return lists;
}

TEST(InstalledDefaultData, LightPresetsGiveEveryModeANameAndADeviceByteOfItsOwn) {
    for (const FamilyExpectation& f : Families()) {
        SCOPED_TRACE(f.what);
        const LightingNameLists lists = LoadInstalledPresets(f.family);
        // The three lists are parallel: page mode k indexes each, so all must have the family's
        // mode count.
        ASSERT_EQ(lists.modeNames.size(), f.modes);
        ASSERT_EQ(lists.modeVisible.size(), f.modes);
        ASSERT_EQ(lists.modeValues.size(), f.modes);
        EXPECT_FALSE(lists.areaNames.empty());

        // Collects names so a duplicate within one family is reported at its second occurrence.
        std::set<std::string> names;
        for (int32_t k = 0; k < static_cast<int32_t>(f.modes); ++k) {
            SCOPED_TRACE("page mode " + std::to_string(k));
            EXPECT_TRUE(names.insert(lists.modeNames[k]).second) << "name " << lists.modeNames[k] << " twice";
            // Maps page mode k to its device byte and back. The round trip must return k, so two
            // modes with the same byte would fail on the later one.
            const auto byte = DeviceModeOfPage(lists.modeValues, k);
            ASSERT_TRUE(byte.has_value());
            // 0xFE on the keyboard means "host-driven": reading it back must not pick a mode.
            EXPECT_NE(*byte, 0xFE);
            EXPECT_EQ(PageModeOfDevice(lists.modeValues, *byte), k) << "device byte shared with an earlier mode";
        }
        // Indexing is in range because every listed mode is below the count asserted above.
        for (int32_t m : f.mustBeOffered) EXPECT_EQ(lists.modeVisible[m], 1) << "mode " << m << " hidden";
    }
}

TEST(InstalledDefaultData, SameEffectForAllDevicesFindsItsModeOnEveryFamily) {
    // Common effects 0-4 (breathing, static, blink, spectrum, off) per family.
    const std::pair<int32_t, std::vector<int32_t>> table[] = {
        {kPresetFamilyKeyboard, {6, 5, 23, 40, 22}},
        {kPresetFamilyMouse, {2, 3, 4, 1, 10}},
        {kPresetFamilyMousePad, {2, 3, 4, 1, 8}},
        {kPresetFamilyHeadset, {2, 3, 4, 1, 8}},
    };
    // Each row lists, per common effect 0-4, the page mode that effect selects on that family.
    for (const auto& [family, modes] : table) {
        const LightingNameLists lists = LoadInstalledPresets(family);
        for (size_t effect = 0; effect < modes.size(); ++effect) {
            SCOPED_TRACE("family " + std::to_string(family) + " common effect " + std::to_string(effect));
            // Checked first so a bad table entry fails cleanly instead of indexing past the list.
            ASSERT_LT(static_cast<size_t>(modes[effect]), lists.modeVisible.size());
            EXPECT_EQ(lists.modeVisible[modes[effect]], 1);
            // Each common effect lands on a mode of the same kind on every family.
            static const char* const kKinds[] = {"breathing", "static", "blink", "spectrum", "off"};
            // Kinds are matched by name suffix. Keyboard mode 40, "light_mode_spectrum", ends with
            // "spectrum", while "light_mode_breathing_cycle" would not pass for "breathing".
            EXPECT_THAT(lists.modeNames[modes[effect]], ::testing::EndsWith(kKinds[effect]));
        }
    }
}

TEST(InstalledDefaultData, TemplatesStartInAModeTheLightingPageOffers) {
    const std::pair<const char*, int32_t> templates[] = {
        {"keyboard.Json", kPresetFamilyKeyboard},
        {"mouse.Json", kPresetFamilyMouse},
        {"MousePad.Json", kPresetFamilyMousePad},
        {"HD.Json", kPresetFamilyHeadset},
    };
    for (const auto& [name, family] : templates) {
        SCOPED_TRACE(name);
        // Reads the template from the installed file, not from the builder, so these checks see
        // what is actually shipped.
        const Json::Value device = DeviceOf(ReadInstalled(name));
        ExpectCommonSections(device);
        const LightingNameLists lists = LoadInstalledPresets(family);
        // The stored starting mode is a page-mode index: 41 for the keyboard and 0 for the other
        // three in the builder.
        const int32_t mode = device["LightInfo"]["SelectItem"].asInt();
        ASSERT_LT(static_cast<size_t>(mode), lists.modeVisible.size());
        EXPECT_EQ(lists.modeVisible[mode], 1);
    }
}

TEST(InstalledDefaultData, KeyboardTemplateKeysAreTheLayoutKeyTable) {
    const Json::Value device = DeviceOf(ReadInstalled("keyboard.Json"));
    const auto& layout = keycodes::KeyboardLayoutKeyTable();
    const Json::Value& keys = device["KeyList"];
    ASSERT_TRUE(keys.isArray());
    // The key count must equal the keyboard's position count, so entry i lines up with layout row
    // i.
    ASSERT_EQ(keys.size(), keycodes::kKeyboardPositions);
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        const int32_t factory = Packed(layout[i].type, layout[i].code1, layout[i].code2);
        EXPECT_EQ(keys[i]["Assignment"].asInt(), factory);
        EXPECT_EQ(keys[i]["DefaultAssignment"].asInt(), factory);
    }
    // Spot checks straight from the keyboard's documented rows.
    EXPECT_EQ(keys[0]["DefaultAssignment"].asInt(), Packed(0x20, 0, 41));
    EXPECT_EQ(keys[17]["DefaultAssignment"].asInt(), Packed(0x30, 146, 1));
    EXPECT_EQ(keys[124]["DefaultAssignment"].asInt(), Packed(0xD0, 162, 5));

    // Every member must fit 16 bits; the next line narrows the delay and polling-rate choices to
    // 0-3.
    ExpectIntegerMembers(device["SystemStages"], {"Repeat", "RepeatDelay", "Key6Flag", "PollingRate", "WFlag", "WinFlag"},
                         0, 65535);
    ExpectIntegerMembers(device["SystemStages"], {"RepeatDelay", "PollingRate"}, 0, 3);
    ExpectIntegerMembers(device["CustomLightMode"], {"CustomLightModeGroupIndex"}, 0, 255);
    EXPECT_TRUE(device["CustomLightMode"]["LightColorInfo"].isArray());
}

TEST(InstalledDefaultData, MouseTemplateHasElevenKeysAndFiveDpiStages) {
    const Json::Value device = DeviceOf(ReadInstalled("mouse.Json"));
    const Json::Value& keys = device["KeyList"];
    ASSERT_TRUE(keys.isArray());
    // Eleven is the mouse's number of on-screen key positions.
    ASSERT_EQ(keys.size(), 11u);
    const auto& layout = defaults::MouseLayoutKeyTable();
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        const int32_t factory = Packed(layout[i].type, layout[i].code1, layout[i].code2);
        EXPECT_EQ(keys[i]["Assignment"].asInt(), factory) << "position " << i;
        EXPECT_EQ(keys[i]["DefaultAssignment"].asInt(), factory) << "position " << i;
    }
    EXPECT_EQ(keys[0]["DefaultAssignment"].asInt(), Packed(0x10, 1, 0));
    EXPECT_EQ(keys[10]["DefaultAssignment"].asInt(), Packed(0x14, 120, 2));

    const Json::Value& dpi = device["DPIStages"];
    const Json::Value& stages = dpi["StageDPIs"];
    ASSERT_TRUE(stages.isArray());
    ASSERT_EQ(stages.size(), 5u);
    // Here StageActive is the section's active-stage index: 0-4 for five stages, with the builder
    // writing 2.
    ExpectIntegerMembers(dpi, {"StageActive"}, 0, 4);
    // Starts below any valid position so the first stage passes. The builder's positions 3, 7, 15,
    // 31 and 56 then rise strictly.
    int32_t previous = -1;
    for (const Json::Value& stage : stages) {
        ExpectIntegerMembers(stage, {"StageActive", "StageXY", "StageColorR", "StageColorG", "StageColorB"}, 0, 255);
        ExpectIntegerMembers(stage, {"StageDPIX", "StageDPIY"}, 0, 65535);
        EXPECT_GT(stage["StageDPIX"].asInt(), previous) << "stages rise";
        previous = stage["StageDPIX"].asInt();
    }
    ExpectIntegerMembers(device["SystemStages"],
                         {"DoubleClickTime", "MouseSpeed", "PointerPrecision", "ScorllPage", "WheelScorlllinse"}, 0,
                         65535);
    ExpectIntegerMembers(device["ReportStages"], {"StageActive"}, 0, 4);
    ASSERT_TRUE(device["CorrectInfo"].isArray());
    for (const Json::Value& entry : device["CorrectInfo"]) {
        ExpectIntegerMembers(entry, {"CorrectPixThresh", "CorrectMinSq", "CorrectSelect"}, 0, 255);
        EXPECT_TRUE(entry["CorrectName"].isString());
    }
}

TEST(InstalledDefaultData, HeadsetTemplateHoldsTheTwelveBuiltInEqualiserPresets) {
    const Json::Value device = DeviceOf(ReadInstalled("HD.Json"));
    const Json::Value& eq = device["EQHzValueInfo"];
    ASSERT_TRUE(eq.isArray());
    // Index 0 holds a flat placeholder, so 13 entries let presets 1-12 sit at their own numbers.
    ASSERT_GE(eq.size(), 13u);
    for (Json::ArrayIndex preset = 1; preset <= 12; ++preset) {
        SCOPED_TRACE("preset " + std::to_string(preset));
        ASSERT_TRUE(eq[preset].isArray());
        ASSERT_EQ(eq[preset].size(), 10u);
        for (Json::ArrayIndex band = 0; band < 10; ++band)
            EXPECT_EQ(eq[preset][band]["value"].asInt(), defaults::BuiltInEqPresets()[preset - 1][band]);
    }
    // Spot checks of the published gains: preset 2 ends on +13, preset 5 is flat.
    EXPECT_EQ(eq[2][9]["value"].asInt(), 13);
    // Preset 10's first band is a negative gain, which checks that signed values survive the round
    // trip.
    EXPECT_EQ(eq[10][0]["value"].asInt(), -3);
    for (Json::ArrayIndex band = 0; band < 10; ++band) EXPECT_EQ(eq[5][band]["value"].asInt(), 0);

    const Json::Value& settings = device["SystemSetStages"];
    // The shared range admits -1, the "no user preset" index the builder stores, as well as the 80
    // and 50 microphone levels.
    ExpectIntegerMembers(settings,
                         {"MagicEnable", "MagicType", "EqType", "CustomEqSeletIndex", "MicInSelect", "MicInValue",
                          "MicMoniterSelect", "MicMoniterValue"},
                         -1, 100);
    ExpectIntegerMembers(settings, {"EqType"}, 0, 12);  // no user preset exists yet
    // The builder stores 1 here.
    ExpectIntegerMembers(settings, {"MagicType"}, 1, 4);
    EXPECT_TRUE(device["CustomEQNameInfo"].isArray());
    EXPECT_TRUE(device["CustomEQHzValueInfo"].isArray());
}

TEST(InstalledDefaultData, LanguageListHasUniqueIdsAndTheDefaultFirst) {
    const Json::Value document = ReadInstalled("Language.config");
    const Json::Value& languages = document["Language"];
    ASSERT_TRUE(languages.isArray());
    ASSERT_FALSE(languages.empty());
    // With no stored choice the program looks for 520, and falls back to index 0:
    // both roads lead to the same language.
    EXPECT_EQ(languages[0]["Language_ID"].asInt(), defaults::kDefaultLanguageId);
    std::set<int32_t> ids;
    for (const Json::Value& language : languages) {
        // Each language id must appear once; a repeat fails at its second entry.
        EXPECT_TRUE(ids.insert(language["Language_ID"].asInt()).second);
        for (const char* key : {"Language_name", "Language_file", "Language_text"}) {
            ASSERT_TRUE(language[key].isString()) << key;
            EXPECT_FALSE(language[key].asString().empty()) << key;
        }
    }
}

TEST(InstalledDefaultData, AudioStylesHoldFourNamedStylesInTheWindowsColourRange) {
    const Json::Value document = ReadInstalled("AudioFile.json");
    const Json::Value& info = document["Device"]["AudioLightInfo"];
    // Selects one of the four styles, numbered 0-3.
    ExpectIntegerMembers(info, {"nAudioStyle"}, 0, 3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("style " + std::to_string(i));
        const std::string n = std::to_string(i);
        // Colour components use the window's 0-9 scale, not 0-255.
        ExpectIntegerMembers(info, {("nStyleR" + n).c_str(), ("nStyleG" + n).c_str(), ("nStyleB" + n).c_str()}, 0, 9);
        // Names are numbered from 1 while colours are numbered from 0, so style i reads
        // nStyleName(i+1).
        const Json::Value& name = info["nStyleName" + std::to_string(i + 1)];
        ASSERT_TRUE(name.isString());
        EXPECT_FALSE(name.asString().empty());
    }
    // 17 members are nAudioStyle plus four per style (name, R, G, B), so any stray member fails
    // here.
    EXPECT_EQ(info.size(), 17u);
}

}  // namespace
}  // namespace pinecrest::profiles
