/*
 * Tests the macro page model on a temporary test folder: importing macro files against the step
 * limit and unreadable input, saving and reloading edited steps, and renaming and deleting the
 * selected macro. Each test calls LoadList first, so the model reads the folder's list before
 * making any change.
 */
#include "core/features/macro_editor/macro_page_model.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/macros/macro_test_folder.h"
#include "core/profiles/json_file.h"

namespace pinecrest::features::macro_editor {
namespace {

namespace et = macros::event_type;

// A macro file with `steps` key presses.
std::filesystem::path WriteMacroFile(const std::filesystem::path& path, size_t steps) {
    // Builds a document with a MacroName and an Events array of identical key-down steps (usage 4,
    // delay 1) and writes it with CJsonFile, so the tests differ only in the step count.
    Json::Value doc(Json::objectValue);
    doc["MacroName"] = "Long";
    Json::Value& events = doc["Events"] = Json::Value(Json::arrayValue);
    for (size_t i = 0; i < steps; ++i) events.append(macros::MacroEventToJson({et::kKey, 4, true, 1}));
    profiles::CJsonFile().WriteJson(path, doc);
    return path;
}

class MacroPage : public testing::Test {
protected:
    macros::testing::TestFolder folder_;
    ManualClock clock_;
    MacroPageModel model_{folder_.Device(), "macro.config", clock_};
};

// One step over the limit is refused with TooManySteps. The macro list stays empty and the list
// file is never created, so the check comes before anything is written.
TEST_F(MacroPage, AFileWithMoreStepsThanAMacroHoldsIsRefusedBeforeAnythingIsWritten) {
    model_.LoadList();
    const auto source = WriteMacroFile(folder_.Root() / "Long.mac", macros::kMaxMacroSteps + 1);
    EXPECT_EQ(model_.Import(source), ImportOutcome::TooManySteps);
    EXPECT_TRUE(model_.Macros().empty());
    EXPECT_FALSE(std::filesystem::exists(model_.Store().ListFilePath()));
}

// Exactly kMaxMacroSteps is accepted. The import becomes entry 0, is selected, takes its name from
// MacroName, and loads every step.
TEST_F(MacroPage, AFileAtTheLimitIsImportedAndSelected) {
    model_.LoadList();
    const auto source = WriteMacroFile(folder_.Root() / "Long.mac", macros::kMaxMacroSteps);
    ASSERT_EQ(model_.Import(source), ImportOutcome::Imported);
    EXPECT_EQ(model_.SelectedMacro(), 0);
    EXPECT_EQ(model_.Macros()[0].name, "Long");
    EXPECT_EQ(model_.Steps().Size(), macros::kMaxMacroSteps);
}

// A truncated JSON array and a path that does not exist both come back as Unreadable, and neither
// adds an entry.
TEST_F(MacroPage, ImportRefusesWhatIsNotAMacroFile) {
    model_.LoadList();
    const auto bad = folder_.Root() / "bad.mac";
    std::ofstream(bad) << "[1, 2";
    EXPECT_EQ(model_.Import(bad), ImportOutcome::Unreadable);
    EXPECT_EQ(model_.Import(folder_.Root() / "missing.mac"), ImportOutcome::Unreadable);
    EXPECT_TRUE(model_.Macros().empty());
}

// Wiping the in-memory steps after Save and then calling ReloadSteps must bring back both steps
// with their types, codes, flags and delays.
TEST_F(MacroPage, EditedStepsSurviveSaveAndReload) {
    model_.LoadList();
    ASSERT_TRUE(model_.AddMacro());
    model_.Steps().Load({{et::kKey, 4, true, 120}, {et::kMoveHorizontal, 44, true, 50}});
    ASSERT_EQ(model_.Save(), macros::SaveResult::Saved);
    model_.Steps().DeleteAll();
    model_.ReloadSteps();
    EXPECT_EQ(model_.Steps().Steps(),
              (std::vector<MacroEvent>{{et::kKey, 4, true, 120}, {et::kMoveHorizontal, 44, true, 50}}));
}

// Renaming the selected macro to a name already in the list gives Duplicate. After the selected
// second macro is deleted, the selection falls back to index 0. With no selection (-1),
// DeleteSelected reports NoSuchMacro.
TEST_F(MacroPage, RenameAndDeleteWorkOnTheSelectedMacro) {
    model_.LoadList();
    model_.AddMacro();
    model_.AddMacro();
    EXPECT_EQ(model_.RenameSelected("MACRO_1"), macros::RenameResult::Duplicate);
    EXPECT_EQ(model_.RenameSelected("Combo"), macros::RenameResult::Renamed);
    EXPECT_EQ(model_.Macros()[1].name, "Combo");
    EXPECT_EQ(model_.DeleteSelected({}, [] { return true; }), macros::MacroDeletion::Deleted);
    ASSERT_EQ(model_.Macros().size(), 1u);
    EXPECT_EQ(model_.SelectedMacro(), 0);
    model_.SelectMacro(-1);
    EXPECT_EQ(model_.DeleteSelected({}, [] { return true; }), macros::MacroDeletion::NoSuchMacro);
}

}  // namespace
}  // namespace pinecrest::features::macro_editor
