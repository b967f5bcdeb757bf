/*
 * Tests ProfileStore against real files in a fresh temporary folder: a template JSON file beside a
 * device folder that holds a list file plus one JSON file per profile, named after its id. SetUp
 * writes the template and points the store at both paths, and sets the device kind. Each test then
 * calls InitProfilePage before any other store call. The tests check results through the store's
 * getters and by reading the list and profile files back from disk, so both the in-memory state
 * and the files are covered.
 */
#include "core/profiles/profile_store.h"

#include <gtest/gtest.h>

#include "core/profiles/safe_file_name.h"
#include "core/profiles/temp_folder.h"

namespace pinecrest::profiles {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Every new or reset profile is built from this template. Its first device entry has LightInfo and
// CustomEQNameInfo but no DPI stages or key list, which is what the family test relies on. The add
// and reset tests look for its Light value 4 and its equaliser name "Factory".
constexpr const char* kTemplate =
    R"({ "Device" : [ { "LightInfo" : { "Light" : 4 }, "CustomEQNameInfo" : [ { "Name" : "Factory" } ] } ] })";

class ProfileStoreTest : public ::testing::Test {
protected:
    // The template is written before the store is configured. The profile folder is left
    // uncreated, so a test that writes no list goes down the first-start path. Device kind 1 is
    // used unless a test switches to 7.
    void SetUp() override {
        TempFolder::WriteText(dir / "keyboard.Json", kTemplate);
        folder = dir / "keyboard";
        store.SetFolders(folder, dir / "keyboard.Json");
        store.SetDeviceKind(1);
    }

    // A list file of profiles with the given names (ids made up, files written).
    void WriteList(const std::vector<std::string>& names, int select = 0) {
        // The folder from SetUp does not exist yet, so it must be created before the list and
        // profile files are written into it.
        fs::create_directories(folder);
        Json::Value list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            char uuid[48];
            // Each id has the timestamp shape with the entry index as a three-digit suffix (index
            // 2 gives "002"). Ids are therefore distinct within one list but repeat across calls,
            // and each profile file is named after its id.
            std::snprintf(uuid, sizeof uuid, "2024_01_01_00_00_00_%03zu", i);
            list["profilelist"][static_cast<Json::ArrayIndex>(i)]["profilename"] = names[i];
            list["profilelist"][static_cast<Json::ArrayIndex>(i)]["profileUUID"] = uuid;
            Json::Value profile;
            profile["profilename"] = names[i];
            profile["profileUUID"] = uuid;
            // Marker stores the entry's index inside its profile file, so a test can tell which
            // original a copy, selection or export came from.
            profile["Device"][0]["Marker"] = static_cast<int>(i);
            json.WriteJson(folder / (std::string(uuid) + ".Json"), profile);
        }
        // The selection is written unchecked, which lets a test store an index outside the list.
        list["profileselect"] = select;
        json.WriteJson(folder / "ProfileList.ini", list);
    }
    Json::Value List() const { return json.ReadJson(folder / "ProfileList.ini"); }
    // The path comes from the store's own lookup, so this reads whichever file the store maps to
    // that index, not a path the test assumes.
    Json::Value ProfileAt(int index) { return json.ReadJson(store.GetProfileFilePath(index)); }
    // Counts every entry in the folder, including the list file, so it is only compared before and
    // after an operation.
    int FileCount() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
        return n;
    }

    TempFolder dir;
    fs::path folder;
    CJsonFile json;
    ProfileStore store;
};

