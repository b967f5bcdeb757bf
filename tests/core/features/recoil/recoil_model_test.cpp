/*
 * Exercises the recoil editor's conversion between macro move events and editable steps, its path
 * and number-text helpers, and RecoilModel's editing, saving, importing and exporting of patterns
 * on disk. TempFolder gives each test its own directory, and ReadAll and WriteAll move whole files
 * as raw bytes so stored contents can be planted or compared. Model tests build a RecoilModel over
 * a folder (or an empty path), pick a pattern with SelectPattern, change it only through
 * InsertStep and EditSelected, and then check Steps, LoadProblems and the files written by Save or
 * Export. The tests in the second half depend on that order: select, then insert or reset, then
 * edit the selected step.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/devices/mouse/mouse_recoil.h"
#include "core/features/recoil/recoil_model.h"

namespace pinecrest::features::recoil {
namespace {

namespace fs = std::filesystem;

// Owns one scratch directory for the lifetime of a test, so files written by one test are never
// seen by another.
class TempFolder {
public:
    TempFolder() {
        // The gtest random seed and the current test's name both go into the folder name, so
        // different tests, and runs with different seeds, never share a directory.
        path_ = fs::temp_directory_path() /
                ("recoil_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left behind by an earlier run that had the same seed and
        // test name, so every test starts from an empty folder.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // SaveIntoAFolderThatIsGoneKeepsTheChangesUnsaved relies on this removal to obtain a path that
    // no longer exists.
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode keeps the bytes exactly as stored, so two exports can be compared byte for byte.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file is truncated before writing, so a shorter case replaces a longer one completely, and
// empty text leaves an empty file.
void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

TEST(RecoilSteps, EventsBackToTheSameEventsAcrossEveryStepShape) {
    using macros::MacroEvent;
    namespace et = macros::event_type;
    // x+y pair, x alone with a delay before a y (must not merge), y alone,
    // negative distances, a zero-delay x at the very end.
    const std::vector<MacroEvent> events = {
        {et::kMoveHorizontal, 2, true, 0},  {et::kMoveVertical, 5, false, 30},
        {et::kMoveHorizontal, 1, false, 20}, {et::kMoveVertical, 7, true, 10},
        {et::kMoveVertical, 255, false, 65535}, {et::kMoveHorizontal, 3, false, 0},
    };
    std::vector<RecoilStep> steps;
    // Six events become five steps: only the leading x, whose delay is 0, merges with the y after
    // it. The x with a delay of 20 stays on its own, and the final zero-delay x has no y after it
    // to merge with.
    ASSERT_TRUE(EventsToSteps(events, steps));
    ASSERT_EQ(steps.size(), 5u);
    // The event's true flag turns its distance negative, so 2 becomes x = -2. The merged step
    // takes the y's delay of 30, and the x's zero delay leaves no trace.
    EXPECT_EQ(steps[0], (RecoilStep{true, -2, true, 5, 30}));
    EXPECT_EQ(steps[1], (RecoilStep{true, 1, false, 0, 20}));
    EXPECT_EQ(steps[2], (RecoilStep{false, 0, true, -7, 10}));
    // Converting back has to split the merged step into the same two events and restore the 255
    // distance and the 65535 delay unchanged.
    EXPECT_EQ(StepsToEvents(steps), events);
}

TEST(RecoilSteps, OtherEventsAreRefusedAndLeaveTheSteps) {
    std::vector<RecoilStep> steps{{false, 0, true, 4, 10}};
    const std::vector<macros::MacroEvent> key = {{macros::event_type::kKey, 4, true, 10}};
    // A key event cannot become a step, so the call fails and must leave the step already in the
    // vector untouched rather than clearing it.
    EXPECT_FALSE(EventsToSteps(key, steps));
    EXPECT_EQ(steps.size(), 1u);
}

TEST(RecoilSteps, PathAddsUpTheMovesAndDelays) {
    const std::vector<RecoilStep> steps = {{false, 9, true, 3, 50}, {true, -2, true, 4, 50}, {true, 900, false, 8, 10}};
    // The path holds the origin plus one point per step, so three steps give four points. Times
    // accumulate as 50 + 50 + 10 = 110.
    const auto path = PathOf(steps);
    ASSERT_EQ(path.size(), 4u);
    // The first step has x turned off, so its 9 is ignored and the point keeps x = 0; its y of 3
    // still counts.
    EXPECT_EQ(path[1].x, 0);  // x not moved although a value is kept
    EXPECT_EQ(path[2].x, -2);
    EXPECT_EQ(path[2].y, 7);
    // The x of 900 is cut to kMaxDistance before it is added. The third step's y of 8 is turned
    // off, so y stays at 3 + 4 = 7.
    EXPECT_EQ(path[3].x, -2 + kMaxDistance);  // clamped to one byte
    EXPECT_EQ(path[3].y, 7);
    EXPECT_EQ(path[3].time, 110u);
}

TEST(RecoilSteps, SignedEditText) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"12", 12}, {" -7", -7}, {"+3x", 3}, {"", 0}, {"abc", 0}, {"-99999999999999", -255}, {"300", 255}};
    // Leading spaces and a sign are accepted, and parsing stops at the first non-digit, so "+3x"
    // gives 3. Empty or non-numeric text gives 0, and results, overflow included, are clamped to
    // ±kMaxDistance, which the "300" case shows to be 255.
    for (const Case& c : cases) EXPECT_EQ(ParseSigned(c.text, kMaxDistance), c.value) << c.text;
}

TEST(RecoilModel, EditsSurviveSaveAndANewModelOverTheSameFolder) {
    TempFolder folder;
    {
        RecoilModel model(folder.path());
        // On the empty pattern, AtEnd adds a step and selects it. BeforeSelected then puts a new
        // step in front and selects that one, which is why the y-only step comes first in the
        // expected list.
        model.SelectPattern(2);
        ASSERT_TRUE(model.InsertStep(InsertPlace::AtEnd));
        ASSERT_TRUE(model.EditSelected({true, -4, true, 9, 40}));
        ASSERT_TRUE(model.InsertStep(InsertPlace::BeforeSelected));
        ASSERT_TRUE(model.EditSelected({false, 0, true, 2, 15}));
        EXPECT_TRUE(model.HasUnsavedChanges());
        ASSERT_TRUE(model.Save());
        EXPECT_FALSE(model.HasUnsavedChanges());
    }
    // A second model over the same folder must read back exactly what Save wrote, with no load
    // problems, and the untouched pattern 0 must stay empty.
    RecoilModel restarted(folder.path());
    EXPECT_TRUE(restarted.LoadProblems().empty());
    const std::vector<RecoilStep> expected = {{false, 0, true, 2, 15}, {true, -4, true, 9, 40}};
    EXPECT_EQ(restarted.Steps(2), expected);
    EXPECT_TRUE(restarted.Steps(0).empty());
    // The driver's image reads the same files: 3 events in pattern 2.
    EXPECT_EQ(devices::LoadRecoilPatterns(folder.path())[2].size(), 3u);
}

TEST(RecoilModel, InsertAndDeleteFollowTheSelection) {
    // An empty path means no folder is used. With no steps yet, delete and edit both fail.
    RecoilModel model({});
    EXPECT_FALSE(model.DeleteSelected());
    EXPECT_FALSE(model.EditSelected({}));
    // Each insert selects the new step, so every EditSelected below changes the step that was just
    // inserted.
    ASSERT_TRUE(model.InsertStep(InsertPlace::AfterSelected));  // empty pattern: a default step
    ASSERT_TRUE(model.EditSelected({false, 0, true, 1, 10}));
    ASSERT_TRUE(model.InsertStep(InsertPlace::AfterSelected));
    ASSERT_TRUE(model.EditSelected({false, 0, true, 2, 10}));
    model.SelectStep(0);
    ASSERT_TRUE(model.InsertStep(InsertPlace::BeforeSelected));
    ASSERT_TRUE(model.EditSelected({false, 0, true, 0, 10}));
    auto ys = [&] {
        std::vector<int> out;
        for (const auto& s : model.Steps()) out.push_back(s.y);
        return out;
    };
    // The step inserted before index 0 with y = 0 takes index 0 and stays selected.
    EXPECT_EQ(ys(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(model.SelectedStep(), 0u);
    model.SelectStep(2);
    ASSERT_TRUE(model.DeleteSelected());  // the last: selection moves back
    EXPECT_EQ(model.SelectedStep(), 1u);
    model.SelectStep(0);
    ASSERT_TRUE(model.DeleteSelected());  // the first: the next takes its place
    EXPECT_EQ(ys(), (std::vector<int>{1}));
    EXPECT_EQ(model.SelectedStep(), 0u);
}

// The first step is edited to y only, so each later insert adds exactly one event until
// kMaxPatternEvents is reached. The limit is counted in events, not steps.
TEST(RecoilModel, AFullPatternTakesNoMoreEvents) {
    RecoilModel model({});
    ASSERT_TRUE(model.InsertStep(InsertPlace::AtEnd));
    ASSERT_TRUE(model.EditSelected({false, 0, true, 1, 1}));
    while (model.Steps().size() < kMaxPatternEvents) ASSERT_TRUE(model.InsertStep(InsertPlace::AtEnd));
    EXPECT_FALSE(model.InsertStep(InsertPlace::AtEnd));
    // A second axis would make the selected step two events.
    EXPECT_FALSE(model.EditSelected({true, 1, true, 1, 1}));
    EXPECT_EQ(model.Steps().size(), kMaxPatternEvents);
}

TEST(RecoilModel, ResetBringsTheGunPresetBackAndPatternsStayApart) {
    RecoilModel model({});
    model.SelectPattern(1);
    // ResetPattern changes only the selected pattern 1; pattern 0 has to stay empty.
    model.ResetPattern();
    EXPECT_EQ(model.Steps(), PresetPattern(1));
    EXPECT_FALSE(model.Steps().empty());
    EXPECT_TRUE(model.Steps(0).empty());
    model.NextPattern();
    model.NextPattern();
    model.NextPattern();
    // Three advances starting from pattern 1 end on the last pattern index.
    EXPECT_EQ(model.SelectedPattern(), kPatternCount - 1);
    for (size_t p = 0; p < kPatternCount; ++p) {
        const auto preset = PresetPattern(p);
        // Every preset has to fit within the event limit, or resetting to it would make a pattern
        // the model itself refuses.
        EXPECT_LE(EventCount(std::span(preset)), kMaxPatternEvents);
    }
}

TEST(RecoilModel, ExportThenImportGivesTheSameFile) {
    TempFolder folder;
    RecoilModel model(folder.path());
    model.SelectPattern(3);
    model.ResetPattern();
    ASSERT_TRUE(model.EditSelected({true, -3, true, 12, 99}));
    const fs::path first = folder.path() / "first.shoot";
    const fs::path second = folder.path() / "second.shoot";
    ASSERT_TRUE(model.Export(first));

    RecoilModel other(folder.path());
    other.SelectPattern(0);
    // Import returns nullopt on success and fills the selected pattern 0 with pattern 3's edited
    // steps.
    ASSERT_EQ(other.Import(first), std::nullopt);
    EXPECT_EQ(other.Steps(0), model.Steps(3));
    ASSERT_TRUE(other.Export(second));
    // Exporting the imported steps must give back a byte-identical file, so the export format
    // cannot depend on which pattern holds the steps.
    EXPECT_EQ(ReadAll(first), ReadAll(second));
}

TEST(RecoilModel, BadFilesAreRefusedWithTheirReasonAndChangeNothing) {
    TempFolder folder;
    // This single event should become one y-only step of 3 with a delay of 40, as the last check
    // shows. Its delay is written as a string, while the number -5 in a later case is refused.
    const std::string good = R"({"Events":[{"Action":"up","Button":3,"Delay":"40","Type":5}]})";
    std::string huge = R"({"Events":[)";
    // The loop writes kMaxPatternEvents + 1 events, one more than a pattern can take.
    for (size_t i = 0; i <= kMaxPatternEvents; ++i)
        huge += std::string(i ? "," : "") + R"({"Action":"up","Button":1,"Delay":"1","Type":5})";
    huge += "]}";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), file_message::kNotPattern},
        {"empty", "", file_message::kNotPattern},
        {"not an object", "[1,2,3]", file_message::kNotPattern},
        {"no events", R"({"Steps":[]})", file_message::kNotPattern},
        {"events not a list", R"({"Events":{"a":1}})", file_message::kNotPattern},
        {"distance beyond a byte", R"({"Events":[{"Action":"up","Button":256,"Delay":"1","Type":5}]})",
         file_message::kNotPattern},
        {"negative delay", R"({"Events":[{"Action":"up","Button":1,"Delay":-5,"Type":5}]})", file_message::kNotPattern},
        {"delay beyond 16 bits", R"({"Events":[{"Action":"up","Button":1,"Delay":"65536","Type":5}]})",
         file_message::kNotPattern},
        {"unknown action", R"({"Events":[{"Action":"hold","Button":1,"Delay":"1","Type":5}]})",
         file_message::kNotPattern},
        {"trailing garbage", good + "xyz", file_message::kNotPattern},
        {"key press", R"({"Events":[{"Action":"down","Button":4,"Delay":"1","Type":10}]})", file_message::kNotMoves},
        {"too many events", huge, file_message::kTooManySteps},
        {"larger than any pattern", std::string(kMaxFileBytes + 1, ' '), file_message::kUnreadable},
    };
    RecoilModel model(folder.path());
    model.ResetPattern();
    const auto before = model.Steps();
    // Every case overwrites the same file and expects Import to give its reason and leave the
    // current steps as they were.
    for (const Case& c : cases) {
        const fs::path file = folder.path() / "bad.shoot";
        WriteAll(file, c.text);
        EXPECT_EQ(model.Import(file), std::optional<std::string>(c.message)) << c.name;
        EXPECT_EQ(model.Steps(), before) << c.name;
    }
    // A missing file gives the same message as one larger than kMaxFileBytes.
    EXPECT_EQ(model.Import(folder.path() / "missing.shoot"), std::optional<std::string>(file_message::kUnreadable));
    WriteAll(folder.path() / "good.shoot", good);
    EXPECT_EQ(model.Import(folder.path() / "good.shoot"), std::nullopt);
    EXPECT_EQ(model.Steps(), (std::vector<RecoilStep>{{false, 0, true, 3, 40}}));
}

TEST(RecoilModel, ABadStoredFileIsReportedAndKeptUntilTheNextSave) {
    TempFolder folder;
    const fs::path stored = folder.path() / devices::RecoilFileName(1);
    // A pattern file cut off in the middle, planted before the model is created.
    WriteAll(stored, R"({"Events":[{"Action":"up")");
    RecoilModel model(folder.path());
    EXPECT_EQ(model.LoadProblems(), (std::vector<std::string>{file_message::kNotPattern}));
    EXPECT_TRUE(model.Steps(1).empty());
    // Loading reports the problem and leaves pattern 1 empty, but never rewrites the broken file;
    // only a later Save would replace it.
    EXPECT_EQ(ReadAll(stored), R"({"Events":[{"Action":"up")");
}

TEST(RecoilModel, SaveIntoAFolderThatIsGoneKeepsTheChangesUnsaved) {
    fs::path gone;
    {
        TempFolder folder;
        // The folder is removed when this block ends, so gone names a directory that no longer
        // exists.
        gone = folder.path();
    }
    RecoilModel model(gone);
    model.ResetPattern();
    // A failed Save must keep HasUnsavedChanges true so the edits are not treated as stored.
    EXPECT_FALSE(model.Save());
    EXPECT_TRUE(model.HasUnsavedChanges());
}

}  // namespace
}  // namespace pinecrest::features::recoil
