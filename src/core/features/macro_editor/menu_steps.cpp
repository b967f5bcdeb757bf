/*
 * Builds hand-made mouse and cursor-move steps from step-menu item names and move-edit text, and
 * maps the recording items to an insert kind and delay mode. MenuItemSteps and MoveDistance supply
 * the inputs, MenuMouseEvent turns one of them into a step, and InsertMenuMouseStep places it in
 * the StepList.
 */
#include "core/features/macro_editor/menu_steps.h"

#include <array>
#include <utility>

namespace pinecrest::features::macro_editor {

namespace {

namespace mm = mouse_message;

struct ButtonItem {
    std::string_view prefix;
    uint16_t down, up;
    int variant;
};
// Forward and back share the extra-button messages and differ only in variant, 0 or 1, which
// MenuMouseEvent uses to pick the button bit.
constexpr std::array<ButtonItem, 5> kButtonItems{{
    {"left", mm::kLeftDown, mm::kLeftUp, 0},
    {"middle", mm::kMiddleDown, mm::kMiddleUp, 0},
    {"right", mm::kRightDown, mm::kRightUp, 0},
    {"forward", mm::kExtraDown, mm::kExtraUp, 0},
    {"back", mm::kExtraDown, mm::kExtraUp, 1},
}};

struct RecordingItem {
    std::string_view name;
    InsertKind kind;
    std::optional<DelayMode> mode;  // none: follows the constant-time option
};
// Record-time items hold no mode and take it from the constant-time option; the edit item always
// records with IgnoreTime.
constexpr std::array<RecordingItem, 7> kRecordingItems{{
    {"redio_previous_record_time", InsertKind::Before, std::nullopt},
    {"redio_previous_constant_time", InsertKind::Before, DelayMode::ConstantTime},
    {"redio_previous_ignore_time", InsertKind::Before, DelayMode::IgnoreTime},
    {"redio_later_record_time", InsertKind::After, std::nullopt},
    {"redio_later_constant_time", InsertKind::After, DelayMode::ConstantTime},
    {"redio_later_ignore_time", InsertKind::After, DelayMode::IgnoreTime},
    {"macro_action_edit", InsertKind::Replace, DelayMode::IgnoreTime},
}};

}  // namespace

std::vector<MenuMouseStep> MenuItemSteps(std::string_view item) {
    for (const ButtonItem& b : kButtonItems) {
        // A name must be the prefix, an underscore and a non-empty action, so "left" or "left_"
        // match nothing; an unknown action keeps the search going and ends in an empty list.
        if (item.size() <= b.prefix.size() + 1 || item.substr(0, b.prefix.size()) != b.prefix ||
            item[b.prefix.size()] != '_')
            continue;
        const std::string_view action = item.substr(b.prefix.size() + 1);
        if (action == "down") return {{b.down, b.variant}};
        if (action == "up") return {{b.up, b.variant}};
        // A click is two steps, press then release.
        if (action == "click") return {{b.down, b.variant}, {b.up, b.variant}};
    }
    return {};
}

std::optional<RecordingRequest> MenuItemRecording(std::string_view item, bool constantChecked) {
    for (const RecordingItem& r : kRecordingItems) {
        if (r.name != item) continue;
        const DelayMode followed = constantChecked ? DelayMode::ConstantTime : DelayMode::RecordTime;
        return RecordingRequest{r.kind, r.mode.value_or(followed)};
    }
    return std::nullopt;
}

int MoveDistance(std::string_view editText) {
    size_t i = 0;
    while (i < editText.size() && (editText[i] == ' ' || editText[i] == '\t')) ++i;
    const bool negative = i < editText.size() && editText[i] == '-';
    const uint32_t value = ParseUnsignedText(editText.substr(negative ? i + 1 : i));
    // Negation is done on the unsigned value, so "-5" gives 4294967291 and keeps 251 in its low
    // byte; "300" keeps 44, and text with no digits gives 0.
    const uint32_t asTyped = negative ? (0u - value) : value;
    return static_cast<int>(asTyped & 0xFF);
}

std::optional<MacroEvent> MenuMouseEvent(const MenuMouseStep& item, int distance, uint16_t constantDelay) {
    uint8_t code1 = 0, code2 = 0;
    auto button = [&](uint8_t bit, bool down) {
        code1 = bit;
        // The high bit of code2 marks a press; the low bits give type 1 for every button.
        code2 = down ? 0x81 : 0x01;
    };
    switch (item.message) {
        case mm::kLeftDown: case mm::kLeftUp: button(0x01, item.message == mm::kLeftDown); break;
        case mm::kRightDown: case mm::kRightUp: button(0x02, item.message == mm::kRightDown); break;
        case mm::kMiddleDown: case mm::kMiddleUp: button(0x04, item.message == mm::kMiddleDown); break;
        case mm::kExtraDown: case mm::kExtraUp:
            if (item.variant != 0 && item.variant != 1) return std::nullopt;
            button(item.variant == 0 ? 0x10 : 0x08, item.message == mm::kExtraDown);
            break;
        case mm::kMove: {
            static constexpr std::array<uint8_t, 4> kMoveCodes{0x84, 0x04, 0x85, 0x05};
            // The variant indexes kMoveCodes in MoveDirection order, and the distance becomes the
            // button byte.
            if (item.variant < 0 || item.variant > 3) return std::nullopt;
            code1 = static_cast<uint8_t>(distance & 0xFF);
            code2 = kMoveCodes[static_cast<size_t>(item.variant)];
            break;
        }
        default: return std::nullopt;
    }
    MacroEvent step;
    step.type = code2 & 0x7F;
    step.down = (code2 & 0x80) != 0;
    step.button = code1;
    // Every hand-made step carries the constant delay as its own pause.
    step.delay = constantDelay;
    return step;
}

bool InsertMenuMouseStep(StepList& steps, const MenuMouseStep& item, int distance, uint16_t constantDelay) {
    const std::optional<MacroEvent> step = MenuMouseEvent(item, distance, constantDelay);
    if (!step || steps.Full()) return false;
    const size_t anchor = steps.Selected() >= 0 ? static_cast<size_t>(steps.Selected()) : 0;
    // An empty list takes the step at 0; otherwise it goes after the selected step, or at 1, after
    // the first, when nothing is selected.
    const size_t position = steps.Size() == 0 ? 0 : anchor + 1;
    steps.Insert(position, *step);
    steps.Select(static_cast<int>(position));
    return true;
}

}  // namespace pinecrest::features::macro_editor