// With no list file present, the first start creates exactly one entry, Profile1, selects it and
// records its generated id as the current one.
TEST_F(ProfileStoreTest, FirstStartMakesProfile1FromTheTemplate) {
    store.InitProfilePage();
    const Json::Value list = List();
    ASSERT_EQ(list["profilelist"].size(), 1u);
    const Json::Value& entry = list["profilelist"][0];
    EXPECT_EQ(entry["profilename"].asString(), "Profile1");
    EXPECT_EQ(entry["profileislink"].asInt(), 0);
    EXPECT_EQ(entry["profilelinkmame"].asString(), "");
    EXPECT_EQ(list["profileselect"].asInt(), 0);
    EXPECT_TRUE(IsTimeStampId(entry["profileUUID"].asString()));
    EXPECT_EQ(store.GetCurrentUUID(), entry["profileUUID"].asString());

    // The expected file is the template with only the two identity members added, so the store
    // must add nothing else to a new profile.
    Json::Value expected = json.ReadJson(dir / "keyboard.Json");
    expected["profilename"] = "Profile1";
    expected["profileUUID"] = entry["profileUUID"];
    EXPECT_EQ(json.ReadJson(folder / (entry["profileUUID"].asString() + ".Json")), expected);
    EXPECT_EQ(store.Names(), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(store.GetCurSelIndex(), 0);
}

// Profile1 and profile2 use numbers 1 and 2 whatever their case, so the new profile becomes
// profile3. The list file records the new entry as the selection for the next start, while the
// live selection stays at 1.
TEST_F(ProfileStoreTest, AddNamesTheFirstFreeProfileNumber) {
    WriteList({"Profile1", "profile2"}, 1);
    store.InitProfilePage();
    ASSERT_TRUE(store.AddProfile());
    EXPECT_EQ(store.Names().back(), "profile3");
    EXPECT_EQ(List()["profileselect"].asInt(), 2);  // recorded for the next start
    EXPECT_EQ(store.GetCurSelIndex(), 1);           // the current selection stays
    // Index 2 is the added profile; it carries the template's Light value 4.
    EXPECT_EQ(ProfileAt(2)["Device"][0]["LightInfo"]["Light"].asInt(), 4);
    EXPECT_EQ(ProfileAt(2)["profilename"].asString(), "profile3");
}

// Fifty entries block AddProfile only; CopyProfile and ImportProfile still succeed, taking the
// count to 51 and then 52.
TEST_F(ProfileStoreTest, FiftyProfilesStopAddButNotCopyOrImport) {
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i) names.push_back("P" + std::to_string(i));
    WriteList(names);
    store.InitProfilePage();
    EXPECT_FALSE(store.AddProfile());
    EXPECT_EQ(store.GetProfileCount(), 50);
    EXPECT_TRUE(store.CopyProfile());
    EXPECT_EQ(store.GetProfileCount(), 51);
    // A document whose object root has both identity members is importable even without a Device
    // array, and whatever values those members hold.
    Json::Value imported;
    imported["profilename"] = "x";
    imported["profileUUID"] = "y";
    ASSERT_TRUE(json.WriteJson(dir / "Imported.json", imported));
    EXPECT_TRUE(store.ImportProfile(dir / "Imported.json"));
    EXPECT_EQ(store.GetProfileCount(), 52);
}

// Name clashes are checked without regard to case: "a COPY" blocks "A copy", so a second " copy"
// is appended, giving "A copy copy".
TEST_F(ProfileStoreTest, CopyAppendsCopyUntilTheNameIsFree) {
    WriteList({"A", "a COPY"});
    store.InitProfilePage();
    ASSERT_TRUE(store.CopyProfile());
    EXPECT_EQ(store.Names().back(), "A copy copy");
    // The copy duplicates the selected profile 0 (Marker 0) under a fresh id, and unlike add, the
    // recorded selection stays at 0.
    const Json::Value copy = ProfileAt(2);
    EXPECT_EQ(copy["Device"][0]["Marker"].asInt(), 0);
    EXPECT_EQ(copy["profilename"].asString(), "A copy copy");
    EXPECT_NE(copy["profileUUID"].asString(), ProfileAt(0)["profileUUID"].asString());
    EXPECT_EQ(List()["profileselect"].asInt(), 0);
}

