#pragma once
// The keyboard's firmware: 126 keys whose factory key table is built from the
// layout key table in a scrambled slot order, host lighting, macro memory.
#include <cstddef>
#include <memory>

#include "sim/command_firmware.h"

namespace pinecrest::sim {

inline constexpr size_t kKeyboardSlots = 126;
inline constexpr uint8_t kKeyboardMacroUnits = 32;  // 4 KB of macro memory

// The layout position whose factory code the keyboard keeps in `slot`. A fixed
// permutation, so a driver that assumes slot == position is caught.
size_t KeyboardFactoryPositionOfSlot(size_t slot);
// The slot that holds `position`'s factory code; kKeyboardSlots when none does
// (positions 126 and up).
size_t KeyboardFactorySlotOfPosition(size_t position);

FirmwareTraits KeyboardTraits();
std::shared_ptr<CommandFirmware> MakeKeyboardFirmware();

}  // namespace pinecrest::sim
