/*
 * Builds a position-to-slot map by matching each position's factory code against the 3-byte
 * entries of the mouse's key table, and turns it into the keyboard's form.
 */
#include "core/devices/mouse/mouse_key_map.h"

#include <algorithm>

namespace pinecrest::devices {

MouseKeyMap BuildMouseKeyMap(std::span<const uint8_t> deviceKeyTable, size_t slotCount) {
    MouseKeyMap map;
    map.fill(kMouseNoSlot);
    // A slot number must stay below the "no slot" mark.
    slotCount = std::min({slotCount, deviceKeyTable.size() / 3, static_cast<size_t>(kMouseNoSlot)});
    for (size_t position = 0; position < map.size(); ++position) {
        const keycodes::LayoutKeyCode& code = keycodes::kMouseLayoutKeyTable[position];
        for (size_t slot = 0; slot < slotCount; ++slot) {
            const uint8_t* bytes = &deviceKeyTable[3 * slot];
            if (bytes[0] == code.type && bytes[1] == code.code1 && bytes[2] == code.code2) {
                map[position] = static_cast<uint8_t>(slot);
                break;
            }
        }
    }
    return map;
}

KeyMap AsKeyMap(const MouseKeyMap& map) {
    KeyMap out;
    out.fill(kNoSlot);
    for (size_t i = 0; i < map.size(); ++i)
        if (map[i] != kMouseNoSlot) out[i] = map[i];
    return out;
}

}  // namespace pinecrest::devices