// The import takes its name from the file title, not from the profilename inside. With "My" and
// "My(1)" both taken, the result is "My(1)(2)".
TEST_F(ProfileStoreTest, ImportNamesAfterTheFileTitleAndNumbersClashes) {
    WriteList({"My", "My(1)"});
    store.InitProfilePage();
    Json::Value doc;
    doc["profilename"] = "Inside";
    // The document's own id contains parent-directory steps. The stored profile must get a new
    // timestamp id instead, so the id inside the document never becomes a file path.
    doc["profileUUID"] = "../../elsewhere";
    doc["Device"][0]["Marker"] = 77;
    ASSERT_TRUE(json.WriteJson(dir / "My.json", doc));
    ASSERT_TRUE(store.ImportProfile(dir / "My.json"));
    EXPECT_EQ(store.Names().back(), "My(1)(2)");
    const Json::Value imported = ProfileAt(2);
    EXPECT_EQ(imported["Device"][0]["Marker"].asInt(), 77);
    EXPECT_EQ(imported["profilename"].asString(), "My(1)(2)");
    EXPECT_TRUE(IsTimeStampId(imported["profileUUID"].asString()));
}

// Import is refused when Device[0] carries a member the template lacks, such as DPIStages or
// KeyList. An unknown member like SomethingNewer is still accepted, so the check does not refuse
// every member the template lacks.
TEST_F(ProfileStoreTest, AnotherFamilysProfileIsNotImported) {
    WriteList({"A"});
    store.InitProfilePage();
    // A byte snapshot of the list, so each refused import can be shown to leave the file exactly
    // as it was.
    const std::string before = TempFolder::ReadText(folder / "ProfileList.ini");
    // The template knows equaliser names but no DPI stages or key list.
    struct Case {
        const char* member;
        bool accepted;
    };
    for (const Case c : {Case{"DPIStages", false}, Case{"KeyList", false}, Case{"CustomEQNameInfo", true},
                         Case{"SomethingNewer", true}}) {
        Json::Value doc;
        doc["profilename"] = "P";
        doc["profileUUID"] = "2024_01_01_00_00_00_000";
        doc["Device"][0]["LightInfo"]["Light"] = 1;
        doc["Device"][0][c.member] = Json::arrayValue;
        ASSERT_TRUE(json.WriteJson(dir / "in.json", doc));
        EXPECT_EQ(store.CanImport(dir / "in.json"), c.accepted) << c.member;
        if (!c.accepted) {
            EXPECT_FALSE(store.ImportProfile(dir / "in.json")) << c.member;
            EXPECT_EQ(TempFolder::ReadText(folder / "ProfileList.ini"), before);
        }
    }
}

// A file with no profileUUID, an array root, text that is not JSON, and an empty file are each
// refused by both CanImport and ImportProfile. Afterwards the list bytes and the file count must
// be unchanged, so no partial profile file is left behind.
TEST_F(ProfileStoreTest, ImportOfAFileThatIsNotAProfileChangesNothing) {
    WriteList({"A"});
    store.InitProfilePage();
    const std::string before = TempFolder::ReadText(folder / "ProfileList.ini");
    const int files = FileCount();
    for (const std::string text : {R"({ "profilename" : "x" })", R"([ { "profilename" : "x", "profileUUID" : "y" } ])",
                                   "not json", ""}) {
        TempFolder::WriteText(dir / "in.json", text);
        EXPECT_FALSE(store.CanImport(dir / "in.json")) << text;
        EXPECT_FALSE(store.ImportProfile(dir / "in.json")) << text;
    }
    EXPECT_EQ(TempFolder::ReadText(folder / "ProfileList.ini"), before);
    EXPECT_EQ(FileCount(), files);
}

