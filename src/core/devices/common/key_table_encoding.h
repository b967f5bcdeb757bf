#pragma once
// How a key list becomes the bytes of a device's key table, for every family
// with keys: each on-screen key position maps to a slot (3 bytes: type, two
// codes) of the table the device reported, and macro keys refer to macros by
// their place in the macro image. The position-to-slot maps themselves are
// family facts (keyboard/keyboard_key_maps.h, mouse/mouse_key_map.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

// Positions a map can hold: the keyboard's, the largest family's.
inline constexpr size_t kKeyPositions = 170;
inline constexpr uint8_t kNoSlot = 255;
// Key positions the key-table writes cover.
inline constexpr size_t kWrittenKeyPositions = 126;
// The largest key table a device may report (3 bytes per slot).
inline constexpr size_t kKeyTableBytes = 512;

using KeyMap = std::array<uint8_t, kKeyPositions>;  // position -> slot, kNoSlot = none
struct KeyMaps {
    KeyMap first;   // key-table writes, key events
    KeyMap second;  // colour stream, light mask (the keyboard's)
};

// The position mapped to `slot`, or -1.
int PositionOfSlot(const KeyMap& map, int slot);
// The macros the key list uses, numbered densely in the order keys first use
// them (macro numbers at or above `macroCount` are not used: those keys fall
// back to their default code).
std::vector<int> MacrosInKeyOrder(const std::vector<profiles::KeyListEntry>& keys, const KeyMap& map,
                                  size_t macroCount);
// Writes the first 126 keys of `keys` that have a slot into `table` (3 bytes per
// slot; keys whose slot lies beyond it are skipped). Macro keys get their
// dense macro index; a key whose macro no longer exists gets its default code.
void EncodeKeyTable(std::span<uint8_t> table, const std::vector<profiles::KeyListEntry>& keys, const KeyMap& map,
                    size_t macroCount);
// Keys whose macro number is at or above `macroCount` get their default code
// back. True when any key changed.
bool ResetLostMacroKeys(std::vector<profiles::KeyListEntry>& keys, size_t macroCount);

}  // namespace pinecrest::devices
