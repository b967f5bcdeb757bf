#pragma once
// The fixed code tables the key editor offers and the captions are built from.
// The same rows serve the editor, the captions, key capture and the macro
// editor, so they live here once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/keycodes/key_assignment.h"

namespace pinecrest::keycodes {

struct KeyCodeRow {
    // Windows virtual-key code of the key; 0xFF for keys without one of their
    // own, 0 for keys never captured, above 0xFF private numbers (keypad
    // Enter, power, sleep, wake).
    uint16_t id = 0;
    KeyAssignment code;
    std::string_view languageId;
};

struct KeyScanRow {
    uint16_t virtualKey = 0;
    // Set-1 make code in the low byte, bit 8 = extended.
    uint16_t scanCode = 0;
};

inline constexpr size_t kKeyCodeRows = 142;
inline constexpr size_t kKeyScanRows = 113;

// Every key the editor knows: modifiers, keys, media, system, M keys, FN, GM.
std::span<const KeyCodeRow> KeyCodeTable();
// Parallel to rows 0-112 of KeyCodeTable.
std::span<const KeyScanRow> KeyScanTable();
// Editor list orders.
std::span<const KeyCodeRow> MouseButtonTable();
std::span<const KeyCodeRow> DpiActionTable();
std::span<const KeyCodeRow> MediaKeyTable();
std::span<const KeyCodeRow> SystemKeyTable();
// Keyboard shortcuts: right Ctrl (code1 0x10) plus a key.
std::span<const KeyCodeRow> ShortcutTable();
// Shortcuts by number (type 0x22), the first nine of ShortcutTable.
std::span<const KeyCodeRow> ShortcutIndexTable();

// Fixed captions (language ids).
namespace caption_id {
inline constexpr std::string_view kNothing = "com_key_nothing";
inline constexpr std::string_view kSmartKey = "mouse_key_smart_key";
inline constexpr std::string_view kShowWindow = "show_window";
inline constexpr std::string_view kSwingLeft = "mouse_key_left_Swing";
inline constexpr std::string_view kSwingRight = "mouse_key_right_Swing";
inline constexpr std::string_view kWheelUp = "mouse_key_up_Swing";
inline constexpr std::string_view kWheelDown = "mouse_key_down_Swing";
inline constexpr std::string_view kFireKey = "mouse_key_fire_key";
inline constexpr std::string_view kDpiShift = "mouse_key_DPI_shift";
inline constexpr std::string_view kGun[4] = {"gun_1_txt", "gun_2_txt", "gun_3_txt", "gun_4_txt"};
}  // namespace caption_id

// The caption of a type no one knows; shown as it stands, not translated.
inline constexpr std::string_view kUnknownTypeCaption = "关闭";

// First KeyScanTable row whose make code equals the low byte of `scanCode`
// and whose extended bit equals `extended`.
std::optional<size_t> FindKeyRowByScanCode(uint16_t scanCode, bool extended);

// For modifier rows 0-7 the modifier option of the key editor: 1 Ctrl,
// 2 Shift, 3 Alt, 4 Win (left or right alike); 0 for every other row.
int ModifierChoiceForRow(size_t row);

// The KeyCodeTable row whose three bytes equal `code`, if any.
std::optional<size_t> FindKeyCodeRow(const KeyAssignment& code);

}  // namespace pinecrest::keycodes
