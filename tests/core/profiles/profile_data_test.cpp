/*
 * Tests the keyboard, mouse, basic and headset profile classes on JSON profile files whose
 * "Device" array holds, in its first element, the document every getter and setter works on.
 * Select sets a profile path and loads it; a missing or unreadable file is created from the
 * template, and top-level members the file already had are kept. The tests fix how each typed view
 * converts loosely typed JSON, what it adds to the document when its section is absent, and that
 * members no view knows survive a save.
 */
#include <gtest/gtest.h>

#include "core/profiles/basic_profile_data.h"
#include "core/profiles/headset_profile_data.h"
#include "core/profiles/keyboard_profile_data.h"
#include "core/profiles/mouse_profile_data.h"
#include "core/profiles/temp_folder.h"

namespace pinecrest::profiles {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Assignments are packed into one integer, one byte per part: 1193046 is 0x123456 and reads as
// {18, 52, 86}. SystemStages.Extra and VendorSection belong to no view, and they show that saving
// keeps members it does not read.
constexpr const char* kTemplate = R"({
  "Device" : [ {
     "LightInfo" : { "SelectItem" : 2, "Light" : 4, "Red" : 255, "MultiColor" : 1 },
     "KeyList" : [ { "Assignment" : 1193046, "DefaultAssignment" : 2097156 },
                   { "Assignment" : 0, "DefaultAssignment" : 2097157 } ],
     "SystemStages" : { "Repeat" : 3, "PollingRate" : 1000, "Extra" : "kept" },
     "VendorSection" : { "x" : 1 }
  } ]
})";

// What the device does on every profile selection.
Json::Value Select(CBasicProfiledata& target, const fs::path& path) {
    target.SetProfilePath(path);
    return target.LoadProfile(target.GetProfilePath());
}

// Every test starts from a fresh temporary folder holding kTemplate as keyboard.Json, with a
// keyboard profile pointed at it as its template.
class ProfileDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        TempFolder::WriteText(dir / "keyboard.Json", kTemplate);
        profile.SetTemplatePath(dir / "keyboard.Json");
    }
    Json::Value ReadFile(const fs::path& p) const { return CJsonFile().ReadJson(p); }

    TempFolder dir;
    CKeyboardProfiledata profile;
};

TEST_F(ProfileDataTest, LoadingAMissingProfileCreatesItFromTheTemplate) {
    const fs::path path = dir / "2025_01_17_07_11_35_042.Json";
    const Json::Value doc = Select(profile, path);
    EXPECT_EQ(doc["LightInfo"]["Light"].asInt(), 4);
    const Json::Value file = ReadFile(path);
    ASSERT_TRUE(file.isObject());
    // The new file holds the template's device element and gets no profilename or profileUUID of
    // its own.
    EXPECT_EQ(file["Device"][0], doc);
    EXPECT_FALSE(file.isMember("profilename"));
    EXPECT_FALSE(file.isMember("profileUUID"));
}

// A file with top-level members but no "Device" gets the template's device element inserted, and
// its own members stay.
TEST_F(ProfileDataTest, AProfileWithoutTheDeviceElementKeepsItsOtherMembers) {
    const fs::path path = dir / "p.Json";
    TempFolder::WriteText(path, R"({ "profilename" : "Mine", "profileUUID" : "u" })");
    Select(profile, path);
    const Json::Value file = ReadFile(path);
    EXPECT_EQ(file["profilename"].asString(), "Mine");
    EXPECT_EQ(file["Device"][0]["LightInfo"]["Light"].asInt(), 4);
}

TEST_F(ProfileDataTest, AnUnreadableProfileIsKeptAsideBeforeTheTemplateReplacesIt) {
    const fs::path path = dir / "p.Json";
    const std::string damaged = "{ \"profilename\" : \"Mine\", \"Device\" : [ { \"LightInfo\" ";
    TempFolder::WriteText(path, damaged);
    // Loading the damaged file falls back on the template, and the file on disk is replaced with a
    // readable object.
    const Json::Value doc = Select(profile, path);
    EXPECT_EQ(doc["LightInfo"]["Light"].asInt(), 4);
    EXPECT_TRUE(ReadFile(path).isObject());
    int keptCopies = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // rfind at position 0 is a prefix test. Exactly one kept copy must exist whose name begins
        // with "p.Json.unreadable-", and it must hold the damaged bytes.
        if (entry.path().filename().string().rfind("p.Json.unreadable-", 0) == 0) {
            ++keptCopies;
            EXPECT_EQ(TempFolder::ReadText(entry.path()), damaged);
        }
    }
    EXPECT_EQ(keptCopies, 1);
}

