#pragma once
// Where each of the mouse's on-screen key positions lives in the mouse's own
// key table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/devices/common/key_table_encoding.h"
#include "core/keycodes/mouse_layout_key_table.h"

namespace pinecrest::devices {

// Marks a position the mouse's key table does not have.
inline constexpr uint8_t kMouseNoSlot = 170;

using MouseKeyMap = std::array<uint8_t, keycodes::kMousePositions>;  // position -> slot

// For each position, the first of the `slotCount` slots of `deviceKeyTable`
// (3 bytes each) holding the position's factory code.
MouseKeyMap BuildMouseKeyMap(std::span<const uint8_t> deviceKeyTable, size_t slotCount);

// The same map in the keyboard's form, so the key-table encoding and the
// macro numbering are shared.
KeyMap AsKeyMap(const MouseKeyMap& map);

}  // namespace pinecrest::devices
