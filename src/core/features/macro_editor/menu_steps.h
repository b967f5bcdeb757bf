#pragma once
// Steps made by hand: mouse buttons from the step menu and cursor moves from
// the four move buttons. Each goes right after the selected step (after the
// first when none is selected) with the constant delay, and becomes the
// selected step. The step menu also starts the recordings that insert before
// or after the selected step or replace it.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/features/macro_editor/macro_recorder.h"
#include "core/features/macro_editor/step_list.h"

namespace pinecrest::features::macro_editor {

// A cursor move button: left, right, up, down.
enum class MoveDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

// One hand-made mouse step: a mouse message with its variant (extra button
// 0 forward / 1 back; cursor move: the direction).
struct MenuMouseStep {
    uint16_t message = 0;
    int variant = 0;
};

// The steps a mouse item of the step menu inserts ("left_click": press and
// release); empty for any other name.
std::vector<MenuMouseStep> MenuItemSteps(std::string_view item);

// A recording the step menu starts ("redio_later_constant_time", "macro_action_edit", ...).
struct RecordingRequest {
    InsertKind kind = InsertKind::Append;
    DelayMode mode = DelayMode::RecordTime;
};
// `constantChecked`: whether the page's constant-time option is on (the
// record-time items follow it).
std::optional<RecordingRequest> MenuItemRecording(std::string_view item, bool constantChecked);

// A move edit's text as a distance: its integer value taken as 8 bits.
int MoveDistance(std::string_view editText);

// The step of a menu item or a move button; nothing for an unknown pair.
std::optional<MacroEvent> MenuMouseEvent(const MenuMouseStep& item, int distance, uint16_t constantDelay);

// Inserts it as the page does; false when the macro is full or the pair unknown.
bool InsertMenuMouseStep(StepList& steps, const MenuMouseStep& item, int distance, uint16_t constantDelay);

}  // namespace pinecrest::features::macro_editor
