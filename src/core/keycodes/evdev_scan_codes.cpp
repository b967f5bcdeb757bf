#include "core/keycodes/evdev_scan_codes.h"

#include <array>

namespace pinecrest::keycodes {

namespace {

struct EvdevScan {
    uint16_t evdev;
    uint16_t scan;  // make code, 0x100 = extended
};

// Keys whose evdev code is not their set-1 code, or that carry the extended
// flag. Right Shift carries the extended flag as the key table expects it, and Num Lock and Pause are swapped against their make codes the way a
// keyboard hook reports them: Num Lock extended, Pause plain.
constexpr std::array<EvdevScan, 31> kSpecial = {{
    {54, 0x136},   // right Shift: the key table knows it by the extended flag
    {69, 0x145},   // Num Lock
    {85, 0x029},   // Zenkaku/Hankaku sits where ` is on a JIS board
    {86, 0x056},   // ISO key between left Shift and Z
    {89, 0x073},   // JIS Ro
    {92, 0x079},   // Henkan
    {93, 0x070},   // Katakana/Hiragana
    {94, 0x07B},   // Muhenkan
    {96, 0x11C},   // keypad Enter
    {97, 0x11D},   // right Ctrl
    {98, 0x135},   // keypad /
    {99, 0x137},   // Print Screen
    {100, 0x138},  // right Alt
    {102, 0x147},  // Home
    {103, 0x148},  // Up
    {104, 0x149},  // Page Up
    {105, 0x14B},  // Left
    {106, 0x14D},  // Right
    {107, 0x14F},  // End
    {108, 0x150},  // Down
    {109, 0x151},  // Page Down
    {110, 0x152},  // Insert
    {111, 0x153},  // Delete
    {119, 0x045},  // Pause
    {121, 0x07E},  // keypad comma (Brazilian keypad .)
    {122, 0x072},  // Hangul
    {123, 0x071},  // Hanja
    {124, 0x07D},  // Yen
    {125, 0x15B},  // left Win
    {126, 0x15C},  // right Win
    {127, 0x15D},  // Menu
}};

// evdev 1-88 are the set-1 make codes unchanged (Esc … F12).
constexpr uint32_t kLastPlainCode = 88;

}  // namespace

std::optional<PcScanCode> ScanCodeFromEvdev(uint32_t evdevCode) {
    for (const auto& e : kSpecial)
        if (e.evdev == evdevCode) return PcScanCode{static_cast<uint8_t>(e.scan & 0xFF), (e.scan & 0x100) != 0};
    if (evdevCode >= 1 && evdevCode <= kLastPlainCode) return PcScanCode{static_cast<uint8_t>(evdevCode), false};
    return std::nullopt;
}

std::optional<PcScanCode> ScanCodeFromX11(uint32_t x11Keycode) {
    if (x11Keycode < kX11KeycodeOffset) return std::nullopt;
    return ScanCodeFromEvdev(x11Keycode - kX11KeycodeOffset);
}

}  // namespace pinecrest::keycodes
