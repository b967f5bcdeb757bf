/*
 * Holds the fixed key tables and hands them out as spans over compile-time arrays, which have
 * static storage, so a span stays valid for the whole run. The main table pairs each key's
 * virtual-key number, three-byte assignment and caption id. A separate scan-code list is zipped
 * with its first 113 rows to build the capture lookup, so both lists must keep the same row order.
 * The smaller editor lists reuse the same assignment bytes with their list position as id, and
 * each lookup is a linear scan returning the first matching row index.
 */
#include "core/keycodes/key_code_tables.h"

#include <array>

namespace pinecrest::keycodes {

namespace {

// Relies on literal concatenation: KEY_ID("A") becomes "keyboard_key_A". It is undefined right
// after the main table, so later tables spell their ids out in full.
#define KEY_ID(name) "keyboard_key_" name

constexpr uint8_t kKb = assignment_type::kKeyboard;
constexpr uint8_t kCc = assignment_type::kConsumer;

// A plain key has modifier mask 0 and the HID usage in code2, e.g. Kb(0x41, 0x04, ...) gives
// {0x20, 0, 0x04}.
constexpr KeyCodeRow Kb(uint16_t vk, uint8_t usage, std::string_view id) { return {vk, {kKb, 0, usage}, id}; }
// Splits a 16-bit consumer usage low byte first, e.g. 0x192 becomes code1 0x92 and code2 0x01.
constexpr KeyCodeRow Cc(uint16_t vk, uint16_t usage, std::string_view id) {
    return {vk, {kCc, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8)}, id};
}

// Row order is part of the contract: rows 0-7 must stay the modifiers in mask-bit order for
// ModifierChoiceForRow, and rows 0-112 must line up with kScanCodes. The size comes from
// kKeyCodeRows, so a list with too many rows does not compile, while one with too few ends in
// default rows with an all-zero code.
constexpr std::array<KeyCodeRow, kKeyCodeRows> kKeyCodes = {{
    // 0-7 modifiers: code1 = 1 << row.
    {0xA2, {kKb, 0x01, 0}, KEY_ID("LCtrl")},
    {0xA0, {kKb, 0x02, 0}, KEY_ID("LShift")},
    {0xA4, {kKb, 0x04, 0}, KEY_ID("LAlt")},
    {0x5B, {kKb, 0x08, 0}, KEY_ID("LWin")},
    {0xA3, {kKb, 0x10, 0}, KEY_ID("RCtrl")},
    {0xA1, {kKb, 0x20, 0}, KEY_ID("RShift")},
    {0xA5, {kKb, 0x40, 0}, KEY_ID("RAlt")},
    {0x5C, {kKb, 0x80, 0}, KEY_ID("RWin")},
    // 8-33 letters.
    Kb(0x41, 0x04, KEY_ID("A")), Kb(0x42, 0x05, KEY_ID("B")), Kb(0x43, 0x06, KEY_ID("C")),
    Kb(0x44, 0x07, KEY_ID("D")), Kb(0x45, 0x08, KEY_ID("E")), Kb(0x46, 0x09, KEY_ID("F")),
    Kb(0x47, 0x0A, KEY_ID("G")), Kb(0x48, 0x0B, KEY_ID("H")), Kb(0x49, 0x0C, KEY_ID("I")),
    Kb(0x4A, 0x0D, KEY_ID("J")), Kb(0x4B, 0x0E, KEY_ID("K")), Kb(0x4C, 0x0F, KEY_ID("L")),
    Kb(0x4D, 0x10, KEY_ID("M")), Kb(0x4E, 0x11, KEY_ID("N")), Kb(0x4F, 0x12, KEY_ID("O")),
    Kb(0x50, 0x13, KEY_ID("P")), Kb(0x51, 0x14, KEY_ID("Q")), Kb(0x52, 0x15, KEY_ID("R")),
    Kb(0x53, 0x16, KEY_ID("S")), Kb(0x54, 0x17, KEY_ID("T")), Kb(0x55, 0x18, KEY_ID("U")),
    Kb(0x56, 0x19, KEY_ID("V")), Kb(0x57, 0x1A, KEY_ID("W")), Kb(0x58, 0x1B, KEY_ID("X")),
    Kb(0x59, 0x1C, KEY_ID("Y")), Kb(0x5A, 0x1D, KEY_ID("Z")),
    // 34-43 digits 1-9, 0.
    Kb(0x31, 0x1E, KEY_ID("1")), Kb(0x32, 0x1F, KEY_ID("2")), Kb(0x33, 0x20, KEY_ID("3")),
    Kb(0x34, 0x21, KEY_ID("4")), Kb(0x35, 0x22, KEY_ID("5")), Kb(0x36, 0x23, KEY_ID("6")),
    Kb(0x37, 0x24, KEY_ID("7")), Kb(0x38, 0x25, KEY_ID("8")), Kb(0x39, 0x26, KEY_ID("9")),
    Kb(0x30, 0x27, KEY_ID("0")),
    // 44-48.
    Kb(0x0D, 0x28, KEY_ID("Enter")), Kb(0x1B, 0x29, KEY_ID("Esc")), Kb(0x08, 0x2A, KEY_ID("BackSpace")),
    Kb(0x09, 0x2B, KEY_ID("Tab")), Kb(0x20, 0x2C, KEY_ID("Space")),
    // 49-59 punctuation.
    Kb(0xBD, 0x2D, KEY_ID("-")), Kb(0xBB, 0x2E, KEY_ID("=")), Kb(0xDB, 0x2F, KEY_ID("[")),
    Kb(0xDD, 0x30, KEY_ID("]")), Kb(0xDC, 0x31, KEY_ID("xiegang")), Kb(0xBA, 0x33, KEY_ID(";")),
    Kb(0xDE, 0x34, KEY_ID("'")), Kb(0xC0, 0x35, KEY_ID("`")), Kb(0xBC, 0x36, KEY_ID("<")),
    Kb(0xBE, 0x37, KEY_ID(".")), Kb(0xBF, 0x38, KEY_ID("/")),
    // 60 Caps Lock, 61-72 F1-F12.
    Kb(0x14, 0x39, KEY_ID("Caplk")),
    Kb(0x70, 0x3A, KEY_ID("F1")), Kb(0x71, 0x3B, KEY_ID("F2")), Kb(0x72, 0x3C, KEY_ID("F3")),
    Kb(0x73, 0x3D, KEY_ID("F4")), Kb(0x74, 0x3E, KEY_ID("F5")), Kb(0x75, 0x3F, KEY_ID("F6")),
    Kb(0x76, 0x40, KEY_ID("F7")), Kb(0x77, 0x41, KEY_ID("F8")), Kb(0x78, 0x42, KEY_ID("F9")),
    Kb(0x79, 0x43, KEY_ID("F10")), Kb(0x7A, 0x44, KEY_ID("F11")), Kb(0x7B, 0x45, KEY_ID("F12")),
    // 73-85 editing and arrow keys, usages 0x46-0x52.
    Kb(0x2C, 0x46, KEY_ID("Print Scr")), Kb(0x91, 0x47, KEY_ID("Scroll Lock")), Kb(0x13, 0x48, KEY_ID("Pause")),
    Kb(0x2D, 0x49, KEY_ID("Insert")), Kb(0x24, 0x4A, KEY_ID("Home")), Kb(0x21, 0x4B, KEY_ID("Page Up")),
    Kb(0x2E, 0x4C, KEY_ID("Delete")), Kb(0x23, 0x4D, KEY_ID("End")), Kb(0x22, 0x4E, KEY_ID("Page Down")),
    Kb(0x27, 0x4F, KEY_ID("Right")), Kb(0x25, 0x50, KEY_ID("Left")), Kb(0x28, 0x51, KEY_ID("Down")),
    Kb(0x26, 0x52, KEY_ID("Up")),
    // 86-91 keypad; keypad Enter shares VK_RETURN, hence a private number.
    Kb(0x90, 0x53, KEY_ID("Num Lock")), Kb(0x6F, 0x54, KEY_ID("Num /")), Kb(0x6A, 0x55, KEY_ID("Num *")),
    Kb(0x6D, 0x56, KEY_ID("Num -")), Kb(0x6B, 0x57, KEY_ID("Num +")), Kb(0x101, 0x58, KEY_ID("Num Enter")),
    // 92-101 keypad 1-9, 0.
    Kb(0x61, 0x59, KEY_ID("Num 1")), Kb(0x62, 0x5A, KEY_ID("Num 2")), Kb(0x63, 0x5B, KEY_ID("Num 3")),
    Kb(0x64, 0x5C, KEY_ID("Num 4")), Kb(0x65, 0x5D, KEY_ID("Num 5")), Kb(0x66, 0x5E, KEY_ID("Num 6")),
    Kb(0x67, 0x5F, KEY_ID("Num 7")), Kb(0x68, 0x60, KEY_ID("Num 8")), Kb(0x69, 0x61, KEY_ID("Num 9")),
    Kb(0x60, 0x62, KEY_ID("Num 0")),
    // 102-103.
    Kb(0x6E, 0x63, KEY_ID("Decimal")), Kb(0x5D, 0x65, KEY_ID("App")),
    // 104-113 international keys.
    Kb(0xE2, 0x64, KEY_ID("K45")), Kb(0xC1, 0x87, KEY_ID("K56")), Kb(0xFF, 0x89, KEY_ID("K14")),
    Kb(0xC2, 0x85, KEY_ID("K107")), Kb(0xEB, 0x8B, KEY_ID("K131")), Kb(0xFF, 0x8A, KEY_ID("K132")),
    Kb(0xFF, 0x88, KEY_ID("K133")), Kb(0xE9, 0x91, KEY_ID("K150")), Kb(0xFF, 0x90, KEY_ID("K151")),
    Kb(0xBF, 0x32, KEY_ID("K42")),
    // 114-131 consumer keys.
    Cc(0xB7, 0x192, KEY_ID("Launch App2")), Cc(0xAC, 0x223, KEY_ID("Browaer Home")),
    Cc(0xB3, 0x0CD, KEY_ID("Media Play Pause")), Cc(0xAA, 0x221, KEY_ID("Browser Search")),
    Cc(0xB4, 0x18A, KEY_ID("Launch Mail")), Cc(0xAF, 0x0E9, KEY_ID("Volume Up")),
    Cc(0xAD, 0x0E2, KEY_ID("Volume Mute")), Cc(0xB2, 0x0B7, KEY_ID("Media Stop")),
    Cc(0xAE, 0x0EA, KEY_ID("Volume Down")), Cc(0xAB, 0x22A, KEY_ID("Browser Favorites")),
    Cc(0xA7, 0x225, KEY_ID("Browser ForWard")), Cc(0xA6, 0x224, KEY_ID("Browser Back")),
    Cc(0xB1, 0x0B6, KEY_ID("Media Prev Track")), Cc(0xB0, 0x0B5, KEY_ID("Media Next Track")),
    Cc(0xB6, 0x194, KEY_ID("Computer")), Cc(0xA8, 0x227, KEY_ID("Browser Refresh")),
    Cc(0xA9, 0x226, "wed_stop"), Cc(0xB5, 0x183, KEY_ID("Launch Media Select")),
    // 132-134 system keys.
    {0x103, {assignment_type::kSystem, 0x01, 0}, KEY_ID("Power")},
    {0x104, {assignment_type::kSystem, 0x02, 0}, KEY_ID("Sleep")},
    {0x105, {assignment_type::kSystem, 0x04, 0}, KEY_ID("Wakeup")},
    // 135-139 M keys, 140-141 FN and GM.
    {0, {assignment_type::kMKey, 0xA2, 1}, KEY_ID("M1")},
    {0, {assignment_type::kMKey, 0xA2, 2}, KEY_ID("M2")},
    {0, {assignment_type::kMKey, 0xA2, 3}, KEY_ID("M3")},
    {0, {assignment_type::kMKey, 0xA2, 4}, KEY_ID("M4")},
    {0, {assignment_type::kMKey, 0xA2, 5}, KEY_ID("M5")},
    {0, {assignment_type::kSpecial, 0x01, 0}, KEY_ID("FN")},
    {0, {assignment_type::kSpecial, 0x1B, 0}, KEY_ID("GM")},
}};

#undef KEY_ID

// Set-1 make codes; 0x100 marks the extended (E0-prefixed) keys.
constexpr std::array<uint16_t, kKeyScanRows> kScanCodes = {
    0x01D, 0x02A, 0x038, 0x15B, 0x11D, 0x136, 0x138, 0x15C,  // modifiers
    0x01E, 0x030, 0x02E, 0x020, 0x012, 0x021, 0x022, 0x023, 0x017, 0x024, 0x025, 0x026, 0x032,  // A-M
    0x031, 0x018, 0x019, 0x010, 0x013, 0x01F, 0x014, 0x016, 0x02F, 0x011, 0x02D, 0x015, 0x02C,  // N-Z
    0x002, 0x003, 0x004, 0x005, 0x006, 0x007, 0x008, 0x009, 0x00A, 0x00B,                       // 1-0
    0x01C, 0x001, 0x00E, 0x00F, 0x039,                                                           // Enter..Space
    0x00C, 0x00D, 0x01A, 0x01B, 0x02B, 0x027, 0x028, 0x029, 0x033, 0x034, 0x035,                 // punctuation
    0x03A,                                                                                       // Caps Lock
    0x03B, 0x03C, 0x03D, 0x03E, 0x03F, 0x040, 0x041, 0x042, 0x043, 0x044, 0x057, 0x058,          // F1-F12
    0x137, 0x046, 0x045, 0x152, 0x147, 0x149, 0x153, 0x14F, 0x151, 0x14D, 0x14B, 0x150, 0x148,   // editing
    0x145, 0x135, 0x037, 0x04A, 0x04E, 0x11C,                                                    // keypad
    0x04F, 0x050, 0x051, 0x04B, 0x04C, 0x04D, 0x047, 0x048, 0x049, 0x052,                        // keypad 1-0
    0x053, 0x15D,                                                                                // Decimal, App
    0x056, 0x073, 0x07D, 0x07E, 0x07B, 0x079, 0x070, 0x071, 0x072,                               // international
};

// Runs at compile time and pairs key row i with scan code i, so virtualKey is the key row's id;
// row 4 (right Ctrl) gets 0x11D, make code 0x1D with the extended bit. Key rows from 113 on (K42,
// consumer, system, M, FN, GM) have no scan row, so FindKeyRowByScanCode never returns them.
constexpr std::array<KeyScanRow, kKeyScanRows> BuildScanTable() {
    std::array<KeyScanRow, kKeyScanRows> t{};
    for (size_t i = 0; i < kKeyScanRows; ++i) t[i] = {kKeyCodes[i].id, kScanCodes[i]};
    return t;
}
constexpr std::array<KeyScanRow, kKeyScanRows> kKeyScans = BuildScanTable();

constexpr uint8_t kMb = assignment_type::kMouseButton;
// Ids are list positions, not virtual keys; code1 is the button bit, so list order (left, middle,
// right) differs from bit order (left 0x01, right 0x02, middle 0x04).
constexpr std::array<KeyCodeRow, 5> kMouseButtons = {{
    {0, {kMb, 0x01, 0}, "mouse_key_left"},
    {1, {kMb, 0x04, 0}, "mouse_key_middle"},
    {2, {kMb, 0x02, 0}, "mouse_key_right"},
    {3, {kMb, 0x10, 0}, "mouse_key_forward"},
    {4, {kMb, 0x08, 0}, "mouse_key_back"},
}};

constexpr uint8_t kDpi = assignment_type::kDpiAction;
constexpr std::array<KeyCodeRow, 3> kDpiActions = {{
    {0, {kDpi, 1, 0}, "mouse_key_DPI_add"},
    {1, {kDpi, 2, 0}, "mouse_key_DPI_sub"},
    {2, {kDpi, 3, 0}, "mouse_key_DPI_loop"},
}};

// The same consumer usages as key rows 114-131, in the media editor's order with the list position
// as id; row 0 is usage 0x183, stored as code1 0x83, code2 0x01.
constexpr std::array<KeyCodeRow, 18> kMediaKeys = {{
    Cc(0, 0x183, "media_text"),    Cc(1, 0x0CD, "media_play"),     Cc(2, 0x0B7, "media_stop"),
    Cc(3, 0x0B6, "media_prev"),    Cc(4, 0x0B5, "media_next"),     Cc(5, 0x0EA, "media_vol_sub"),
    Cc(6, 0x0E9, "media_vol_add"), Cc(7, 0x0E2, "media_mute"),     Cc(8, 0x223, "web_text"),
    Cc(9, 0x227, "web_refresh"),   Cc(10, 0x226, "wed_stop"),      Cc(11, 0x224, "wed_back"),
    Cc(12, 0x225, "wed_forward"),  Cc(13, 0x22A, "wed_favorite"),  Cc(14, 0x221, "web_search"),
    Cc(15, 0x194, "media_mypc"),   Cc(16, 0x192, "media_calc"),    Cc(17, 0x18A, "media_mail"),
}};

constexpr uint8_t kSys = assignment_type::kSystem;
// The same three system codes as key rows 132-134, numbered 0-2 for the editor list.
constexpr std::array<KeyCodeRow, 3> kSystemKeys = {{
    {0, {kSys, 0x01, 0}, "system_power"},
    {1, {kSys, 0x02, 0}, "system_sleep"},
    {2, {kSys, 0x04, 0}, "system_wake_up"},
}};

constexpr uint8_t kRCtrl = modifier::kRightCtrl;
// Each shortcut is right Ctrl plus a keyboard usage from the key table; open is {0x20, 0x10,
// 0x12}, where 0x12 is the usage of the O row.
constexpr std::array<KeyCodeRow, 11> kShortcuts = {{
    {0, {kKb, kRCtrl, 0x12}, "custem_open"},  {1, {kKb, kRCtrl, 0x11}, "custem_new"},
    {2, {kKb, kRCtrl, 0x1D}, "custem_undo"},  {3, {kKb, kRCtrl, 0x16}, "custem_save"},
    {4, {kKb, kRCtrl, 0x06}, "custem_copy"},  {5, {kKb, kRCtrl, 0x1B}, "custem_cut"},
    {6, {kKb, kRCtrl, 0x19}, "custem_paste"}, {7, {kKb, kRCtrl, 0x09}, "custem_find"},
    {8, {kKb, kRCtrl, 0x04}, "custem_select_all"}, {9, {kKb, kRCtrl, 0x2D}, "custem_narrow"},
    {10, {kKb, kRCtrl, 0x2E}, "custem_magnify"},
}};

// Builds nine type-0x22 rows whose code2 is the shortcut number 0-8, each taking the caption of
// the same-numbered shortcut, so narrow and magnify (rows 9-10) have no numbered form.
constexpr std::array<KeyCodeRow, 9> BuildShortcutIndexTable() {
    std::array<KeyCodeRow, 9> t{};
    for (uint8_t n = 0; n < 9; ++n) t[n] = {n, {assignment_type::kShortcutIndex, 0, n}, kShortcuts[n].languageId};
    return t;
}
constexpr std::array<KeyCodeRow, 9> kShortcutIndexes = BuildShortcutIndexTable();

}  // namespace

