/*
 * Turns one recorded macro step into what its row shows: a name language id, a key-or-mouse flag
 * and an action (press, release or a move distance). Key and modifier steps find their name in the
 * key code table through KeyName, mouse buttons and moves in the mouse step table. Any other step
 * type is only marked as a mouse step, with no name and no action.
 */
#include "core/features/macro_editor/step_display.h"

#include "core/keycodes/key_code_tables.h"

namespace pinecrest::features::macro_editor {

namespace {

namespace et = macros::event_type;

// Keys are matched in rows from index 8 on, by code2 with a zero code1. Modifiers are matched in
// the first eight rows, by code1 with a zero code2. The first matching row wins.
std::string_view KeyName(const macros::MacroEvent& step) {
    const auto table = keycodes::KeyCodeTable();
    if (step.type == et::kKey) {
        for (size_t row = 8; row < table.size(); ++row) {
            const auto& c = table[row].code;
            if (c.type == keycodes::assignment_type::kKeyboard && c.code1 == 0 && c.code2 == step.button)
                return table[row].languageId;
        }
    } else {
        for (size_t row = 0; row < 8 && row < table.size(); ++row) {
            const auto& c = table[row].code;
            if (c.type == keycodes::assignment_type::kKeyboard && c.code2 == 0 && c.code1 == step.button)
                return table[row].languageId;
        }
    }
    return {};
}

}  // namespace

StepDisplay DescribeStep(const macros::MacroEvent& step) {
    StepDisplay shown;
    const StepAction pressOrRelease = step.down ? StepAction::Press : StepAction::Release;
    const auto mouseRows = macros::MouseStepTable();
    switch (step.type) {
        case et::kKey:
        case et::kModifier:
            shown.nameId = KeyName(step);
            shown.action = pressOrRelease;
            break;
        case et::kMouseButton:
            shown.mouse = true;
            shown.action = pressOrRelease;
            // Only the first ten mouse rows are searched for buttons. An unknown button leaves
            // nameId empty but still shows press or release.
            for (size_t row = 0; row < 10; ++row) {
                if (mouseRows[row].code.code1 == step.button) {
                    shown.nameId = mouseRows[row].languageId;
                    break;
                }
            }
            break;
        case et::kMoveHorizontal:
        case et::kMoveVertical: {
            shown.mouse = true;
            shown.action = StepAction::Distance;
            shown.distance = step.button;
            // The direction folds into the code: a down move adds 0x80 to the event type, so type
            // t going down matches a row whose code2 is 0x80 + t.
            const int code2 = (step.down ? 0x80 : 0) + step.type;
            for (size_t row = 10; row < 14; ++row) {
                // Without a break, the last of rows 10 to 13 that shares the code supplies the
                // name.
                if (mouseRows[row].code.code2 == code2) shown.nameId = mouseRows[row].languageId;
            }
            break;
        }
        default:
            shown.mouse = true;
            break;
    }
    return shown;
}

}  // namespace pinecrest::features::macro_editor
