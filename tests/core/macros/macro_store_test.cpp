/*
 * Exercises the macro store of one device folder: macro.config holds the ordered MacroInfo list of
 * names and Guids, and each macro's steps live in <Guid>.mac beside it. LoadMacroList reads the
 * list into Macros(), and the add, import, rename and delete calls rewrite it. SaveMacro,
 * LoadMacroEvents and ExportMacro work on the .mac file that MacroFile resolves from a Guid.
 * Indexes are positions in the list, so a deletion shifts later macros down.
 */
#include "core/macros/macro_store.h"

#include <gtest/gtest.h>

#include "core/profiles/json_file.h"
#include "macro_test_folder.h"

namespace pinecrest::macros {
namespace {

using testing::TestFolder;
namespace fs = std::filesystem;

class MacroStoreTest : public ::testing::Test {
protected:
    // Writes macro.config directly, bypassing the store, so a test can start from a chosen list.
    void WriteList(const std::vector<MacroEntry>& entries) {
        Json::Value doc(Json::objectValue);
        doc["MacroInfo"] = Json::Value(Json::arrayValue);
        for (const auto& e : entries) {
            Json::Value item;
            item["MacroName"] = e.name;
            item["Guid"] = e.guid;
            doc["MacroInfo"].append(item);
        }
        ASSERT_TRUE(json.WriteJson(folder.Device() / "macro.config", doc));
    }
    Json::Value ReadList() const { return json.ReadJson(folder.Device() / "macro.config"); }

