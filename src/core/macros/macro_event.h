#pragma once
// One step of a macro as the macro files keep it, its 4-byte form in the
// keyboard's macro memory, and the fixed table of mouse steps.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <json/value.h>

#include "core/keycodes/key_assignment.h"

namespace pinecrest::macros {

// Values of an event's "Type".
namespace event_type {
inline constexpr int32_t kMouseButton = 1;     // "Button" = button bit
inline constexpr int32_t kMoveHorizontal = 4;  // "down" = left, "up" = right, "Button" = distance
inline constexpr int32_t kMoveVertical = 5;    // "down" = up, "up" = down, "Button" = distance
inline constexpr int32_t kModifier = 9;        // "Button" = modifier bit
inline constexpr int32_t kKey = 10;            // "Button" = keyboard usage
}  // namespace event_type

inline constexpr size_t kMaxMacros = 50;
inline constexpr size_t kMaxMacroSteps = 4000;
inline constexpr uint32_t kMaxDelay = 65535;
inline constexpr int kMacroFileVersion = 64;

struct MacroEvent {
    int32_t type = event_type::kKey;
    int32_t button = 0;
    bool down = true;    // "Action": "down" / "up"
    uint16_t delay = 0;  // milliseconds after this step
    friend bool operator==(const MacroEvent&, const MacroEvent&) = default;
};

// Delay text as typed or stored: empty reads as 0, digits as their value
// capped at 65535; anything that is not a number reads as 0.
uint16_t ParseDelayText(std::string_view text);

// Event object with "Action", "Button", "Delay" (decimal text) and "Type".
Json::Value MacroEventToJson(const MacroEvent& event);
// Lenient: missing or mistyped members read as 0 / "up"; "Delay" may be text
// or a number.
MacroEvent MacroEventFromJson(const Json::Value& object);

// Delay low, delay high, type (bits 0-6) with bit 7 for a press, button.
std::array<uint8_t, 4> EncodeMacroEvent(const MacroEvent& event);

struct MouseStepRow {
    uint16_t message = 0;  // window mouse message the recorder sees
    keycodes::KeyAssignment code;  // code2: step type in bits 0-6, press in bit 7
    std::string_view languageId;
};
inline constexpr size_t kMouseStepRows = 15;
std::span<const MouseStepRow> MouseStepTable();

}  // namespace pinecrest::macros
