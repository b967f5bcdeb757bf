/*
 * Builds, for each key position of the layout, the index of the first 3-byte slot in the
 * keyboard's key table whose type and two code bytes match that position's layout entry. Both maps
 * of the result start out equal.
 */
#include "core/devices/keyboard/keyboard_key_maps.h"

#include <algorithm>

#include "core/keycodes/keyboard_layout_key_table.h"

namespace pinecrest::devices {


KeyMaps BuildKeyMaps(std::span<const uint8_t> deviceKeyTable, size_t slotCount) {
    KeyMaps maps;
    // Positions that no slot matches stay kNoSlot, which is what every position gets from an empty
    // or too-short table.
    maps.first.fill(kNoSlot);
    maps.second.fill(kNoSlot);
    // Slot numbers must fit the map's bytes, and kNoSlot is not a slot.
    slotCount = std::min({slotCount, deviceKeyTable.size() / 3, static_cast<size_t>(kNoSlot)});
    const auto& layout = keycodes::KeyboardLayoutKeyTable();
    for (size_t position = 0; position < kKeyPositions; ++position) {
        const auto& code = layout[position];
        // The search is linear for each position, so its cost is positions × slots. The break
        // keeps the lowest matching slot when a code appears twice.
        for (size_t slot = 0; slot < slotCount; ++slot) {
            const uint8_t* bytes = &deviceKeyTable[3 * slot];
            if (bytes[0] == code.type && bytes[1] == code.code1 && bytes[2] == code.code2) {
                maps.first[position] = static_cast<uint8_t>(slot);
                maps.second[position] = static_cast<uint8_t>(slot);
                break;
            }
        }
    }
    return maps;
}

}  // namespace pinecrest::devices