// Deleting moves the selection to the previous entry, or keeps 0 when the first entry goes:
// selecting 2 gives 1, 1 gives 0, and 0 gives 0. Both the store and the list file must agree on
// the new selection and its id.
TEST_F(ProfileStoreTest, DeleteMovesTheSelectionAndRemovesTheFile) {
    struct Case {
        int selected;
        int expectSelect;
        std::vector<std::string> remaining;
    };
    for (const Case& c : {Case{0, 0, {"B", "C"}}, Case{2, 1, {"A", "B"}}, Case{1, 0, {"A", "C"}}}) {
        WriteList({"A", "B", "C"});
        store.InitProfilePage();
        ASSERT_TRUE(store.SelectProfile(c.selected));
        // The path is taken before deletion, because afterwards the same index names a different
        // profile.
        const fs::path victim = store.GetProfileFilePath(c.selected);
        ASSERT_TRUE(store.DeleteProfile());
        EXPECT_FALSE(fs::exists(victim));
        EXPECT_EQ(List()["profileselect"].asInt(), c.expectSelect);
        EXPECT_EQ(store.Names(), c.remaining);
        EXPECT_EQ(store.GetCurSelIndex(), c.expectSelect);
        EXPECT_EQ(store.GetCurrentUUID(), List()["profilelist"][c.expectSelect]["profileUUID"].asString());
        // Each case needs a fresh folder, because WriteList reuses the same ids on every call.
        fs::remove_all(folder);
    }
    // The last remaining profile cannot be deleted, and its file must stay on disk.
    WriteList({"Only"});
    store.InitProfilePage();
    EXPECT_FALSE(store.DeleteProfile());
    EXPECT_EQ(store.GetProfileCount(), 1);
    EXPECT_TRUE(fs::exists(store.GetProfileFilePath(0)));
}

// A name made only of spaces is blank. A name matching another entry in any case is taken.
// Changing only the case of the profile's own name is allowed. A rename updates the list and the
// profile file but keeps the id, and so keeps the file path.
TEST_F(ProfileStoreTest, RenameResults) {
    WriteList({"Profile1", "Other"});
    store.InitProfilePage();
    const std::string uuid = store.GetCurrentUUID();
    EXPECT_EQ(store.RenameProfile("   "), ProfileStore::kNameBlank);
    EXPECT_EQ(store.RenameProfile("other"), ProfileStore::kNameTaken);
    EXPECT_EQ(store.RenameProfile("PROFILE1"), ProfileStore::kRenamed);
    EXPECT_EQ(store.Names()[0], "PROFILE1");
    EXPECT_EQ(List()["profilelist"][0]["profilename"].asString(), "PROFILE1");
    EXPECT_EQ(ProfileAt(0)["profilename"].asString(), "PROFILE1");
    EXPECT_EQ(ProfileAt(0)["profileUUID"].asString(), uuid);
    EXPECT_EQ(store.GetProfileFilePath(0), folder / (uuid + ".Json"));
}

// With kind 7, a reset restores template values such as Light but keeps the profile's own
// CustomEQNameInfo and CustomEQHzValueInfo and its name. After switching to kind 1 on the same
// store, the template's equaliser name "Factory" replaces "Mine".
TEST_F(ProfileStoreTest, ResetOfAHeadsetKeepsItsOwnEqPresets) {
    WriteList({"A"});
    store.SetDeviceKind(7);
    store.InitProfilePage();
    Json::Value profile = ProfileAt(0);
    profile["Device"][0]["CustomEQNameInfo"][0]["Name"] = "Mine";
    profile["Device"][0]["CustomEQHzValueInfo"][0][0]["value"] = 5;
    profile["Device"][0]["LightInfo"]["Light"] = 9;
    ASSERT_TRUE(json.WriteJson(store.GetProfileFilePath(0), profile));

    ASSERT_TRUE(store.ResetProfile());
    const Json::Value reset = ProfileAt(0);
    EXPECT_EQ(reset["Device"][0]["LightInfo"]["Light"].asInt(), 4);
    EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"][0]["Name"].asString(), "Mine");
    EXPECT_EQ(reset["Device"][0]["CustomEQHzValueInfo"][0][0]["value"].asInt(), 5);
    EXPECT_EQ(reset["profilename"].asString(), "A");

    store.SetDeviceKind(1);
    ASSERT_TRUE(store.ResetProfile());
    EXPECT_EQ(ProfileAt(0)["Device"][0]["CustomEQNameInfo"][0]["Name"].asString(), "Factory");
}

