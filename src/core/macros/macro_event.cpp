/*
 * Converts macro steps between their JSON object form in macro files and the 4-byte form for
 * device memory, and holds a fixed table of mouse steps. MacroEventFromJson reads what
 * MacroEventToJson writes; "Delay" is written as decimal text, which ParseDelayText reads back.
 */
#include "core/macros/macro_event.h"

#include "core/profiles/json_value_access.h"

namespace pinecrest::macros {

namespace {

constexpr uint16_t kButtonDown = 0x0201, kButtonUp = 0x0202;
constexpr uint16_t kRightDown = 0x0204, kRightUp = 0x0205;
constexpr uint16_t kMiddleDown = 0x0207, kMiddleUp = 0x0208;
constexpr uint16_t kExtraDown = 0x020B, kExtraUp = 0x020C;
constexpr uint16_t kMouseMove = 0x0200;
constexpr uint16_t kWheel = 0x020A;

// Forward and back share the same two messages, and the four moves share one, so a lookup by
// message alone finds more than one row.
constexpr std::array<MouseStepRow, kMouseStepRows> kMouseSteps = {{
    {kButtonDown, {0x10, 0x01, 0x81}, "mouse_key_left"},
    {kButtonUp, {0x10, 0x01, 0x01}, "mouse_key_left"},
    {kRightDown, {0x10, 0x02, 0x81}, "mouse_key_right"},
    {kRightUp, {0x10, 0x02, 0x01}, "mouse_key_right"},
    {kMiddleDown, {0x10, 0x04, 0x81}, "mouse_key_middle"},
    {kMiddleUp, {0x10, 0x04, 0x01}, "mouse_key_middle"},
    {kExtraDown, {0x10, 0x10, 0x81}, "mouse_key_forward"},
    {kExtraUp, {0x10, 0x10, 0x01}, "mouse_key_forward"},
    {kExtraDown, {0x10, 0x08, 0x81}, "mouse_key_back"},
    {kExtraUp, {0x10, 0x08, 0x01}, "mouse_key_back"},
    {kMouseMove, {0x15, 0x00, 0x84}, "mouse_move_to_left_text"},
    {kMouseMove, {0x15, 0x00, 0x04}, "mouse_move_to_right_text"},
    {kMouseMove, {0x15, 0x00, 0x85}, "mouse_move_to_up_text"},
    {kMouseMove, {0x15, 0x00, 0x05}, "mouse_move_to_down_text"},
    {kWheel, {0x12, 0x00, 0x00}, "mouse_cursor_text"},
}};

}  // namespace

uint16_t ParseDelayText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Leading spaces and tabs are skipped; text that then starts with anything but a digit gives
    // 0.
    if (i == text.size() || text[i] < '0' || text[i] > '9') return 0;
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
        // Value is at most 65535 before each multiply, so it cannot overflow: "70000" reaches
        // 70000 at its last digit and returns 65535. Digits end at the first other character, so
        // "120ms" gives 120.
        if (value > kMaxDelay) return static_cast<uint16_t>(kMaxDelay);
    }
    return static_cast<uint16_t>(value);
}

Json::Value MacroEventToJson(const MacroEvent& event) {
    Json::Value object(Json::objectValue);
    object["Action"] = event.down ? "down" : "up";
    object["Button"] = event.button;
    object["Delay"] = std::to_string(event.delay);
    object["Type"] = event.type;
    return object;
}

MacroEvent MacroEventFromJson(const Json::Value& object) {
    namespace json = profiles::json;
    MacroEvent event;
    event.type = json::ToInt(json::Peek(object, "Type"));
    event.button = json::ToInt(json::Peek(object, "Button"));
    event.down = json::ToString(json::Peek(object, "Action")) == "down";
    const Json::Value& delay = json::Peek(object, "Delay");
    if (delay.isString()) {
        event.delay = ParseDelayText(delay.asString());
    } else {
        const int32_t d = json::ToInt(delay);
        // Numeric delays are clamped to 0..65535: -5 gives 0, and 70000 gives 65535.
        event.delay = static_cast<uint16_t>(d < 0 ? 0 : (static_cast<uint32_t>(d) > kMaxDelay ? kMaxDelay : d));
    }
    return event;
}

std::array<uint8_t, 4> EncodeMacroEvent(const MacroEvent& event) {
    // Example: delay 300 (0x012C), type 10, pressed, button 4 gives 0x2C, 0x01, 0x8A, 0x04; a type
    // above 127 or a button above 255 loses its high bits.
    return {static_cast<uint8_t>(event.delay & 0xFF), static_cast<uint8_t>(event.delay >> 8),
            static_cast<uint8_t>((event.type & 0x7F) | (event.down ? 0x80 : 0)),
            static_cast<uint8_t>(event.button & 0xFF)};
}

std::span<const MouseStepRow> MouseStepTable() { return kMouseSteps; }

}  // namespace pinecrest::macros