// A name another tool wrote in Latin-1 costs nothing but that character.
TEST_F(ProfileDataTest, AProfileWithALatin1NameKeepsItsSettings) {
    const fs::path path = dir / "p.Json";
    // The byte 0xE9 on its own is not valid UTF-8, yet the file is still read as a profile and its
    // Light of 9 is used.
    TempFolder::WriteText(path, "{ \"profilename\" : \"Caf\xE9\", \"Device\" : [ { \"LightInfo\" : { \"Light\" : 9 } } ] }");
    const Json::Value doc = Select(profile, path);
    EXPECT_EQ(doc["LightInfo"]["Light"].asInt(), 9);
    ASSERT_TRUE(profile.SaveProfile());
    // On save only the bad byte is lost, written as U+FFFD (the bytes EF BF BD), and no unreadable
    // copy is made.
    EXPECT_EQ(ReadFile(path)["profilename"].asString(), "Caf\xEF\xBF\xBD");
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
}

TEST_F(ProfileDataTest, SavingTheKeyListKeepsDefaultsAndTopLevelMembers) {
    const fs::path path = dir / "p.Json";
    TempFolder::WriteText(path, std::string(R"({ "profilename" : "Mine", "profileUUID" : "2025_01_17_07_11_35_042",)") +
                                    R"( "Device" : [ { "KeyList" : [ { "Assignment" : 1193046, "DefaultAssignment" : 7 } ],)" +
                                    R"( "VendorSection" : 5 } ] })");
    Select(profile, path);
    std::vector<KeyListEntry> keys = profile.GetKeyList();
    ASSERT_EQ(keys.size(), 1u);
    // 0x123456 splits into 0x12, 0x34 and 0x56, and a DefaultAssignment of 7 reads as {0, 0, 7}.
    EXPECT_EQ(keys[0].assignment, (KeyAssignment{18, 52, 86}));
    EXPECT_EQ(keys[0].defaultAssignment, (KeyAssignment{0, 0, 7}));

    keys.push_back(KeyListEntry{1, {0x20, 0x02, 0x04}, 1, {}});
    profile.SetKeyList(keys);
    ASSERT_TRUE(profile.SaveProfile());

    const Json::Value file = ReadFile(path);
    EXPECT_EQ(file["profilename"].asString(), "Mine");
    EXPECT_EQ(file["profileUUID"].asString(), "2025_01_17_07_11_35_042");
    const Json::Value& list = file["Device"][0]["KeyList"];
    EXPECT_EQ(list[0]["Assignment"].asInt(), 1193046);
    EXPECT_EQ(list[0]["DefaultAssignment"].asInt(), 7);
    // The appended entry is saved with only an Assignment member, 0x200204 packed from {0x20,
    // 0x02, 0x04}, while the first entry keeps its DefaultAssignment of 7.
    EXPECT_EQ(list[1].getMemberNames(), std::vector<std::string>{"Assignment"});
    EXPECT_EQ(list[1]["Assignment"].asInt(), 0x200204);
    // VendorSection is a plain number here, and it is still written back unchanged.
    EXPECT_EQ(file["Device"][0]["VendorSection"].asInt(), 5);
}

// With no LightInfo section, the getter returns zeros and leaves a null LightInfo member in the
// document, and the save writes that member out as null.
TEST_F(ProfileDataTest, LightInfoDefaultsToZeroAndLeavesANullSection) {
    const fs::path path = dir / "p.Json";
    TempFolder::WriteText(path, R"({ "Device" : [ { "KeyList" : [] } ] })");
    Select(profile, path);
    EXPECT_EQ(profile.GetLightInfo(), LightInfo{});
    ASSERT_TRUE(profile.ProfileDocument().isMember("LightInfo"));
    EXPECT_TRUE(profile.ProfileDocument()["LightInfo"].isNull());
    ASSERT_TRUE(profile.SaveProfile());
    EXPECT_NE(TempFolder::ReadText(path).find("\"LightInfo\" : null"), std::string::npos);
}