// Each accessor returns a read-only view of its array in table order.
std::span<const KeyCodeRow> KeyCodeTable() { return kKeyCodes; }
std::span<const KeyScanRow> KeyScanTable() { return kKeyScans; }
std::span<const KeyCodeRow> MouseButtonTable() { return kMouseButtons; }
std::span<const KeyCodeRow> DpiActionTable() { return kDpiActions; }
std::span<const KeyCodeRow> MediaKeyTable() { return kMediaKeys; }
std::span<const KeyCodeRow> SystemKeyTable() { return kSystemKeys; }
std::span<const KeyCodeRow> ShortcutTable() { return kShortcuts; }
std::span<const KeyCodeRow> ShortcutIndexTable() { return kShortcutIndexes; }

// Builds the wanted code from the low byte plus bit 8 when extended, so any high byte of scanCode
// is ignored and only the flag decides: (0x1D, true) gives 0x11D and finds row 4, while (0x1D,
// false) gives 0x01D and finds row 0.
std::optional<size_t> FindKeyRowByScanCode(uint16_t scanCode, bool extended) {
    const uint16_t wanted = static_cast<uint16_t>((scanCode & 0xFF) | (extended ? 0x100 : 0));
    for (size_t i = 0; i < kKeyScans.size(); ++i)
        if ((kKeyScans[i].scanCode & 0x1FF) == wanted) return i;
    return std::nullopt;
}

// Folds the eight modifier rows onto four choices: with n = row + 1, n % 5 + n / 5 maps rows 0-3
// to 1-4, and rows 4-7 (n = 5-8) to 0+1, 1+1, 2+1, 3+1, i.e. 1-4 again.
int ModifierChoiceForRow(size_t row) {
    // Every other row, including an index past the table, gives 0.
    if (row > 7) return 0;
    const int n = static_cast<int>(row) + 1;
    return n % 5 + n / 5;
}

// Needs all three bytes equal, so Ctrl+A, {0x20, 0x01, 0x04}, finds no row; among equal rows the
// first in table order wins.
std::optional<size_t> FindKeyCodeRow(const KeyAssignment& code) {
    for (size_t i = 0; i < kKeyCodes.size(); ++i)
        if (kKeyCodes[i].code == code) return i;
    return std::nullopt;
}

}  // namespace pinecrest::keycodes
