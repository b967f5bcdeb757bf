// The profile page's decisions: tabs per family, when delete and the file
// transfers may act, and the rename messages.
#include <gtest/gtest.h>

#include "core/features/profile/profile_page.h"
#include "core/profiles/profile_store.h"

namespace pinecrest::features::profile {
namespace {

TEST(ProfilePageModel, EachFamilyShowsItsOwnTabs) {
    struct Case {
        int kind;
        const char* tabs;  // '1' visible, '.' hidden; tabs 1 … 8
    };
    const Case cases[] = {
        {1, "1111...."},  // keyboard: no DPI
        {2, "11111.1."},  // mouse: tab 7 is its recoil page
        {3, "1......."},  // pad: lighting only
        {4, "1..1...."},  // lighting and system
        {5, "1......."},
        {7, "1....111"},  // headset: its own pages, no keys or macros
        {0, "11111..."},  // unknown: the mouse's set, never the headset's
        {9, "11111..."},
    };
    for (const Case& c : cases) {
        const std::array<bool, kTabCount> visible = VisibleTabs(c.kind);
        std::string shown;
        for (bool v : visible) shown += v ? '1' : '.';
        EXPECT_EQ(shown, c.tabs) << "kind " << c.kind;
    }
}

TEST(ProfilePageModel, OnlyTheMouseCallsTabSevenRecoil) {
    EXPECT_EQ(TabTextIdFor(2, 7), "tab_recoil_text");
    EXPECT_EQ(TabTextIdFor(7, 7), "");
    EXPECT_EQ(TabTextIdFor(2, 5), "");
}

TEST(ProfilePageModel, DeleteKeepsOneProfileAndTransfersNeedASelection) {
    struct Case {
        int selected, count;
        bool canDelete, canTransfer;
    };
    for (const Case& c : {Case{0, 2, true, true}, Case{1, 2, true, true}, Case{0, 1, false, true},
                          Case{-1, 3, false, false}, Case{-1, 0, false, false}}) {
        EXPECT_EQ(CanDelete(c.selected, c.count), c.canDelete) << c.selected << " of " << c.count;
        EXPECT_EQ(CanTransfer(c.selected), c.canTransfer) << c.selected;
    }
}

TEST(ProfilePageModel, RenameTellsWhyANameWasRefused) {
    EXPECT_EQ(RenameNotice(profiles::ProfileStore::kNameTaken), std::optional<std::string_view>("message_text_5"));
    EXPECT_EQ(RenameNotice(profiles::ProfileStore::kNameBlank), std::optional<std::string_view>("message_text_25"));
    EXPECT_EQ(RenameNotice(profiles::ProfileStore::kRenamed), std::nullopt);
}

}  // namespace
}  // namespace pinecrest::features::profile