TEST_F(ProfileDataTest, LightInfoConvertsLooseNumbersAndRoundTrips) {
    const fs::path path = dir / "p.Json";
    TempFolder::WriteText(path, R"({ "Device" : [ { "LightInfo" : { "Light" : 300, "Speed" : 2.9, "MultiColor" : 2,
                                   "Red" : "12", "Green" : true, "Blue" : 9999999999, "Fx" : { } } } ] })");
    Select(profile, path);
    LightInfo info = profile.GetLightInfo();
    // 300 is 0x12C, whose low 8 bits are 0x2C, which is 44. Likewise Speed 2.9 is cut to 2,
    // MultiColor 2 counts as true and Green true reads 1.
    EXPECT_EQ(info.Light, 44);  // truncated to 8 bits
    EXPECT_EQ(info.Speed, 2);
    EXPECT_TRUE(info.MultiColor);
    EXPECT_EQ(info.Red, 0);  // wrong kinds and out-of-range numbers read as 0
    EXPECT_EQ(info.Green, 1);
    EXPECT_EQ(info.Blue, 0);
    EXPECT_EQ(info.Fx, 0);

    info.Red = 200;
    info.CustomGroup = 3;
    profile.SetLightInfo(info);
    const Json::Value& section = profile.ProfileDocument()["LightInfo"];
    // SetLightInfo writes all eleven members, with MultiColor as an integer rather than a boolean,
    // and reading them back gives the same values.
    EXPECT_EQ(section.size(), 11u);
    EXPECT_TRUE(section["MultiColor"].isInt());
    EXPECT_EQ(profile.GetLightInfo(), info);
}

TEST_F(ProfileDataTest, PerKeyColoursOfAnEmptyDocumentAreBlackAndAdded) {
    const fs::path path = dir / "p.Json";
    TempFolder::WriteText(path, R"({ "Device" : [ { "KeyList" : [] } ] })");
    Select(profile, path);
    // Asking for group 2 of a document without CustomLightMode adds that section: group 2 gets
    // four entries, each with Alpha, Blue, Green and Red, and the call returns four default
    // colours.
    const auto colors = profile.GetPerKeyColors(2, 4);
    EXPECT_EQ(colors, std::vector<PerKeyColor>(4));
    const Json::Value& group = profile.ProfileDocument()["CustomLightMode"]["LightColorInfo"][2];
    ASSERT_EQ(group.size(), 4u);
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        EXPECT_EQ(group[i].getMemberNames(), (std::vector<std::string>{"Alpha", "Blue", "Green", "Red"}));
    }
    profile.SetPerKeyColors({{1, 2, 3, 4, 1}, {5, 6, 7, 8, 0}}, 2);
    EXPECT_EQ(profile.GetPerKeyColors(2, 2), (std::vector<PerKeyColor>{{1, 2, 3, 4, 1}, {5, 6, 7, 8, 0}}));
    // A negative group gives the requested number of default colours, not the colours stored in
    // group 2.
    EXPECT_EQ(profile.GetPerKeyColors(-1, 2), std::vector<PerKeyColor>(2));
}

TEST_F(ProfileDataTest, SystemStagesAreWrittenMemberByMember) {
    Select(profile, dir / "p.Json");
    KeyboardSystemStages stages = profile.GetSystemStages();
    EXPECT_EQ(stages.Repeat, 3);
    EXPECT_EQ(stages.PollingRate, 1000);
    stages.WinFlag = 1;
    // The setter writes member by member into the existing section, so Extra, which the view does
    // not know, is still there after the save.
    profile.SetSystemStages(stages);
    ASSERT_TRUE(profile.SaveProfile());
    const Json::Value section = ReadFile(dir / "p.Json")["Device"][0]["SystemStages"];
    EXPECT_EQ(section["Extra"].asString(), "kept");
    EXPECT_EQ(section["WinFlag"].asInt(), 1);
}