// Pointing the template path at a missing file makes the reset fail, and the profile file keeps
// its Marker, so nothing is overwritten with an empty document.
TEST_F(ProfileStoreTest, ResetWithoutATemplateKeepsTheProfile) {
    WriteList({"A"});
    store.SetFolders(folder, dir / "missing.Json");
    store.InitProfilePage();
    EXPECT_FALSE(store.ResetProfile());
    EXPECT_EQ(ProfileAt(0)["Device"][0]["Marker"].asInt(), 0);
}

// Export copies the selected profile, index 1. Once that file cannot be parsed, export fails and
// leaves an existing destination file byte for byte as it was.
TEST_F(ProfileStoreTest, ExportWritesTheSelectedProfileButNeverANullDocument) {
    WriteList({"A", "B"}, 1);
    store.InitProfilePage();
    ASSERT_TRUE(store.ExportProfile(dir / "out.json"));
    EXPECT_EQ(json.ReadJson(dir / "out.json"), ProfileAt(1));

    TempFolder::WriteText(store.GetProfileFilePath(1), "{ broken");
    TempFolder::WriteText(dir / "keep.json", "user data");
    EXPECT_FALSE(store.ExportProfile(dir / "keep.json"));
    EXPECT_EQ(TempFolder::ReadText(dir / "keep.json"), "user data");
}

// These entries are all dropped and only Good stays: ids with parent steps, an absolute path, an
// empty id, no id, a non-object element, and Twin, which repeats Good's id. The file outside the
// folder must survive every later operation, and the original list text is kept under a ".broken-"
// name.
TEST_F(ProfileStoreTest, CraftedListEntriesNeverBecomeFilePaths) {
    fs::create_directories(folder);
    TempFolder::WriteText(dir / "x.Json", "outside");
    const std::string absolute = (dir / "x").string();
    const std::string crafted = R"({ "profilelist" : [
        { "profilename" : "Up", "profileUUID" : "../x" },
        { "profilename" : "Abs", "profileUUID" : ")" + absolute + R"(" },
        { "profilename" : "Empty", "profileUUID" : "" },
        { "profilename" : "NoId" },
        5,
        { "profilename" : "Good", "profileUUID" : "2024_01_01_00_00_00_001" },
        { "profilename" : "Twin", "profileUUID" : "2024_01_01_00_00_00_001" },
        { "profilename" : "Deep", "profileUUID" : "../../x" } ],
      "profileselect" : 0 })";
    TempFolder::WriteText(folder / "ProfileList.ini", crafted);

    store.InitProfilePage();
    EXPECT_EQ(store.Names(), std::vector<std::string>{"Good"});
    EXPECT_EQ(store.GetCurrentUUID(), "2024_01_01_00_00_00_001");
    // Add, select, delete, rename and reset run here so that every path-building operation meets
    // the cleaned list. The delete removes Good, so the rename and the reset act on the added
    // profile.
    ASSERT_TRUE(store.AddProfile());
    store.SelectProfile(0);
    EXPECT_TRUE(store.DeleteProfile());
    EXPECT_EQ(store.RenameProfile("Renamed"), ProfileStore::kRenamed);
    EXPECT_TRUE(store.ResetProfile());

    EXPECT_EQ(TempFolder::ReadText(dir / "x.Json"), "outside");
    bool keptOriginal = false;
    for (const auto& e : fs::directory_iterator(folder)) {
        // rfind with position 0 is a starts-with test; whatever follows the dash is not checked.
        if (e.path().filename().string().rfind("ProfileList.ini.broken-", 0) == 0)
            keptOriginal = TempFolder::ReadText(e.path()) == crafted;
    }
    EXPECT_TRUE(keptOriginal);
}

