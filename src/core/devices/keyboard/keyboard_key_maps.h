#pragma once
// Where each on-screen key position lives in the keyboard's own key table, and
// how a key list becomes the bytes of that table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

inline constexpr size_t kKeyPositions = 170;
inline constexpr uint8_t kNoSlot = 255;
// Key positions the key-table writes cover.
inline constexpr size_t kWrittenKeyPositions = 126;

using KeyMap = std::array<uint8_t, kKeyPositions>;  // position -> slot, kNoSlot = none

struct KeyMaps {
    KeyMap first;   // key-table writes, key events
    KeyMap second;  // colour stream, light mask
};

// For every position, the first of the `slotCount` slots of `deviceKeyTable`
// (3 bytes each) holding the position's factory code.
KeyMaps BuildKeyMaps(std::span<const uint8_t> deviceKeyTable, size_t slotCount);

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
