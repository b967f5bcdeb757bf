#pragma once
// The keyboard's layout key table: for every on-screen key position (170) the
// factory assignment code of that key as the keyboard reports it in its key
// table. The keyboard driver matches it against the table read from the device
// to find each position's slot; the simulated keyboard builds its factory key
// table from it. Kept in one place so the two always agree.
#include <array>
#include <cstddef>
#include <cstdint>

namespace pinecrest::keycodes {

struct LayoutKeyCode {
    uint8_t type = 0;
    uint8_t code1 = 0;
    uint8_t code2 = 0;
    friend bool operator==(const LayoutKeyCode&, const LayoutKeyCode&) = default;
};

inline constexpr size_t kKeyboardPositions = 170;
// Keys the keyboard itself reports (information block byte 5).
inline constexpr size_t kKeyboardDeviceKeys = 126;

const std::array<LayoutKeyCode, kKeyboardPositions>& KeyboardLayoutKeyTable();

}  // namespace pinecrest::keycodes
