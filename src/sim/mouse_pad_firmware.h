#pragma once
// The mouse pad's firmware: lighting only. Its settings block is written at
// p x 64 and read at p x 33; the parameter memory is one flat array, so the two
// meet only for profile 0.
#include <memory>

#include "sim/command_firmware.h"

namespace pinecrest::sim {

FirmwareTraits MousePadTraits();
std::shared_ptr<CommandFirmware> MakeMousePadFirmware();

// Shared by the pad and the headset: 21-byte lighting blocks written at p x 64.
void FillLightingBlocks(FirmwareTraits& traits);

}  // namespace pinecrest::sim
