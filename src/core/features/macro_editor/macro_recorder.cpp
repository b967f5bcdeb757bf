/*
 * Turns hook key and mouse events into macro steps in the shared StepList. OnKey and OnMouse drop
 * repeats and inputs no table row knows, translate the rest into a step and pass it to Place,
 * which picks the position from the insert kind, sets the delays and moves the selection. Both
 * handlers ignore everything until Start sets recording_, and Start also resets the time base and
 * the per-kind repeat filters.
 */
#include "core/features/macro_editor/macro_recorder.h"

#include <algorithm>
#include <chrono>

#include "core/keycodes/key_code_tables.h"

namespace pinecrest::features::macro_editor {

namespace {

// Each insert kind has its own slot in heldKey_ and lastMouseMessage_.
size_t Slot(InsertKind kind) { return static_cast<size_t>(kind); }

// The MouseStepTable row of a recorded mouse message.
std::optional<size_t> MouseRow(uint16_t message, uint16_t extraButton) {
    namespace mm = mouse_message;
    switch (message) {
        case mm::kLeftDown: return 0;
        case mm::kLeftUp: return 1;
        case mm::kRightDown: return 2;
        case mm::kRightUp: return 3;
        case mm::kMiddleDown: return 4;
        case mm::kMiddleUp: return 5;
        case mm::kExtraDown:
        case mm::kExtraUp: {
            const size_t up = message == mm::kExtraUp ? 1 : 0;
            // Each extra button has a down row and an up row; other extra button numbers are
            // dropped.
            if (extraButton == mm::kExtraBack) return 8 + up;
            if (extraButton == mm::kExtraForward) return 6 + up;
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

}  // namespace

uint32_t ParseUnsignedText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping before each multiply keeps value * 10 + 9 inside uint32_t; "  42ms" reads as 42
        // and "x5" as 0.
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(text[i] - '0'), 10'000'000);
    }
    return value;
}

void MacroRecorder::Start(DelayMode mode) {
    mode_ = mode;
    lastStepTime_ = clock_.Now();
    heldKey_.fill(std::nullopt);
    lastMouseMessage_.fill(0);
    recording_ = true;
}

std::optional<uint16_t> MacroRecorder::ReadConstantDelay(std::string_view text) {
    constantDelay_ = macros::ParseDelayText(text);
    // The edit shows the value in use whenever its text says anything else.
    if (std::string_view(std::to_string(constantDelay_)) == text) return std::nullopt;
    return constantDelay_;
}

StepOutcome MacroRecorder::OnKey(InsertKind kind, const KeyInput& input) {
    if (!recording_) return StepOutcome::Ignored;
    std::optional<HeldKey>& held = heldKey_[Slot(kind)];
    if (input.press) {
        // Only the last pressed key is held per kind, so pressing A, then B, then A again records
        // both A presses.
        if (held && held->scanCode == input.scanCode && held->extended == input.extended) return StepOutcome::Ignored;
        held = HeldKey{input.scanCode, input.extended};
    } else if (held && held->scanCode == input.scanCode && held->extended == input.extended) {
        held.reset();
    }
    const auto row = keycodes::FindKeyRowByScanCode(input.scanCode, input.extended);
    if (!row) return StepOutcome::Ignored;
    const keycodes::KeyAssignment code = keycodes::KeyCodeTable()[*row].code;
    MacroEvent step;
    if (code.code2 != 0) {
        step.type = macros::event_type::kKey;
        step.button = code.code2;
    } else {
        step.type = macros::event_type::kModifier;
        step.button = code.code1;
    }
    step.down = input.press;
    return Place(kind, step, input.time);
}

StepOutcome MacroRecorder::OnMouse(InsertKind kind, const MouseInput& input) {
    if (!recording_) return StepOutcome::Ignored;
    const auto row = MouseRow(input.message, input.extraButton);
    if (!row) return StepOutcome::Ignored;
    uint16_t& last = lastMouseMessage_[Slot(kind)];
    if (input.message == last) return StepOutcome::Ignored;
    last = input.message;
    const bool left = input.message == mouse_message::kLeftDown || input.message == mouse_message::kLeftUp;
    // The message is already stored, so the click that stops the recording still counts as the
    // last one seen.
    if (left && input.onStopButton) return StepOutcome::Ignored;
    const keycodes::KeyAssignment code = macros::MouseStepTable()[*row].code;
    MacroEvent step;
    step.type = code.code2 & 0x7F;
    step.down = (code.code2 & 0x80) != 0;
    step.button = code.code1;
    return Place(kind, step, input.time);
}

StepOutcome MacroRecorder::Place(InsertKind kind, const MacroEvent& step, IClock::TimePoint time) {
    const int selected = steps_.Selected();
    if (kind != InsertKind::Append && selected < 0) return StepOutcome::Ignored;
    // Replacing needs no free space and takes only the type and button; the selected step keeps
    // its delay and the time base stays.
    if (kind == InsertKind::Replace) {
        MacroEvent& target = steps_.At(static_cast<size_t>(selected));
        target.type = step.type;
        target.button = step.button;
        return StepOutcome::Replaced;
    }
    if (steps_.Full()) return StepOutcome::Ignored;

    uint16_t measured = 0;
    switch (mode_) {
        case DelayMode::ConstantTime: measured = constantDelay_; break;
        case DelayMode::IgnoreTime: measured = 0; break;
        case DelayMode::RecordTime: {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time - lastStepTime_).count();
            // A previous step at 1000 ms and this event at 1350 ms give 350; only added steps move
            // the time base.
            measured = static_cast<uint16_t>(std::clamp<int64_t>(ms, 0, macros::kMaxDelay));
            lastStepTime_ = time;
            break;
        }
    }
    size_t position = 0;
    switch (kind) {
        case InsertKind::Append: position = steps_.Size(); break;
        case InsertKind::Before: position = static_cast<size_t>(selected); break;
        case InsertKind::After: position = static_cast<size_t>(selected) + 1; break;
        case InsertKind::Replace: break;
    }
    MacroEvent added = step;
    const bool first = position == 0;
    // The new step holds its own pause for now, and the measured pause goes to the step above it;
    // at position 0 there is no step above, so it starts at 0.
    added.delay = first ? 0 : (mode_ == DelayMode::ConstantTime ? constantDelay_ : 0);
    steps_.Insert(position, added);
    if (!first) steps_.SetDelay(position - 1, measured);
    // With step 3 selected, Before inserts at 3 and selects 4, so the next Before lands in front
    // of the same step, in recording order.
    switch (kind) {
        case InsertKind::Append: steps_.Select(static_cast<int>(position)); break;
        case InsertKind::Before: steps_.Select(selected + 1); break;  // the step it goes in front of
        case InsertKind::After: steps_.Select(static_cast<int>(position)); break;
        case InsertKind::Replace: break;
    }
    return StepOutcome::Added;
}

}  // namespace pinecrest::features::macro_editor
