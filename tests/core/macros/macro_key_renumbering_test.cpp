/*
 * Checks what happens to key assignments when a macro is deleted. RenumberAfterMacroDeleted fixes
 * one key, and DeleteMacroEverywhere applies it to every profile file of a device and removes the
 * macro, asking a callback first only when the current profile uses the macro.
 * ProfileFilesOfDevice lists which profile files take part. Profiles are JSON files whose
 * Device[0].KeyList entries hold packed Assignment and DefaultAssignment values.
 */
#include "core/macros/macro_key_renumbering.h"

#include <gtest/gtest.h>

#include "core/macros/macro_store.h"
#include "core/profiles/json_file.h"
#include "macro_test_folder.h"

namespace pinecrest::macros {
namespace {

using keycodes::KeyAssignment;
using keycodes::PackAssignment;
using testing::TestFolder;
namespace fs = std::filesystem;

constexpr KeyAssignment kDefaultA{0x20, 0, 0x04};
constexpr KeyAssignment kDefaultB{0x20, 0, 0x05};

// code1 is the macro index; code2 is fixed at 1, so only the index and the type vary between
// cases.
KeyAssignment Macro(uint8_t n, uint8_t type = 0x70) { return {type, n, 1}; }

TEST(RenumberAfterMacroDeleted, FollowsTheDeletedMacro) {
    // When index 2 is deleted, a key on macro 2 falls back to the default passed in, and a key on
    // 3 moves to 2 for both macro types. A key on 1 and a non-macro key stay as they are and
    // report no change.
    const struct { KeyAssignment before; KeyAssignment after; bool changed; } cases[] = {
        {Macro(2), kDefaultA, true},          // bound to the deleted macro: default again
        {Macro(3), Macro(2), true},           // later macro moves down
        {Macro(3, 0x71), Macro(2, 0x71), true},
        {Macro(1), Macro(1), false},          // earlier macro stays
        {{0x20, 3, 0x04}, {0x20, 3, 0x04}, false},  // not a macro key
    };
    for (const auto& c : cases) {
        KeyAssignment key = c.before;
        EXPECT_EQ(RenumberAfterMacroDeleted(key, kDefaultA, 2), c.changed);
        EXPECT_EQ(key, c.after);
    }
}

class MacroDeletionTest : public ::testing::Test {
protected:
    // Four macros are added first, giving indexes 0 to 3 in each test.
    void SetUp() override {
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(store.AddMacro());
    }
    // Writes a profile whose keys alternate defaults by position, A at even and B at odd indexes,
    // so a key reset by a deletion shows which position it held.
    fs::path Profile(const std::string& uuid, const std::vector<KeyAssignment>& keys) {
        Json::Value doc;
        doc["profileUUID"] = uuid;
        Json::Value& list = doc["Device"][0]["KeyList"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < keys.size(); ++i) {
            Json::Value entry;
            entry["Assignment"] = PackAssignment(keys[i]);
            entry["DefaultAssignment"] = PackAssignment(i % 2 ? kDefaultB : kDefaultA);
            list.append(entry);
        }
        const fs::path path = folder.Device() / (uuid + ".Json");
        EXPECT_TRUE(json.WriteJson(path, doc));
        return path;
    }
    // Reads the packed assignments back in list order.
    std::vector<KeyAssignment> Keys(const fs::path& profile) const {
        std::vector<KeyAssignment> keys;
        const Json::Value list = json.ReadJson(profile)["Device"][0]["KeyList"];
        for (const auto& e : list) keys.push_back(keycodes::UnpackAssignment(e["Assignment"].asUInt()));
        return keys;
    }

