/*
 * Tests MacroNameList. The selected index must keep pointing at the same name as names are
 * removed, and additions and renames are reported to the listener. A Recorder gathers each
 * reported (change, index, name) so the test can check what was reported and what was not.
 */
#include <gtest/gtest.h>

#include "core/features/key_assignment/macro_names.h"

namespace pinecrest::features::key_assignment {
namespace {

using Names = std::vector<std::string>;

struct Recorder {
    std::vector<std::tuple<MacroNameList::Change, int, std::string>> seen;
    // The lambda captures this, so the Recorder must outlive the list that holds the listener.
    MacroNameList::Listener Listener() {
        return [this](MacroNameList::Change c, int i, const std::string& n) { seen.emplace_back(c, i, n); };
    }
};

// All five cases start from names a to d. Removing index 0 before selection 2 shifts the selection
// to 1. Removing the selected name clears it to -1, and removing one after it leaves it unchanged.
// Index -1 and index 4, one past the end, remove nothing.
TEST(MacroNameList, TheSelectionFollowsItsMacroThroughRemovals) {
    struct Case {
        const char* name;
        int selected;
        int removed;
        Names names;
        int selectedAfter;
    } cases[] = {
        {"before the selection", 2, 0, {"b", "c", "d"}, 1},
        {"the selected macro", 2, 2, {"a", "b", "d"}, -1},
        {"after the selection", 1, 3, {"a", "b", "c"}, 1},
        {"no macro chosen on the macro page", 1, -1, {"a", "b", "c", "d"}, 1},
        {"beyond the list", 1, 4, {"a", "b", "c", "d"}, 1},
    };
    for (const Case& c : cases) {
        MacroNameList list;
        list.Fill({"a", "b", "c", "d"});
        list.Select(c.selected);
        list.RemoveMacroName(c.removed);
        EXPECT_EQ(list.Names(), c.names) << c.name;
        EXPECT_EQ(list.Selected(), c.selectedAfter) << c.name;
    }
}

// Only two reports are expected, so Fill, Select and the ignored renames report nothing. Renames
// with an empty name, index -1 or index 2, equal to the size, change nothing. The selection stays
// 0 after an add at the end.
TEST(MacroNameList, AddAndRenameAreReportedAndBadRenamesIgnored) {
    MacroNameList list;
    Recorder recorder;
    list.SetListener(recorder.Listener());
    list.Fill({"a"});
    list.Select(0);
    list.AddMacroName("b");
    list.RenameMacroName(1, "bee");
    list.RenameMacroName(0, "");
    list.RenameMacroName(-1, "x");
    list.RenameMacroName(2, "x");
    EXPECT_EQ(list.Names(), (Names{"a", "bee"}));
    EXPECT_EQ(list.Selected(), 0);
    using C = MacroNameList::Change;
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0], std::make_tuple(C::Added, 1, std::string("b")));
    EXPECT_EQ(recorder.seen[1], std::make_tuple(C::Renamed, 1, std::string("bee")));
}

}  // namespace
}  // namespace pinecrest::features::key_assignment
