#pragma once
// A key's assignment: three bytes (type, code1, code2) that tell the device what
// the key does. Profiles keep it packed into one integer; the device receives
// the three bytes unchanged except for macro numbers.
#include <cstdint>

namespace pinecrest::keycodes {

struct KeyAssignment {
    uint8_t type = 0;
    uint8_t code1 = 0;
    uint8_t code2 = 0;
    friend bool operator==(const KeyAssignment&, const KeyAssignment&) = default;
};

// Assignment types the program knows.
namespace assignment_type {
inline constexpr uint8_t kNone = 0x00;         // nothing when both codes are 0, else like kKeyboard
inline constexpr uint8_t kMouseButton = 0x10;  // code1 = button bit
inline constexpr uint8_t kSwing = 0x11;        // code1 delay/speed nibbles, code2 bit 7 direction + count
inline constexpr uint8_t kWheel = 0x12;        // code1 delay/speed nibbles, code2 signed count (+ up)
inline constexpr uint8_t kDpiAction = 0x13;    // code1 1 up, 2 down, 3 cycle
inline constexpr uint8_t kFireKey = 0x14;      // code1 interval, code2 presses
inline constexpr uint8_t kDpiShift = 0x16;
inline constexpr uint8_t kKeyboard = 0x20;       // code1 modifier mask, code2 keyboard usage
inline constexpr uint8_t kShortcutIndex = 0x22;  // code2 shortcut number 0-8
inline constexpr uint8_t kShowWindow = 0x23;
inline constexpr uint8_t kConsumer = 0x30;     // code1/code2 consumer usage low/high byte
inline constexpr uint8_t kSystem = 0x40;       // code1 0x01 power, 0x02 sleep, 0x04 wake
inline constexpr uint8_t kMacroMode = 0x70;    // code1 macro number, code2 play mode 0-3
inline constexpr uint8_t kMacroRepeat = 0x71;  // code1 macro number, code2 repeat count
inline constexpr uint8_t kGunPreset = 0x72;    // code1 preset 0-3 (mouse)
inline constexpr uint8_t kSpecial = 0xA0;      // code1 0 nothing, 1 FN, 2 smart key, 0x1B GM
inline constexpr uint8_t kMKey = 0xD0;         // code1 0xA2, code2 1-5
}  // namespace assignment_type

// Modifier bits of code1 for keyboard assignments (HID keyboard report order).
namespace modifier {
inline constexpr uint8_t kLeftCtrl = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kLeftAlt = 0x04;
inline constexpr uint8_t kLeftWin = 0x08;
inline constexpr uint8_t kRightCtrl = 0x10;
inline constexpr uint8_t kRightShift = 0x20;
inline constexpr uint8_t kRightAlt = 0x40;
inline constexpr uint8_t kRightWin = 0x80;
}  // namespace modifier

// type in bits 16-23, code1 in 8-15, code2 in 0-7.
constexpr uint32_t PackAssignment(uint8_t type, uint8_t code1, uint8_t code2) {
    return (static_cast<uint32_t>(type) << 16) | (static_cast<uint32_t>(code1) << 8) | code2;
}
constexpr uint32_t PackAssignment(const KeyAssignment& a) { return PackAssignment(a.type, a.code1, a.code2); }

// Bits above 23 are ignored.
constexpr KeyAssignment UnpackAssignment(uint32_t packed) {
    return {static_cast<uint8_t>((packed >> 16) & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
            static_cast<uint8_t>(packed & 0xFF)};
}

// Macro assignments carry a macro number in code1.
constexpr bool IsMacroAssignment(const KeyAssignment& a) {
    return a.type == assignment_type::kMacroMode || a.type == assignment_type::kMacroRepeat;
}

// Types that are read and passed on unchanged but have no caption or editor.
constexpr bool IsPassThroughType(uint8_t type) {
    return type == 0x15 || type == 0x21 || type == 0x50 || type == 0x60 || type == 0xB0 || type == 0xC0;
}

}  // namespace pinecrest::keycodes
