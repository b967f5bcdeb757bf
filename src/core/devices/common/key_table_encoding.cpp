/*
 * Turns a profile's key list into the bytes of a device key table. Each of the first key positions
 * is looked up in a position-to-slot map, and its assignment is written as three bytes starting at
 * three times that slot. Macro assignments are renumbered densely in order of first use. An
 * assignment naming a macro at or above the macro count falls back to the key's default.
 * ResetLostMacroKeys applies the same fallback to the key list itself.
 */
#include "core/devices/common/key_table_encoding.h"

#include <algorithm>

#include "core/keycodes/key_assignment.h"

namespace pinecrest::devices {

using keycodes::IsMacroAssignment;
using profiles::KeyListEntry;

int PositionOfSlot(const KeyMap& map, int slot) {
    // Slot 255 (kNoSlot) and anything outside 0..254 cannot be a real slot, so they return -1
    // before the search; without this check, a search for 255 would find an unmapped position.
    if (slot < 0 || slot >= kNoSlot) return -1;
    // Linear search: when several positions share one slot, the lowest position is returned.
    const auto it = std::find(map.begin(), map.end(), static_cast<uint8_t>(slot));
    return it == map.end() ? -1 : static_cast<int>(it - map.begin());
}

namespace {

// Only the first kWrittenKeyPositions (126) keys count, even when the list or the 170-entry map is
// longer; a shorter list limits the loop to its own size.
size_t WrittenKeys(const std::vector<KeyListEntry>& keys) { return std::min(keys.size(), kWrittenKeyPositions); }

// A macro key whose number is below macroCount; numbers at or above it refer to macros that no
// longer exist.
bool UsesLiveMacro(const KeyListEntry& key, size_t macroCount) {
    return IsMacroAssignment(key.assignment) && key.assignment.code1 < macroCount;
}

}  // namespace

std::vector<int> MacrosInKeyOrder(const std::vector<KeyListEntry>& keys, const KeyMap& map, size_t macroCount) {
    std::vector<int> order;
    for (size_t i = 0; i < WrittenKeys(keys); ++i) {
        if (map[i] == kNoSlot || !UsesLiveMacro(keys[i], macroCount)) continue;
        const int macro = keys[i].assignment.code1;
        // Duplicates are dropped and first-use order is kept: keys using macros 5, 2, 5 give {5,
        // 2}.
        if (std::find(order.begin(), order.end(), macro) == order.end()) order.push_back(macro);
    }
    return order;
}

void EncodeKeyTable(std::span<uint8_t> table, const std::vector<KeyListEntry>& keys, const KeyMap& map,
                    size_t macroCount) {
    // Original macro number (code1) to dense index; -1 means not seen yet.
    std::array<int, 256> denseIndex;
    denseIndex.fill(-1);
    int nextIndex = 0;
    for (size_t i = 0; i < WrittenKeys(keys); ++i) {
        const size_t slot = map[i];
        // 3 * slot + 2 is the slot's last byte: a 384-byte table takes slots 0..127, and slot 128
        // is skipped.
        if (slot == kNoSlot || 3 * slot + 2 >= table.size()) continue;
        keycodes::KeyAssignment code = keys[i].assignment;
        if (IsMacroAssignment(code)) {
            if (code.code1 < macroCount) {
                int& dense = denseIndex[code.code1];
                // The first use takes the next index, so macros 5, 2, 5 become 0, 1, 0.
                if (dense < 0) dense = nextIndex++;
                code.code1 = static_cast<uint8_t>(dense);
            } else {
                // The whole default assignment replaces it, type included.
                code = keys[i].defaultAssignment;
            }
        }
        table[3 * slot] = code.type;
        table[3 * slot + 1] = code.code1;
        table[3 * slot + 2] = code.code2;
    }
}

bool ResetLostMacroKeys(std::vector<KeyListEntry>& keys, size_t macroCount) {
    bool changed = false;
    for (auto& key : keys) {
        // Only the list changes here; no table is written.
        if (IsMacroAssignment(key.assignment) && key.assignment.code1 >= macroCount) {
            key.assignment = key.defaultAssignment;
            changed = true;
        }
    }
    return changed;
}

}  // namespace pinecrest::devices