TEST_F(ProfileDataTest, OtherProfileIsEditedWithoutTouchingTheCurrentOne) {
    const fs::path current = dir / "a.Json";
    const fs::path other = dir / "b.Json";
    Select(profile, current);
    // b.Json does not exist yet, so the other profile comes from the template with its two key
    // entries.
    profile.LoadOtherProfile(other);
    auto keys = profile.GetOtherKeyList();
    ASSERT_EQ(keys.size(), 2u);
    keys[0].assignment = {0x70, 1, 0};
    profile.SetOtherKeyList(keys);
    ASSERT_TRUE(profile.SaveOtherProfile(other));
    // Only b.Json changes, to 0x700100 packed from {0x70, 1, 0}; a.Json and the current document's
    // first key keep 0x123456.
    EXPECT_EQ(ReadFile(other)["Device"][0]["KeyList"][0]["Assignment"].asInt(), 0x700100);
    EXPECT_EQ(ReadFile(current)["Device"][0]["KeyList"][0]["Assignment"].asInt(), 1193046);
    EXPECT_EQ(profile.GetKeyList()[0].assignment, (KeyAssignment{18, 52, 86}));
}

TEST_F(ProfileDataTest, WithoutAnyReadableFileEveryGetterGivesItsDefault) {
    // With neither template nor profile readable, the file is written with a null device element
    // and each getter gives its default.
    profile.SetTemplatePath(dir / "missing_template.Json");
    Select(profile, dir / "p.Json");
    EXPECT_TRUE(ReadFile(dir / "p.Json")["Device"][0].isNull());
    EXPECT_EQ(profile.GetLightInfo(), LightInfo{});
    EXPECT_TRUE(profile.GetKeyList().empty());
    EXPECT_EQ(profile.GetSystemStages(), KeyboardSystemStages{});
    EXPECT_EQ(profile.GetCustomGroupIndex(), 0);
}

