#pragma once
// The mouse's layout key table: for each of its 11 on-screen key positions the
// factory assignment code of that button as the mouse reports it in its key
// table. The mouse driver matches it against the table read from the mouse to
// find each position's slot; the simulated mouse fills its factory key table
// from it and the installed mouse template lists it as the default key list.
// Kept in one place so the three always agree.
#include <array>
#include <cstddef>

#include "core/keycodes/keyboard_layout_key_table.h"

namespace pinecrest::keycodes {

inline constexpr size_t kMousePositions = 11;

inline constexpr std::array<LayoutKeyCode, kMousePositions> kMouseLayoutKeyTable{{
    {0x10, 1, 0},    // left button
    {0x10, 2, 0},    // right button
    {0x10, 4, 0},    // middle button
    {0x10, 16, 0},   // forward
    {0x10, 8, 0},    // back
    {0x13, 1, 0},    // DPI up
    {0x13, 2, 0},    // DPI down
    {0x13, 3, 0},    // DPI cycle
    {0xA0, 27, 0},   // GM key
    {0x16, 144, 1},  // DPI shift
    {0x14, 120, 2},  // fire key (two presses)
}};

}  // namespace pinecrest::keycodes
