#pragma once
// Recording into the step list: key and mouse button events from the input
// hook, each with the time it happened, become steps appended at the end,
// inserted before or after the selected step, or replacing it.
//
// A step's delay is the pause after it, so a new step sets the delay of the
// step above it: the measured time since the previous recorded event (record
// time), the constant delay (constant time) or 0 (ignore time). The step
// recorded last keeps 0 (or the constant delay) until another follows it.
// Held keys repeat in the hook; only the first press of a held key counts.
// No insert path grows a macro beyond the steps one macro may hold.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/features/macro_editor/step_list.h"
#include "core/platform/clock.h"

namespace pinecrest::features::macro_editor {

enum class DelayMode { RecordTime = 1, ConstantTime = 2, IgnoreTime = 3 };
// What the recording does with each event (the hook modes 4, 8, 16, 32).
enum class InsertKind { Append = 0, Before = 1, After = 2, Replace = 3 };

inline constexpr uint16_t kDefaultConstantDelay = 50;

// Window mouse messages, as the hook reports buttons.
namespace mouse_message {
inline constexpr uint16_t kMove = 0x0200;
inline constexpr uint16_t kLeftDown = 0x0201, kLeftUp = 0x0202;
inline constexpr uint16_t kRightDown = 0x0204, kRightUp = 0x0205;
inline constexpr uint16_t kMiddleDown = 0x0207, kMiddleUp = 0x0208;
inline constexpr uint16_t kExtraDown = 0x020B, kExtraUp = 0x020C;
// Extra button numbers (high word of the mouse data).
inline constexpr uint16_t kExtraBack = 1, kExtraForward = 2;
}  // namespace mouse_message

struct KeyInput {
    bool press = true;
    uint16_t scanCode = 0;  // set-1 make code
    bool extended = false;
    IClock::TimePoint time{};
};

struct MouseInput {
    uint16_t message = 0;      // mouse_message
    uint16_t extraButton = 0;  // for kExtraDown / kExtraUp
    // The click landed on the button that stops the recording: it is not a step.
    bool onStopButton = false;
    IClock::TimePoint time{};
};

enum class StepOutcome { Ignored, Added, Replaced };

class MacroRecorder {
public:
    MacroRecorder(StepList& steps, const IClock& clock) : steps_(steps), clock_(clock) {}

    // The time of the start counts as the previous event. Repeat filters start empty.
    void Start(DelayMode mode);
    void Stop() { recording_ = false; }
    bool Recording() const { return recording_; }
    DelayMode Mode() const { return mode_; }

    uint16_t ConstantDelay() const { return constantDelay_; }
    // The constant-delay edit's text as an unsigned decimal number, at most
    // 65535. The value to show in the edit when it differs from what was typed.
    std::optional<uint16_t> ReadConstantDelay(std::string_view text);

    // Ignored while not recording, for keys no row knows, for held-key
    // repeats, without a selection where the kind needs one, and when the
    // macro is full.
    StepOutcome OnKey(InsertKind kind, const KeyInput& input);
    StepOutcome OnMouse(InsertKind kind, const MouseInput& input);

private:
    struct HeldKey {
        uint16_t scanCode = 0;
        bool extended = false;
    };
    StepOutcome Place(InsertKind kind, const MacroEvent& step, IClock::TimePoint time);

    StepList& steps_;
    const IClock& clock_;
    bool recording_ = false;
    DelayMode mode_ = DelayMode::RecordTime;
    uint16_t constantDelay_ = kDefaultConstantDelay;
    IClock::TimePoint lastStepTime_{};
    std::array<std::optional<HeldKey>, 4> heldKey_{};
    std::array<uint16_t, 4> lastMouseMessage_{};
};

// Unsigned decimal text as the cursor-move edits hold it: leading digits
// (held below ten million, so it never overflows); anything else reads as 0.
// Delays read with macros::ParseDelayText, which caps them at 65535.
uint32_t ParseUnsignedText(std::string_view text);

}  // namespace pinecrest::features::macro_editor