TEST_F(ProfileDataTest, SaveIntoAMissingFolderReportsFailure) {
    Select(profile, dir / "p.Json");
    profile.SetProfilePath(dir / "gone" / "p.Json");
    // The save reports false and does not create the missing folder.
    EXPECT_FALSE(profile.SaveProfile());
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST(MouseProfileDataTest, DpiStagesMergeIntoTheCache) {
    TempFolder dir;
    // Builds a profile with n stages whose StageDPIX counts up from dpi, with StageActive set to
    // the last stage, n - 1.
    const auto stages = [](int n, int dpi) {
        std::string list;
        for (int i = 0; i < n; ++i) {
            list += (i ? ", " : "") + std::string("{ \"StageDPIX\" : ") + std::to_string(dpi + i) +
                    ", \"StageDPIY\" : 1600, \"StageColorR\" : 7 }";
        }
        return "{ \"Device\" : [ { \"DPIStages\" : { \"StageActive\" : " + std::to_string(n - 1) +
               ", \"StageDPIs\" : [ " + list + " ] } } ] }";
    };
    TempFolder::WriteText(dir / "five.Json", stages(5, 400));
    TempFolder::WriteText(dir / "three.Json", stages(3, 2000));
    CMouseProfiledata mouse;
    Select(mouse, dir / "five.Json");
    ASSERT_EQ(mouse.GetDpiStages().size(), 5u);
    // Loading three stages after five overwrites stages 0 to 2 and keeps stages 3 and 4 from the
    // first profile, so 403 is still there; the active stage becomes 2.
    Select(mouse, dir / "three.Json");
    const auto merged = mouse.GetDpiStages();
    ASSERT_EQ(merged.size(), 5u);
    EXPECT_EQ(merged[0].StageDPIX, 2000);
    EXPECT_EQ(merged[2].StageDPIX, 2002);
    EXPECT_EQ(merged[3].StageDPIX, 403);
    EXPECT_EQ(mouse.GetActiveDpiStage(), 2);

    mouse.SetDpiStages(merged);
    mouse.SetActiveDpiStage(4);
    // The save writes all five cached stages into three.Json, which held three, together with the
    // new active stage.
    ASSERT_TRUE(mouse.SaveProfile());
    const Json::Value saved = CJsonFile().ReadJson(dir / "three.Json")["Device"][0]["DPIStages"];
    EXPECT_EQ(saved["StageDPIs"].size(), 5u);
    EXPECT_EQ(saved["StageDPIs"][4]["StageDPIX"].asInt(), 404);
    EXPECT_EQ(saved["StageActive"].asInt(), 4);
}

TEST(MouseProfileDataTest, SystemStagesWithAndWithoutReportStages) {
    TempFolder dir;
    TempFolder::WriteText(dir / "a.Json", R"({ "Device" : [ { "SystemStages" : { "MouseSpeed" : 10 } } ] })");
    TempFolder::WriteText(dir / "b.Json", R"({ "Device" : [ { "ReportStages" : { "StageActive" : 3 } } ] })");
    CMouseProfiledata mouse;
    Select(mouse, dir / "a.Json");
    MouseSystemStages s = mouse.GetMouseSystemStages();
    EXPECT_EQ(s.MouseSpeed, 10);
    // a.Json has no ReportStages section, so ReportStage reads 0, while setting it to 2
    // round-trips below.
    EXPECT_EQ(s.ReportStage, 0);
    s.ReportStage = 2;
    mouse.SetMouseSystemStages(s);
    EXPECT_EQ(mouse.GetMouseSystemStages(), s);
    // b.Json has a ReportStages section but no SystemStages, and the whole struct reads as
    // defaults, ReportStage included.
    Select(mouse, dir / "b.Json");
    EXPECT_EQ(mouse.GetMouseSystemStages(), MouseSystemStages{});  // no "SystemStages" at all
}

class HeadsetProfileDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only SystemSetStages with EqType 3 is present, so every equaliser section starts out
        // absent.
        TempFolder::WriteText(dir / "p.Json", R"({ "Device" : [ { "SystemSetStages" : { "EqType" : 3 } } ] })");
        Select(headset, dir / "p.Json");
    }
    const Json::Value& Doc() const { return headset.ProfileDocument(); }
    TempFolder dir;
    CHs6533Profiledata headset;
};

TEST_F(HeadsetProfileDataTest, MissingPresetReadsAsZerosAndStartsWithBandZero) {
    // Reading the missing preset 3 returns ten zeros and grows EQHzValueInfo up to index 3.
    // Indices 0 to 2 become null, and preset 3 gets ten bands: the first with an integer value,
    // the other nine with a null value.
    EXPECT_EQ(headset.GetEqBands(3), std::vector<std::int32_t>(10, 0));
    const Json::Value& presets = Doc()["EQHzValueInfo"];
    ASSERT_EQ(presets.size(), 4u);
    for (Json::ArrayIndex i = 0; i < 3; ++i) EXPECT_TRUE(presets[i].isNull()) << i;
    const Json::Value& bands = presets[3];
    ASSERT_EQ(bands.size(), 10u);
    EXPECT_TRUE(bands[0]["value"].isInt());
    for (Json::ArrayIndex i = 1; i < 10; ++i) {
        EXPECT_TRUE(bands[i].isMember("value")) << i;
        EXPECT_TRUE(bands[i]["value"].isNull()) << i;
    }
}

