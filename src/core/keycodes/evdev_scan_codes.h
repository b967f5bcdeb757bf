#pragma once
// Linux key codes to the PC scan codes the key editor looks keys up by.
//
// The key editor names keys by their set-1 make code and extended (E0) flag,
// as a Windows keyboard hook reports them. On Linux a key press arrives as an
// evdev key code (the X server's key code is that number plus 8, and Qt's
// native scan code on X11 is the X key code). Most evdev codes below 89 are
// the set-1 code itself; the rest, and the extended keys, come from one table
// here so every platform layer agrees.
#include <cstdint>
#include <optional>

namespace pinecrest::keycodes {

struct PcScanCode {
    uint8_t makeCode = 0;
    bool extended = false;
    friend bool operator==(const PcScanCode&, const PcScanCode&) = default;
};

// X11 key codes are evdev key codes offset by this much.
inline constexpr uint32_t kX11KeycodeOffset = 8;

// The PC scan code of an evdev key code; nothing for keys a PC keyboard's
// set 1 has no code for.
std::optional<PcScanCode> ScanCodeFromEvdev(uint32_t evdevCode);
std::optional<PcScanCode> ScanCodeFromX11(uint32_t x11Keycode);

// Caps Lock, Num Lock and Scroll Lock: whoever captures keys reports them but
// leaves them to the system, so the lock state and its lights stay right.
constexpr bool IsLockKey(uint8_t makeCode, bool extended) {
    return (makeCode == 0x3A && !extended) || (makeCode == 0x45 && extended) || (makeCode == 0x46 && !extended);
}

}  // namespace pinecrest::keycodes
