/*
 * Builds a corpus of damaged and hostile JSON documents on disk, and drives one document through
 * the JSON reader, the basic, keyboard, mouse and headset profile classes, and the profile store.
 * ExerciseShared runs the calls the four profile classes have in common; ExerciseAllReaders adds
 * each class's own getters and setters, then gives a ProfileStore a copy of the document as its
 * list file. Broken invariants abort through Require. Every file goes under the scratch folder
 * `work`, and the closing loop checks its top level for anything unexpected.
 */
#include "core/profiles/hostile_documents.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/profiles/headset_profile_data.h"
#include "core/profiles/keyboard_profile_data.h"
#include "core/profiles/mouse_profile_data.h"
#include "core/profiles/profile_store.h"

namespace pinecrest::profiles::testing {
namespace fs = std::filesystem;

namespace {

// Aborting, rather than failing a test assertion, stops any caller at the first broken invariant,
// whether a test or a fuzz run, and leaves the message on stderr.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// A literal with embedded NUL bytes, without its terminating one.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    // N counts the literal's terminating NUL, so N - 1 keeps every byte, embedded NULs included;
    // built from the pointer alone, the string would stop at the first NUL. For example,
    // Bytes("a\0b") has N = 4 and gives 3 bytes.
    return std::string(text, N - 1);
}

void Write(const fs::path& file, const std::string& text) {
    // Binary mode and trunc make the file hold exactly `text`, byte for byte, with no tail left
    // from a longer earlier file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Profile stands for any of the four profile classes, and only members they share are called. The
// document is copied to work/p.Json before loading, so saves never overwrite the corpus file, and
// loading comes before the getters that read the loaded data.
template <class Profile>
void ExerciseShared(Profile& p, const fs::path& document, const fs::path& work) {
    p.SetTemplatePath(document);
    fs::copy_file(document, work / "p.Json", fs::copy_options::overwrite_existing);
    p.SetProfilePath(work / "p.Json");
    p.LoadProfile(p.GetProfilePath());
    LightInfo info = p.GetLightInfo();
    p.GetAudioLightInfo();
    p.GetLightList();
    auto keys = p.GetKeyList();
    // A key list one entry longer than the document gave, and SelectItem = 1, feed the setters
    // values the document may not cover.
    keys.resize(keys.size() + 1);
    p.SetKeyList(keys);
    info.SelectItem = 1;
    p.SetLightInfo(info);
    p.SetAudioLightInfo(AudioLightInfo{});
    p.SetLightConfigPath(document);
    p.LoadLightConfig(document);
    p.GetCustomLightFrames();
    // The save goes to work/p.Json, which LoadOtherProfile and SaveOtherProfile read and write
    // again, so what was saved must itself be readable.
    p.SaveProfile();
    p.LoadOtherProfile(work / "p.Json");
    p.SetOtherKeyList(p.GetOtherKeyList());
    p.SaveOtherProfile(work / "p.Json");
    // Whatever the input, saving must leave an object on disk, also for empty, null or scalar
    // documents.
    Require(CJsonFile().ReadJson(work / "p.Json").isObject(), "saved profile is an object");
}

}  // namespace

// Each entry pairs a file stem with its text, so a failing case can be found by its file name. The
// texts cover wrong top-level kinds, members of the wrong type, numbers beyond any integer type,
// path strings in Guid and UUID fields, deep nesting, invalid UTF-8, embedded NULs, comments,
// trailing commas, duplicate keys, control characters and lone surrogates.
std::vector<fs::path> WriteHostileCorpus(const fs::path& folder) {
    fs::create_directories(folder);
    const std::vector<std::pair<std::string, std::string>> corpus = {
        {"empty", ""},
        {"null", "null"},
        {"number", "42"},
        {"string", "\"Device\""},
        {"top_array", R"([ { "Device" : [ {} ] } ])"},
        {"device_number", R"({ "Device" : 5 })"},
        {"device_element_number", R"({ "Device" : [ 5 ] })"},
        {"device_element_array", R"({ "Device" : [ [ 1, 2 ] ] })"},
        {"sections_wrong_kinds", R"({ "Device" : [ { "LightInfo" : [ 1 ], "AudioLightInfo" : "x", "LightList" : {},
            "KeyList" : "keys", "SystemStages" : 7, "CustomLightMode" : [ ], "DPIStages" : [ 1 ],
            "ReportStages" : 1, "CorrectInfo" : { "a" : 1 }, "SystemSetStages" : [], "EQHzValueInfo" : "eq",
            "CustomEQNameInfo" : 3, "CustomEQHzValueInfo" : { } } ] })"},
        {"members_wrong_kinds", R"({ "Device" : [ { "LightInfo" : { "Light" : "x", "MultiColor" : "yes", "Red" : [] },
            "KeyList" : [ null, 5, "k", { "Assignment" : "1", "DefaultAssignment" : {} }, [] ],
            "LightList" : [ null, 1, { "LEDDirection" : "left" } ],
            "CustomLightMode" : { "CustomLightModeGroupIndex" : "g", "LightColorInfo" : [ 1, [ 2, null, { "Red" : -1 } ] ] },
            "DPIStages" : { "StageActive" : {}, "StageDPIs" : [ 7, { "StageDPIX" : 1e300 } ] },
            "EQHzValueInfo" : [ 1, [ 2 ], [ { "value" : "v" } ] ], "CustomEQNameInfo" : [ 1, { "Name" : 2 } ] } ] })"},
        {"numbers_out_of_range", R"({ "Device" : [ { "LightInfo" : { "Light" : 99999999999999999999, "Speed" : -1e30,
            "Red" : 18446744073709551615, "Green" : -9223372036854775808, "Blue" : 2147483648, "Fx" : 1.5e-300 },
            "SystemSetStages" : { "EqType" : 4294967296, "MicInValue" : -2147483649 } } ] })"},
        {"huge_indices", R"({ "Device" : [ { "LightInfo" : { "SelectItem" : 255, "CustomGroup" : 255 } } ],
            "LightInfo" : [ [ { "Guid" : "../../../../etc/passwd" } ] ] })"},
        {"light_config_path_guid", R"({ "LightInfo" : [ [ { "Guid" : "/etc/hostname" }, { "Guid" : "..\\..\\x" } ] ] })"},
        {"list_crafted", R"({ "profilelist" : [ { "profilename" : "x", "profileUUID" : "../../x" },
            { "profilename" : 5, "profileUUID" : "/tmp/abs" }, { "profileUUID" : "" }, null, [],
            { "profilename" : "ok", "profileUUID" : "2024_01_01_00_00_00_000" } ], "profileselect" : -3 })"},
        {"list_wrong_kinds", R"({ "profilelist" : { "a" : 1 }, "profileselect" : "first" })"},
        {"list_select_huge", R"({ "profilelist" : [ { "profilename" : "a", "profileUUID" : "2024_01_01_00_00_00_000" } ],
            "profileselect" : 4000000000 })"},
        {"deep_nesting", std::string(50000, '[')},
        {"deep_objects", [] {
             // Opens 5000 nested objects and never closes them, where deep_nesting does the same
             // with arrays.
             std::string s;
             for (int i = 0; i < 5000; ++i) s += "{\"a\":";
             return s;
         }()},
        {"not_utf8", "{ \"profilename\" : \"\xFF\xFE\", \"profileUUID\" : \"\xC3\" }"},
        {"utf16_bom", Bytes("\xFF\xFE{\0\"\0a\0\"\0:\0 \0" "1\0}\0")},
        {"nul_inside", Bytes("{ \"Device\" : [ {} ] }\0garbage")},
        {"comments_everywhere", "/* a */ { // b\n \"Device\" /* c */ : [ { \"LightInfo\" : { \"Light\" : 3 } } ] } // d"},
        {"unterminated_comment", "{ \"a\" : 1 } /* never closed"},
        {"trailing_commas", R"({ "Device" : [ { "KeyList" : [ { "Assignment" : 1, }, ], }, ], })"},
        {"duplicate_keys", R"({ "Device" : [ {} ], "Device" : 3 })"},
        {"control_chars", "{ \"profilename\" : \"a\x01\x1f\" }"},
        {"escaped_nul", R"({ "profilename" : "a\u0000b", "profileUUID" : "\u002e\u002e/x" })"},
        {"lone_surrogate", R"({ "profilename" : "\ud800" })"},
        {"importable", R"({ "profilename" : "in", "profileUUID" : "../../../escape", "Device" : [ { "KeyList" : [ ] } ] })"},
    };
    std::vector<fs::path> files;
    for (const auto& [name, text] : corpus) {
        files.push_back(folder / (name + ".json"));
        Write(files.back(), text);
    }
    return files;
}

