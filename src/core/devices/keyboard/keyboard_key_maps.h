#pragma once
// Where each on-screen key position of the keyboard lives in the keyboard's own
// key table. The encoding of a key list into the table is shared with the
// mouse (common/key_table_encoding.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/devices/common/key_table_encoding.h"

namespace pinecrest::devices {

// For every position, the first of the `slotCount` slots of `deviceKeyTable`
// (3 bytes each) holding the position's factory code.
KeyMaps BuildKeyMaps(std::span<const uint8_t> deviceKeyTable, size_t slotCount);

}  // namespace pinecrest::devices