TEST_F(HeadsetProfileDataTest, EqTypeMapping) {
    const std::vector<std::int32_t> preset1{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    headset.SetEqBands(preset1, 1);
    const Json::Value before = Doc();
    // Type 13 reads as empty, and setting it changes nothing in the document.
    EXPECT_TRUE(headset.GetEqBands(13).empty());
    EXPECT_EQ(Doc(), before);
    headset.SetEqBands(std::vector<std::int32_t>(10, 99), 13);
    EXPECT_EQ(Doc(), before);
    // Types 0, 20 and -5 all read the bands stored for type 1.
    for (const std::int32_t type : {0, 20, -5, 1}) EXPECT_EQ(headset.GetEqBands(type), preset1) << type;
    headset.SetEqBands({-7, 8}, 12);  // a short vector writes only what it has
    EXPECT_EQ(headset.GetEqBands(12), (std::vector<std::int32_t>{-7, 8, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(HeadsetProfileDataTest, CustomPresetsAndSettingsRoundTrip) {
    // A UTF-8 name, here holding the bytes C3 A4, comes back byte for byte after a save and a
    // reload into a new object.
    headset.SetCustomEqNames({"Voice", "B\xC3\xA4ss"});
    headset.SetCustomEqBands({1, -2, 3, -4, 5, -6, 7, -8, 9, -10}, 1);
    HeadsetSettings h = headset.GetHeadsetSettings();
    EXPECT_EQ(h.EqType, 3);
    h.MicMonitorValue = -12;
    headset.SetHeadsetSettings(h);
    ASSERT_TRUE(headset.SaveProfile());

    CHs6533Profiledata reloaded;
    Select(reloaded, dir / "p.Json");
    EXPECT_EQ(reloaded.GetCustomEqNames(), (std::vector<std::string>{"Voice", "B\xC3\xA4ss"}));
    EXPECT_EQ(reloaded.GetCustomEqBands(1), (std::vector<std::int32_t>{1, -2, 3, -4, 5, -6, 7, -8, 9, -10}));
    EXPECT_EQ(reloaded.GetHeadsetSettings(), h);
    // A negative custom index gives no bands.
    EXPECT_TRUE(reloaded.GetCustomEqBands(-1).empty());
}

class CustomLightFramesTest : public ::testing::Test {
protected:
    void UseGuid(const std::string& guid) {
        Json::Value config;
        // The guid goes into the second entry of the first family, index 1, matching the profile's
        // SelectItem of 1.
        config["LightInfo"][0][1]["Guid"] = guid;
        ASSERT_TRUE(CJsonFile().WriteJson(dir / "KB.config", config));
        profile.SetLightConfigPath(dir / "KB.config");
        profile.LoadLightConfig(profile.GetLightConfigPath());
    }
    void SetUp() override {
        TempFolder::WriteText(dir / "p.Json", R"({ "Device" : [ { "LightInfo" : { "SelectItem" : 1 } } ] })");
        TempFolder::WriteText(dir / "fx1.light", R"({ "LEDEffectList" : [
            { "LEDREGMode" : 3, "LEDDirection" : 2, "red" : 255, "Time" : 150, "Cyle" : -1 },
            { "LEDREGMode" : 4, "LEDMultiColor" : 1, "blue" : 9, "Time" : 70000 } ] })");
        Select(profile, dir / "p.Json");
        profile.GetLightInfo();
    }
    TempFolder dir;
    CBasicProfiledata profile;
};

TEST_F(CustomLightFramesTest, FramesComeFromTheEffectFileOfTheSelectedEntry) {
    EXPECT_TRUE(profile.GetCustomLightFrames().empty());  // no configuration loaded yet
    UseGuid("fx1");
    // With guid fx1, the frames come from fx1.light in the test folder, one frame per
    // LEDEffectList entry.
    const auto frames = profile.GetCustomLightFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].LEDDirection, 2);
    EXPECT_EQ(frames[0].red, 255);
    // The effect file spells the member "Cyle", and its -1 lands in Cycle.
    EXPECT_EQ(frames[0].Cycle, -1);
    EXPECT_EQ(frames[1].LEDMultiColor, 1);
    // 70000 does not fit in 16 bits, yet it still reads back whole.
    EXPECT_EQ(frames[1].Time, 70000);
}

TEST_F(CustomLightFramesTest, GuidsThatAreNotPlainNamesAreRefused) {
    fs::create_directory(dir / "sub");
    TempFolder::WriteText(dir / "sub" / "fx.light", R"({ "LEDEffectList" : [ {} ] })");
    // None of these guids gives frames, not even "sub/fx", whose file exists.
    for (const std::string& guid : std::vector<std::string>{"../fx1", "sub/fx", (dir / "fx1").string(), "", ".."}) {
        UseGuid(guid);
        EXPECT_TRUE(profile.GetCustomLightFrames().empty()) << guid;
    }
}

}  // namespace
}  // namespace pinecrest::profiles