    TestFolder folder;
    profiles::CJsonFile json;
    // Built after folder, whose device folder it is given.
    MacroStore store{folder.Device()};
};

// Both a missing file and a file that does not parse give an empty list.
TEST_F(MacroStoreTest, MissingOrBrokenListReadsAsEmpty) {
    EXPECT_TRUE(store.LoadMacroList().empty());
    TestFolder::Write(folder.Device() / "macro.config", "{ not json");
    EXPECT_TRUE(store.LoadMacroList().empty());
}

// A list that does not parse is treated as empty, so the new macro lands at index 0 as macro_1.
// The damaged text first goes to exactly one sibling file whose name begins with "macro.config.".
TEST_F(MacroStoreTest, ADamagedListIsKeptAsideBeforeANewOneIsWritten) {
    const std::string damaged = R"({"MacroInfo":[{"MacroName":"mine","Guid":"g1"}, oops)";
    TestFolder::Write(folder.Device() / "macro.config", damaged);
    ASSERT_EQ(store.AddMacro(), 0u);
    EXPECT_EQ(ReadList()["MacroInfo"][0]["MacroName"], Json::Value("macro_1"));
    int keptCopies = 0;
    for (const auto& item : fs::directory_iterator(folder.Device()))
        if (item.path().filename().string().rfind("macro.config.", 0) == 0 && TestFolder::Read(item.path()) == damaged)
            ++keptCopies;
    EXPECT_EQ(keptCopies, 1);
}

TEST_F(MacroStoreTest, NewMacroTakesTheSmallestFreeNumberAndGetsAFile) {
    // Names compare ignoring case, so MACRO_3 holds number 3 and the smallest free number is 2;
    // the new macro is appended at index 2 as macro_2.
    WriteList({{"macro_1", "g1"}, {"MACRO_3", "g3"}});
    const auto index = store.AddMacro();
    ASSERT_EQ(index, 2u);
    const MacroEntry& added = store.Macros()[2];
    EXPECT_EQ(added.name, "macro_2");
    EXPECT_EQ(ReadList()["MacroInfo"][2]["MacroName"], Json::Value("macro_2"));
    EXPECT_EQ(ReadList()["MacroInfo"][2]["Guid"], Json::Value(added.guid));

    // The new .mac file repeats the name and Guid, and has Version 64 and an empty Events array.
    const Json::Value file = json.ReadJson(folder.Device() / (added.guid + ".mac"));
    EXPECT_EQ(file["MacroName"], Json::Value("macro_2"));
    EXPECT_EQ(file["Guid"], Json::Value(added.guid));
    EXPECT_EQ(file["Version"], Json::Value(64));
    EXPECT_TRUE(file["Events"].isArray() && file["Events"].empty());

    // With 1, 2 and 3 now taken, the next macro is macro_4, with a Guid of its own.
    EXPECT_EQ(store.AddMacro(), 3u);
    EXPECT_EQ(store.Macros()[3].name, "macro_4");
    EXPECT_NE(store.Macros()[3].guid, added.guid);
}

// Members of the list that the store does not use, both at top level and inside entries, survive a
// rewrite.
TEST_F(MacroStoreTest, AddingKeepsMembersItDoesNotKnow) {
    TestFolder::Write(folder.Device() / "macro.config", R"({"MacroInfo":[{"MacroName":"a","Guid":"g","Extra":1}],"Other":"x"})");
    ASSERT_TRUE(store.AddMacro());
    const Json::Value doc = ReadList();
    EXPECT_EQ(doc["Other"], Json::Value("x"));
    EXPECT_EQ(doc["MacroInfo"][0]["Extra"], Json::Value(1));
}

TEST_F(MacroStoreTest, FiftyMacrosIsTheLimit) {
    // The fifty-first add fails, an import fails too, and the list stays at fifty.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store.AddMacro()) << i;
    EXPECT_FALSE(store.AddMacro());
    EXPECT_FALSE(store.AddImportedMacro(folder.Root() / "x.mac"));
    EXPECT_EQ(store.LoadMacroList().size(), 50u);
}

TEST_F(MacroStoreTest, ImportedNamesGrowACounterPerClash) {
    // The imported name comes from the file name, not from the MacroName inside.
    const fs::path source = folder.Root() / "Combo.mac";
    const std::string text = R"({"Events":[{"Action":"down","Button":4,"Delay":"5","Type":10}],"Guid":"orig","MacroName":"Theirs","Version":64})";
    TestFolder::Write(source, text);
    // Each clash appends a counter to the name that clashed: Combo is taken, so the second import
    // is Combo_1; then Combo_1 is taken too, so the third is Combo_1_2.
    const char* expected[] = {"Combo", "Combo_1", "Combo_1_2"};
    for (size_t i = 0; i < 3; ++i) {
        const auto index = store.ImportMacro(source);
        ASSERT_EQ(index, i);
        EXPECT_EQ(store.Macros()[i].name, expected[i]);
        // Copied unchanged: the file keeps its own name and Guid until saved.
        EXPECT_EQ(TestFolder::Read(*store.MacroFile(i)), text);
    }
    // Steps load from the copy, with the text Delay "5" read as 5.
    const auto steps = store.LoadMacroEvents(0);
    ASSERT_TRUE(steps && steps->size() == 1);
    EXPECT_EQ((*steps)[0], (MacroEvent{10, 4, true, 5}));
}

TEST_F(MacroStoreTest, ImportRefusesWhatIsNotAMacroFile) {
    // Text that is not JSON, a missing file and a directory are all refused, and none adds
    // anything.
    const fs::path garbage = folder.Root() / "junk.mac";
    TestFolder::Write(garbage, "not json at all");
    EXPECT_FALSE(store.ImportMacro(garbage));
    EXPECT_FALSE(store.ImportMacro(folder.Root() / "missing.mac"));
    EXPECT_FALSE(store.ImportMacro(folder.Root()));
    EXPECT_TRUE(store.LoadMacroList().empty());
}

TEST_F(MacroStoreTest, RenameRefusesBlankAndTakenNames) {
    WriteList({{"Alpha", "g1"}, {"beta", "g2"}});
    store.LoadMacroList();
    // Run in order on macro 0: blank and space-only names fail, and names already taken fail even
    // when the match is the macro's own name, ignoring case. Only Gamma renames.
    const struct { const char* name; RenameResult result; } cases[] = {
        {"", RenameResult::Blank},       {"   ", RenameResult::Blank},
        {"BETA", RenameResult::Duplicate}, {"alpha", RenameResult::Duplicate},  // its own name too
        {"Gamma", RenameResult::Renamed},
    };
    for (const auto& c : cases) EXPECT_EQ(store.RenameMacro(0, c.name), c.result) << c.name;
    // Index 5 is past the two macros; the list keeps Gamma with its old Guid.
    EXPECT_EQ(store.RenameMacro(5, "Delta"), RenameResult::NoSuchMacro);
    EXPECT_EQ(ReadList()["MacroInfo"][0]["MacroName"], Json::Value("Gamma"));
    EXPECT_EQ(ReadList()["MacroInfo"][0]["Guid"], Json::Value("g1"));
}

TEST_F(MacroStoreTest, DeleteRemovesEntryAndFile) {
    ASSERT_TRUE(store.AddMacro());
    ASSERT_TRUE(store.AddMacro());
    const fs::path first = *store.MacroFile(0);
    const std::string secondGuid = store.Macros()[1].guid;
    ASSERT_TRUE(fs::exists(first));
    // Deleting 0 removes its .mac file and shifts the second macro to index 0, so index 1 no
    // longer exists.
    EXPECT_TRUE(store.DeleteMacro(0));
    EXPECT_FALSE(fs::exists(first));
    ASSERT_EQ(ReadList()["MacroInfo"].size(), 1u);
    EXPECT_EQ(ReadList()["MacroInfo"][0]["Guid"], Json::Value(secondGuid));
    EXPECT_FALSE(store.DeleteMacro(1));
}

TEST_F(MacroStoreTest, StepsRoundTripAndTheStepLimitHolds) {
    ASSERT_TRUE(store.AddMacro());
    // Steps as {type, code, pressed, delay}, including the largest delay, 65535.
    const std::vector<MacroEvent> steps = {{10, 4, true, 50}, {10, 4, false, 0}, {9, 0x02, true, 65535}, {1, 0x01, true, 3}};
    EXPECT_EQ(store.SaveMacro(0, steps), SaveResult::Saved);
    EXPECT_EQ(store.LoadMacroEvents(0), steps);
    const Json::Value file = json.ReadJson(*store.MacroFile(0));
    // A zero delay is written as the text "0", and saving keeps the macro's name.
    EXPECT_EQ(file["Events"][1]["Delay"], Json::Value("0"));
    EXPECT_EQ(file["MacroName"], Json::Value("macro_1"));

    // A save takes at most 4000 steps; 4001 is refused, and the file keeps the previous 4000.
    EXPECT_EQ(store.SaveMacro(0, std::vector<MacroEvent>(4000)), SaveResult::Saved);
    EXPECT_EQ(store.SaveMacro(0, std::vector<MacroEvent>(4001)), SaveResult::TooManySteps);
    EXPECT_EQ(store.LoadMacroEvents(0)->size(), 4000u);  // the refused save lost nothing
    // Index 3 is past the one macro.
    EXPECT_EQ(store.SaveMacro(3, steps), SaveResult::NoSuchMacro);
}

// A listed Guid with no .mac file gives an empty step list, not the failure that a bad Guid gives.
TEST_F(MacroStoreTest, MissingMacroFileGivesNoSteps) {
    WriteList({{"a", "2024_01_01_00_00_00_000"}});
    store.LoadMacroList();
    const auto steps = store.LoadMacroEvents(0);
    ASSERT_TRUE(steps);
    EXPECT_TRUE(steps->empty());
}

TEST_F(MacroStoreTest, ExportCopiesTheFileUnchanged) {
    ASSERT_TRUE(store.AddMacro());
    ASSERT_EQ(store.SaveMacro(0, {{10, 5, true, 1}}), SaveResult::Saved);
    const fs::path target = folder.Root() / "out.mac";
    EXPECT_TRUE(store.ExportMacro(0, target));
    // The export is a byte-for-byte copy of the macro file.
    EXPECT_EQ(TestFolder::Read(target), TestFolder::Read(*store.MacroFile(0)));
    EXPECT_FALSE(store.ExportMacro(1, folder.Root() / "none.mac"));
}

TEST_F(MacroStoreTest, CraftedGuidsNeverNameAFile) {
    // A file beside the data folder that a "../x" Guid would reach.
    const fs::path outside = folder.Root() / "x.mac";
    TestFolder::Write(outside, R"({"Events":[{"Action":"down","Button":4,"Delay":"1","Type":10}]})");
    const std::string outsideText = TestFolder::Read(outside);
    // Guids with a parent step, an absolute path, only dots, nothing at all, or an embedded NUL
    // are each listed, but none resolves to a file.
    WriteList({{"evil", "../x"}, {"abs", "/tmp/x"}, {"dots", ".."}, {"empty", ""}, {"nul", std::string("a\0b", 3)}});
    ASSERT_EQ(store.LoadMacroList().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Every file operation refuses them: no path, no steps, BadGuid on save and no export.
        EXPECT_FALSE(store.MacroFile(i)) << i;
        EXPECT_FALSE(store.LoadMacroEvents(i)) << i;
        EXPECT_EQ(store.SaveMacro(i, {}), SaveResult::BadGuid) << i;
        EXPECT_FALSE(store.ExportMacro(i, folder.Root() / "out.mac")) << i;
    }
    EXPECT_TRUE(store.DeleteMacro(0));  // the entry goes, the file it named stays
    EXPECT_EQ(TestFolder::Read(outside), outsideText);
    // No refused export created the target.
    EXPECT_FALSE(fs::exists(folder.Root() / "out.mac"));
}

}  // namespace
}  // namespace pinecrest::macros
