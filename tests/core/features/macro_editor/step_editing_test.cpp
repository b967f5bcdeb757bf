/*
 * Tests editing a StepList outside recording: inserting mouse steps from menu items, picking the
 * recording kind and timing a menu item starts, moving and deleting steps, and describing a step
 * for display. MenuItemSteps gives the mouse steps a menu id stands for. InsertMenuMouseStep adds
 * one of them after the selection with a distance and delay, then selects it, so repeated calls
 * keep the steps in order.
 */
#include <gtest/gtest.h>

#include "core/features/macro_editor/menu_steps.h"
#include "core/features/macro_editor/step_display.h"
#include "core/features/macro_editor/step_list.h"

namespace pinecrest::features::macro_editor {
namespace {

namespace et = macros::event_type;
namespace mm = mouse_message;

// Always a press; only the usage and delay vary.
MacroEvent Key(int usage, uint16_t delay = 0) { return {et::kKey, usage, true, delay}; }
const std::vector<MacroEvent> kThree{Key(4, 10), Key(5, 20), Key(6, 30)};

// Press and release both land after selected step 1 with delay 50. The selection follows each
// insert, ending at 3, so the release goes after the press.
TEST(MenuSteps, LeftClickAfterTheSecondOfThreeStepsInsertsPressAndRelease) {
    StepList steps;
    steps.Load(kThree);
    steps.Select(1);
    for (const MenuMouseStep& item : MenuItemSteps("left_click")) InsertMenuMouseStep(steps, item, 0, 50);
    const std::vector<MacroEvent> expected{Key(4, 10), Key(5, 20), {et::kMouseButton, 0x01, true, 50},
                                           {et::kMouseButton, 0x01, false, 50}, Key(6, 30)};
    EXPECT_EQ(steps.Steps(), expected);
    EXPECT_EQ(steps.Selected(), 3);
}

// MoveDistance("300") gives 44. Moving left becomes a horizontal step with its flag set. In an
// empty list the step lands at 0 and is selected.
TEST(MenuSteps, MoveLeftBy300IsAHorizontalMoveOf44) {
    StepList steps;
    const int distance = MoveDistance("300");
    EXPECT_EQ(distance, 44);
    ASSERT_TRUE(InsertMenuMouseStep(steps, {mm::kMove, static_cast<int>(MoveDirection::Left)}, distance, 50));
    EXPECT_EQ(steps.Steps(), (std::vector<MacroEvent>{{et::kMoveHorizontal, 44, true, 50}}));
    EXPECT_EQ(steps.Selected(), 0);
}

// With steps loaded but none selected, the insert goes at index 1. Moving down becomes a vertical
// step with its flag cleared.
TEST(MenuSteps, WithStepsButNoSelectionTheNewStepIsSecond) {
    StepList steps;
    steps.Load(kThree);
    InsertMenuMouseStep(steps, {mm::kMove, static_cast<int>(MoveDirection::Down)}, 7, 50);
    EXPECT_EQ(steps.Steps()[1], (MacroEvent{et::kMoveVertical, 7, false, 50}));
}

struct MenuCase {
    const char* item;
    std::vector<MacroEvent> steps;
};

class MenuItems : public testing::TestWithParam<MenuCase> {};

// Each item's steps are inserted with delay 9. Right is 0x02, middle 0x04, back 0x08 and forward
// 0x10; "click" gives press then release. Ids such as "back_sideways" or a bare "left" give no
// steps.
TEST_P(MenuItems, InsertTheirSteps) {
    StepList steps;
    for (const MenuMouseStep& item : MenuItemSteps(GetParam().item)) InsertMenuMouseStep(steps, item, 0, 9);
    EXPECT_EQ(steps.Steps(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuItems,
    testing::Values(MenuCase{"right_down", {{et::kMouseButton, 0x02, true, 9}}},
                    MenuCase{"middle_up", {{et::kMouseButton, 0x04, false, 9}}},
                    MenuCase{"forward_click", {{et::kMouseButton, 0x10, true, 9}, {et::kMouseButton, 0x10, false, 9}}},
                    MenuCase{"back_down", {{et::kMouseButton, 0x08, true, 9}}},
                    MenuCase{"back_sideways", {}}, MenuCase{"left", {}}));

// The second argument decides between ConstantTime and RecordTime for "previous_record_time". A
// "constant_time" item is ConstantTime even when it is false. "macro_action_edit" starts Replace
// with IgnoreTime. An item that only inserts steps gives no recording.
TEST(MenuRecording, ItemsStartTheirKindAndTiming) {
    EXPECT_EQ(MenuItemRecording("redio_previous_record_time", true)->mode, DelayMode::ConstantTime);
    EXPECT_EQ(MenuItemRecording("redio_previous_record_time", false)->mode, DelayMode::RecordTime);
    EXPECT_EQ(MenuItemRecording("redio_later_ignore_time", true)->kind, InsertKind::After);
    EXPECT_EQ(MenuItemRecording("redio_later_constant_time", false)->mode, DelayMode::ConstantTime);
    const auto replace = MenuItemRecording("macro_action_edit", true);
    EXPECT_EQ(replace->kind, InsertKind::Replace);
    EXPECT_EQ(replace->mode, DelayMode::IgnoreTime);
    EXPECT_FALSE(MenuItemRecording("left_click", false));
}

// At either end the moves return false and leave both the order and the selection unchanged.
TEST(StepMoves, AtTheEndsNothingMoves) {
    StepList steps;
    steps.Load(kThree);
    steps.Select(0);
    EXPECT_FALSE(steps.MoveUp());
    EXPECT_FALSE(steps.MoveToTop());
    steps.Select(2);
    EXPECT_FALSE(steps.MoveDown());
    EXPECT_FALSE(steps.MoveToBottom());
    EXPECT_EQ(steps.Steps(), kThree);
    EXPECT_EQ(steps.Selected(), 2);
}

// The selection follows the moved step. Deleting clears it to -1, so a second delete returns false
// and removes nothing.
TEST(StepMoves, TheMovedStepStaysSelected) {
    StepList steps;
    steps.Load(kThree);
    steps.Select(2);
    ASSERT_TRUE(steps.MoveToTop());
    EXPECT_EQ(steps.Steps(), (std::vector<MacroEvent>{Key(6, 30), Key(4, 10), Key(5, 20)}));
    EXPECT_EQ(steps.Selected(), 0);
    ASSERT_TRUE(steps.MoveDown());
    ASSERT_TRUE(steps.MoveToBottom());
    EXPECT_EQ(steps.Steps().back(), Key(6, 30));
    ASSERT_TRUE(steps.DeleteSelected());
    EXPECT_EQ(steps.Selected(), -1);
    EXPECT_FALSE(steps.DeleteSelected());
    EXPECT_EQ(steps.Size(), 2u);
}

// Key and modifier steps get a non-empty name id, and their flag gives Press or Release. A
// vertical step with its flag set shows as a move up with the Distance action and its amount. Type
// 2 has no name and no action.
TEST(StepDisplays, NamesAndActionColumn) {
    const StepDisplay a = DescribeStep(Key(0x04));
    EXPECT_FALSE(a.nameId.empty());
    EXPECT_FALSE(a.mouse);
    EXPECT_EQ(a.action, StepAction::Press);
    const StepDisplay ctrl = DescribeStep({et::kModifier, 0x01, false, 0});
    EXPECT_FALSE(ctrl.nameId.empty());
    EXPECT_EQ(ctrl.action, StepAction::Release);
    const StepDisplay up = DescribeStep({et::kMoveVertical, 20, true, 0});
    EXPECT_EQ(up.nameId, "mouse_move_to_up_text");
    EXPECT_EQ(up.action, StepAction::Distance);
    EXPECT_EQ(up.distance, 20);
    EXPECT_EQ(DescribeStep({et::kMouseButton, 0x08, true, 0}).nameId, "mouse_key_back");
    const StepDisplay other = DescribeStep({2, 0, true, 0});
    EXPECT_TRUE(other.nameId.empty());
    EXPECT_EQ(other.action, StepAction::None);
}

}  // namespace
}  // namespace pinecrest::features::macro_editor