    // Declared before store, which is built from folder.Device() and so needs folder constructed
    // first.
    TestFolder folder;
    profiles::CJsonFile json;
    MacroStore store{folder.Device()};
};

// Macro 2 is deleted. In p1 the key on 3 becomes 2, and the key on 2 at odd position 1 falls back
// to kDefaultB; in p2 the key on 2 at position 0 gets kDefaultA. p3 has nothing at 2 or above, and
// its file text stays the same byte for byte.
TEST_F(MacroDeletionTest, RenumbersEveryProfileOfTheDevice) {
    const fs::path current = Profile("p1", {Macro(3), Macro(2), {0x20, 0, 0x06}});
    const fs::path other = Profile("p2", {Macro(2), Macro(3, 0x71), Macro(0)});
    const fs::path untouched = Profile("p3", {Macro(0), Macro(1)});
    const std::string untouchedText = TestFolder::Read(untouched);
    const std::string deletedGuid = store.Macros()[2].guid;
    int asked = 0;

    // The callback counts its calls and agrees; it is asked once, because the current profile uses
    // macro 2.
    EXPECT_EQ(DeleteMacroEverywhere(store, 2, {current, other, untouched}, current, [&] { return ++asked, true; }),
              MacroDeletion::Deleted);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Keys(current), (std::vector<KeyAssignment>{Macro(2), kDefaultB, {0x20, 0, 0x06}}));
    EXPECT_EQ(Keys(other), (std::vector<KeyAssignment>{kDefaultA, Macro(2, 0x71), Macro(0)}));
    EXPECT_EQ(TestFolder::Read(untouched), untouchedText);
    EXPECT_EQ(store.LoadMacroList().size(), 3u);
    for (const auto& e : store.Macros()) EXPECT_NE(e.guid, deletedGuid);
    EXPECT_FALSE(fs::exists(folder.Device() / (deletedGuid + ".mac")));
}

// Refusing for the current profile leaves every profile file and the macro list as they were.
TEST_F(MacroDeletionTest, DecliningForTheCurrentProfileChangesNothingAnywhere) {
    const fs::path current = Profile("p1", {Macro(2)});
    const fs::path other = Profile("p2", {Macro(3), Macro(2)});
    const std::string otherText = TestFolder::Read(other);

    EXPECT_EQ(DeleteMacroEverywhere(store, 2, {current, other}, current, [] { return false; }), MacroDeletion::Declined);
    EXPECT_EQ(TestFolder::Read(other), otherText);
    EXPECT_EQ(Keys(current), (std::vector<KeyAssignment>{Macro(2)}));
    EXPECT_EQ(store.LoadMacroList().size(), 4u);
}

TEST_F(MacroDeletionTest, NoQuestionWhenTheCurrentProfileDoesNotUseTheMacro) {
    const fs::path current = Profile("p1", {Macro(1)});
    // The current profile only uses macro 1, so the callback must not be called.
    EXPECT_EQ(DeleteMacroEverywhere(store, 2, {current}, current, [] {
                  ADD_FAILURE() << "asked without need";
                  return false;
              }),
              MacroDeletion::Deleted);
    // Index 7 is past the four macros; an empty callback is passed and the result is NoSuchMacro.
    EXPECT_EQ(DeleteMacroEverywhere(store, 7, {current}, current, {}), MacroDeletion::NoSuchMacro);
}

// ProfileFilesOfDevice reads ProfileList.ini and turns ids into <id>.Json paths in list order.
// Here the id with path parts, the id p2 and the entry with no id are all dropped, and a folder
// that does not exist gives an empty list.
TEST(ProfileFilesOfDevice, ListsSafeProfileIdentifiersOnly) {
    TestFolder folder;
    TestFolder::Write(folder.Device() / "ProfileList.ini",
                      R"({"profilelist":[{"profileUUID":"2024_01_01_00_00_00_001"},{"profileUUID":"../../etc/passwd"},)"
                      R"({"profileUUID":"2024_01_01_00_00_00_002"},{"profileUUID":"p2"},{"profilename":"no id"}],"profileselect":0})");
    EXPECT_EQ(ProfileFilesOfDevice(folder.Device()),
              (std::vector<fs::path>{folder.Device() / "2024_01_01_00_00_00_001.Json", folder.Device() / "2024_01_01_00_00_00_002.Json"}));
    EXPECT_TRUE(ProfileFilesOfDevice(folder.Root() / "nowhere").empty());
}

}  // namespace
}  // namespace pinecrest::macros
