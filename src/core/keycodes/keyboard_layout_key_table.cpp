#include "core/keycodes/keyboard_layout_key_table.h"

namespace pinecrest::keycodes {

namespace {

constexpr uint8_t kKey = 0x20;       // keyboard usage (code1 = modifiers, code2 = usage)
constexpr uint8_t kConsumer = 0x30;  // consumer usage, low byte then high byte
constexpr uint8_t kSpecial = 0xA0;   // FN, GM
constexpr uint8_t kMKey = 0xD0;      // M1-M5: code1 0xA2, code2 1-5

constexpr LayoutKeyCode Usage(uint8_t usage) { return {kKey, 0, usage}; }
constexpr LayoutKeyCode Modifier(uint8_t mask) { return {kKey, mask, 0}; }
constexpr LayoutKeyCode Consumer(uint16_t usage) {
    return {kConsumer, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8)};
}
constexpr LayoutKeyCode MKey(uint8_t n) { return {kMKey, 0xA2, n}; }

// Positions are the on-screen key indices ("key_" n) and the light indices of
// the lighting effects' key matrix. The positions the keyboard does not have
// as keys of its own (126 and up) carry the empty code, so they never match a
// slot of the keyboard's table.
//
// Positions 79-83, 100-104 and 125 are keys a US board leaves out (the
// international keys, the right Win key that FN replaces, a play/pause key);
// the firmware still keeps a slot for each, so each gets the factory code of
// that key and the driver can map it.
constexpr std::array<LayoutKeyCode, kKeyboardPositions> BuildTable() {
    std::array<LayoutKeyCode, kKeyboardPositions> t{};
    for (auto& row : t) row = Usage(0);

    // Top row: Esc (0), F1-F12 (1-12), Print Screen, Scroll Lock, Pause (13-15).
    t[0] = Usage(0x29);
    for (int i = 0; i < 12; ++i) t[1 + i] = Usage(static_cast<uint8_t>(0x3A + i));
    t[13] = Usage(0x46);
    t[14] = Usage(0x47);
    t[15] = Usage(0x48);
    // Special and media keys: GM (16), calculator (17), mute (18),
    // volume down (19), volume up (20).
    t[16] = {kSpecial, 0x1B, 0};
    t[17] = Consumer(0x192);
    t[18] = Consumer(0x0E2);
    t[19] = Consumer(0x0EA);
    t[20] = Consumer(0x0E9);

    // Number row: ` (21), 1-9 and 0 (22-31), - (32), = (33), Backspace (34),
    // Insert, Home, Page Up (35-37), Num Lock, Num /, Num *, Num - (38-41).
    t[21] = Usage(0x35);
    for (int i = 0; i < 10; ++i) t[22 + i] = Usage(static_cast<uint8_t>(0x1E + i));
    t[32] = Usage(0x2D);
    t[33] = Usage(0x2E);
    t[34] = Usage(0x2A);
    t[35] = Usage(0x49);
    t[36] = Usage(0x4A);
    t[37] = Usage(0x4B);
    t[38] = Usage(0x53);
    t[39] = Usage(0x54);
    t[40] = Usage(0x55);
    t[41] = Usage(0x56);

    // Tab row: Tab (42), Q W E R T Y U I O P (43-52), [ (53), ] (54), \ (55),
    // Delete, End, Page Down (56-58), Num 7, Num 8, Num 9 (59-61).
    t[42] = Usage(0x2B);
    constexpr uint8_t kTabRowLetters[10] = {0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13};
    for (int i = 0; i < 10; ++i) t[43 + i] = Usage(kTabRowLetters[i]);
    t[53] = Usage(0x2F);
    t[54] = Usage(0x30);
    t[55] = Usage(0x31);
    t[56] = Usage(0x4C);
    t[57] = Usage(0x4D);
    t[58] = Usage(0x4E);
    t[59] = Usage(0x5F);
    t[60] = Usage(0x60);
    t[61] = Usage(0x61);

    // Home row: non-US # (62), Caps Lock (63), A S D F G H J K L (64-72),
    // ; (73), ' (74), Enter (75), Num 4, Num 5, Num 6 (76-78).
    t[62] = Usage(0x32);
    t[63] = Usage(0x39);
    constexpr uint8_t kHomeRowLetters[9] = {0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F};
    for (int i = 0; i < 9; ++i) t[64 + i] = Usage(kHomeRowLetters[i]);
    t[73] = Usage(0x33);
    t[74] = Usage(0x34);
    t[75] = Usage(0x28);
    t[76] = Usage(0x5C);
    t[77] = Usage(0x5D);
    t[78] = Usage(0x5E);
    // Japanese and Korean keys the firmware keeps slots for: Muhenkan (79),
    // Henkan (80), Katakana/Hiragana (81), Hanja (82), Hangul (83).
    t[79] = Usage(0x8B);
    t[80] = Usage(0x8A);
    t[81] = Usage(0x88);
    t[82] = Usage(0x91);
    t[83] = Usage(0x90);

    // Shift row: left Shift (84), Z X C V B N M (85-91), comma (92), . (93),
    // / (94), right Shift (95), Up (96), Num 1, Num 2, Num 3 (97-99).
    t[84] = Modifier(0x02);
    constexpr uint8_t kShiftRowLetters[7] = {0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10};
    for (int i = 0; i < 7; ++i) t[85 + i] = Usage(kShiftRowLetters[i]);
    t[92] = Usage(0x36);
    t[93] = Usage(0x37);
    t[94] = Usage(0x38);
    t[95] = Modifier(0x20);
    t[96] = Usage(0x52);
    t[97] = Usage(0x59);
    t[98] = Usage(0x5A);
    t[99] = Usage(0x5B);
    // International keys: Ro (100), Yen (101), non-US \ (102), media
    // play/pause (103), keypad comma (104).
    t[100] = Usage(0x87);
    t[101] = Usage(0x89);
    t[102] = Usage(0x64);
    t[103] = Consumer(0x0CD);
    t[104] = Usage(0x85);

    // Bottom row: left Ctrl (105), left Win (106), left Alt (107), Space (108),
    // right Alt (109), FN (110), App (111), right Ctrl (112), Left, Down,
    // Right (113-115), Num 0 (116), Num . (117), Num Enter (118), Num + (119).
    t[105] = Modifier(0x01);
    t[106] = Modifier(0x08);
    t[107] = Modifier(0x04);
    t[108] = Usage(0x2C);
    t[109] = Modifier(0x40);
    t[110] = {kSpecial, 0x01, 0};
    t[111] = Usage(0x65);
    t[112] = Modifier(0x10);
    t[113] = Usage(0x50);
    t[114] = Usage(0x51);
    t[115] = Usage(0x4F);
    t[116] = Usage(0x62);
    t[117] = Usage(0x63);
    t[118] = Usage(0x58);
    t[119] = Usage(0x57);

    // M1-M5 column (120-124), right Win (125).
    for (uint8_t i = 0; i < 5; ++i) t[120 + i] = MKey(static_cast<uint8_t>(i + 1));
    t[125] = Modifier(0x80);
    return t;
}

constexpr std::array<LayoutKeyCode, kKeyboardPositions> kTable = BuildTable();

}  // namespace

const std::array<LayoutKeyCode, kKeyboardPositions>& KeyboardLayoutKeyTable() { return kTable; }

}  // namespace pinecrest::keycodes