// Emptying `work` first keeps files from the previous document from hiding a write that should
// have failed, and leaves the closing check only this call's files.
void ExerciseAllReaders(const fs::path& document, const fs::path& work) {
    fs::remove_all(work);
    fs::create_directories(work);
    const CJsonFile json;

    // The parsed value is rendered, written and read back, and must render to the same text again.
    // An unreadable document reads as null, which the second condition lets through.
    const Json::Value parsed = json.ReadJson(document);
    const std::string rendered = CJsonFile::RenderStyled(parsed);
    Require(json.WriteJson(work / "rendered.json", parsed), "rendering can be written");
    Require(CJsonFile::RenderStyled(json.ReadJson(work / "rendered.json")) == rendered ||
                parsed.isNull(), "written text reads back the same");

    // Each class gets a new object, so loaded state cannot carry over between classes; all four
    // overwrite the same work/p.Json.
    CBasicProfiledata basic;
    ExerciseShared(basic, document, work);

    CKeyboardProfiledata keyboard;
    ExerciseShared(keyboard, document, work);
    keyboard.GetSystemStages();
    keyboard.SetSystemStages(KeyboardSystemStages{1, 2, 3, 4, 5, 6});
    // The group index comes from the document unchecked and is fed back, so GetPerKeyColors and
    // SetCustomGroupIndex meet whatever value it holds.
    const std::int32_t group = keyboard.GetCustomGroupIndex();
    keyboard.SetPerKeyColors(keyboard.GetPerKeyColors(group, 8), group);
    keyboard.SetCustomGroupIndex(group);
    keyboard.SaveProfile();

    CMouseProfiledata mouse;
    ExerciseShared(mouse, document, work);
    mouse.SetDpiStages(mouse.GetDpiStages());
    mouse.SetActiveDpiStage(mouse.GetActiveDpiStage());
    mouse.SetMouseSystemStages(mouse.GetMouseSystemStages());
    mouse.GetCorrectInfo();
    mouse.SaveProfile();

    CHs6533Profiledata headset;
    ExerciseShared(headset, document, work);
    headset.SetHeadsetSettings(headset.GetHeadsetSettings());
    // A negative type and large ones are mixed with small ones, so the lookups meet indices the
    // document may not cover.
    for (const std::int32_t type : {-1, 0, 3, 13, 99}) headset.GetEqBands(type);
    headset.SetEqBands(std::vector<std::int32_t>(10, 1), headset.GetHeadsetSettings().EqType);
    headset.SetCustomEqNames(headset.GetCustomEqNames());
    headset.SetCustomEqBands(headset.GetCustomEqBands(2), 2);
    headset.SaveProfile();

    const fs::path deviceFolder = work / "device";
    fs::create_directories(deviceFolder);
    fs::copy_file(document, deviceFolder / ProfileStore::kListFileName);
    ProfileStore store(deviceFolder, document, 7);
    store.InitProfilePage();
    Require(!store.Names().empty(), "a list always has a profile after start-up");
    Require(store.GetCurSelIndex() >= 0, "a profile is selected after start-up");
    // Each store operation runs once in this order, ending with selecting the last profile and
    // deleting it.
    store.AddProfile();
    store.CopyProfile();
    store.ImportProfile(document);
    store.ExportProfile(work / "export.json");
    store.RenameProfile("renamed");
    store.ResetProfile();
    store.SelectProfile(store.GetProfileCount() - 1);
    store.DeleteProfile();
    Require(store.GetProfileCount() >= 1, "the last profile is never deleted");
    // Only the top level of work is listed. Any name besides the device folder, the rendered copy,
    // the export and names starting with p.Json means a path taken from the document, such as a
    // relative Guid or UUID, led a write out of the device folder.
    for (const auto& entry : fs::directory_iterator(work)) {
        const std::string name = entry.path().filename().string();
        Require(name == "device" || name == "rendered.json" || name == "export.json" || name.rfind("p.Json", 0) == 0,
                "nothing is written outside the device folder");
    }
}

}  // namespace pinecrest::profiles::testing