// The list is damaged after it was loaded. The add works from the list the store already holds,
// keeps the damaged text under an ".unreadable-" name and rewrites a three-entry list. No name is
// numbered yet, so the new profile is profile1.
TEST_F(ProfileStoreTest, AnUnreadableListFallsBackOnTheLastKnownList) {
    WriteList({"A", "B"});
    store.InitProfilePage();
    TempFolder::WriteText(folder / "ProfileList.ini", "{ damaged");
    ASSERT_TRUE(store.AddProfile());
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"A", "B", "profile1"}));
    EXPECT_EQ(List()["profilelist"].size(), 3u);
    bool keptDamaged = false;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().rfind("ProfileList.ini.unreadable-", 0) == 0)
            keptDamaged = TempFolder::ReadText(e.path()) == "{ damaged";
    }
    EXPECT_TRUE(keptDamaged);
}

// A profilelist that is an object rather than an array counts as no list: first start runs and
// creates Profile1, and the original text is kept under a ".broken-" name first.
TEST_F(ProfileStoreTest, AListThatIsNoArrayIsKeptBeforeItIsRewritten) {
    fs::create_directories(folder);
    const std::string asObject = R"({ "profilelist" : { "profilename" : "A" }, "profileselect" : 0 })";
    TempFolder::WriteText(folder / "ProfileList.ini", asObject);
    store.InitProfilePage();
    EXPECT_EQ(store.Names(), std::vector<std::string>{"Profile1"});
    bool kept = false;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().rfind("ProfileList.ini.broken-", 0) == 0)
            kept = TempFolder::ReadText(e.path()) == asObject;
    }
    EXPECT_TRUE(kept);
}

// An add or delete cut short leaves a profile file that no entry names: it
// comes back at the next start; a file that is no profile stays as it is.
TEST_F(ProfileStoreTest, UnlistedProfileFilesAreTakenBackAtStart) {
    WriteList({"A", "B"});
    // The orphan repeats the name A and has a timestamp id that no entry lists. It is taken back
    // as "A(1)" with its own id and contents, and the selection stays at 0.
    Json::Value orphan;
    orphan["profilename"] = "A";
    orphan["profileUUID"] = "2024_02_02_00_00_00_001";
    orphan["Device"][0]["Marker"] = 42;
    json.WriteJson(folder / "2024_02_02_00_00_00_001.Json", orphan);
    // This file has an adoptable name but its text is not JSON, so it is neither listed nor
    // changed.
    TempFolder::WriteText(folder / "2024_02_02_00_00_00_002.Json", "not a profile");
    // This file holds a profile-like member, but its name is not a timestamp id, and the names
    // check shows it is not taken back.
    TempFolder::WriteText(folder / "notes.Json", R"({ "profilename" : "notes" })");

    store.InitProfilePage();
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"A", "B", "A(1)"}));
    EXPECT_EQ(List()["profilelist"][2]["profileUUID"].asString(), "2024_02_02_00_00_00_001");
    EXPECT_EQ(json.ReadJson(store.GetProfileFilePath(2))["Device"][0]["Marker"].asInt(), 42);
    EXPECT_EQ(TempFolder::ReadText(folder / "2024_02_02_00_00_00_002.Json"), "not a profile");
    EXPECT_EQ(store.GetCurSelIndex(), 0);
}

// A stored selection of 7 for two entries reads as 0. SelectProfile refuses 2 and -1, and a path
// lookup out of range returns an empty path rather than any file.
TEST_F(ProfileStoreTest, SelectionOutOfRangeIsRefused) {
    WriteList({"A", "B"}, 7);
    store.InitProfilePage();
    EXPECT_EQ(store.GetCurSelIndex(), 0);
    EXPECT_FALSE(store.SelectProfile(2));
    EXPECT_FALSE(store.SelectProfile(-1));
    EXPECT_TRUE(store.SelectProfile(1));
    EXPECT_EQ(List()["profileselect"].asInt(), 1);
    EXPECT_TRUE(store.GetProfileFilePath(5).empty());
}

}  // namespace
}  // namespace pinecrest::profiles
