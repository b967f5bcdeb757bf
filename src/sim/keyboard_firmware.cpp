/*
 * Builds the keyboard's traits and wraps them in a plain CommandFirmware. Its 126-slot key table
 * takes each slot's code from the layout table at a fixed permuted position. Eight settings blocks
 * are filled with factory values at a 33-byte stride. Key attributes number the slots from 1.
 */
#include "sim/keyboard_firmware.h"

#include "core/keycodes/keyboard_layout_key_table.h"

namespace pinecrest::sim {

namespace {

constexpr size_t kSettingsStride = 33;
// A block is 34 bytes but the stride is 33, so the copy of index 33 lands on byte 0 of the next
// profile's block; kFactoryBlock[33] is zero.
constexpr size_t kSettingsBlock = 34;
constexpr uint8_t kProfiles = 8;

// Factory settings block: mode, brightness 4, speed byte (4 - level 2),
// direction, colourful, red, green, blue; polling index at byte 22.
constexpr uint8_t kFactoryBlock[kSettingsBlock] = {0, 0x01, 4, 2, 0, 1, 0xFF, 0x00, 0x00};

}  // namespace

// Example: slot 0 holds position 3, slot 1 position 8, slot 25 position 128 % 126 = 2.
size_t KeyboardFactoryPositionOfSlot(size_t slot) {
    // 5 and 126 are coprime, so this visits every position below 126 once.
    return (slot * 5 + 3) % kKeyboardSlots;
}

// Linear search that inverts the permutation by trying all 126 slots.
size_t KeyboardFactorySlotOfPosition(size_t position) {
    for (size_t slot = 0; slot < kKeyboardSlots; ++slot) {
        if (KeyboardFactoryPositionOfSlot(slot) == position) return slot;
    }
    return kKeyboardSlots;
}

FirmwareTraits KeyboardTraits() {
    FirmwareTraits t;
    t.commandCollection = 4;
    t.infoBlock[0] = 0x01;  // firmware version 1.02
    t.infoBlock[1] = 0x02;
    t.infoBlock[info_byte::kKeySlots] = kKeyboardSlots;
    t.infoBlock[info_byte::kMacroCapacity] = kKeyboardMacroUnits;
    t.infoBlock[info_byte::kLinkState] = kLinkStateConnected;
    t.parameterBytes = 1024;
    t.profileCount = kProfiles;
    t.blockStrides = {kSettingsStride, 0};
    t.factoryParameters.assign(t.parameterBytes, 0);
    for (size_t p = 0; p < kProfiles; ++p) {
        // The copy starts at index 1, so byte 0 of each block keeps its zero; for profile 0 that
        // byte is also the active profile byte set below.
        for (size_t i = 1; i < kSettingsBlock; ++i) t.factoryParameters[p * kSettingsStride + i] = kFactoryBlock[i];
    }
    t.factoryParameters[0] = 0;  // active profile

    const auto& layout = keycodes::KeyboardLayoutKeyTable();
    // Three bytes per slot: type, code1, code2.
    t.factoryKeyTable.resize(3 * kKeyboardSlots);
    t.factoryKeyAttributes.resize(kKeyboardSlots);
    for (size_t slot = 0; slot < kKeyboardSlots; ++slot) {
        const auto& code = layout[KeyboardFactoryPositionOfSlot(slot)];
        t.factoryKeyTable[3 * slot] = code.type;
        t.factoryKeyTable[3 * slot + 1] = code.code1;
        t.factoryKeyTable[3 * slot + 2] = code.code2;
        // Slot n gets attribute n + 1, so the values run 1..126 and none is zero.
        t.factoryKeyAttributes[slot] = static_cast<uint8_t>(slot + 1);
    }
    t.lightMaskBytes = 21 * 256;
    t.colourBytes = 512;
    t.powerStatus = {100, 0, 0, 0, 100, 0};
    return t;
}

std::shared_ptr<CommandFirmware> MakeKeyboardFirmware() { return std::make_shared<CommandFirmware>(KeyboardTraits()); }

}  // namespace pinecrest::sim
