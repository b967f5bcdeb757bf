/*
 * Converts a settings block to and from the headset's form. Only the mode byte and the speed byte
 * differ: the mode is mapped through the mode value list and the speed is inverted.
 */
#include "core/devices/headset/headset_settings_block.h"

#include <algorithm>

#include "core/profiles/lighting_presets.h"

namespace pinecrest::devices {

namespace {

// Speed level 1 becomes 4 - 1 = 3, and levels above 4 count as 4 and become 0. Applying it twice
// therefore restores any level from 0 to 4.
uint8_t InvertSpeed(uint8_t speed) {
    return static_cast<uint8_t>(kHeadsetMaxLevel - std::min(speed, kHeadsetMaxLevel));
}

}  // namespace

HeadsetBlock HeadsetBlockForDevice(const HeadsetBlock& held, const std::vector<int32_t>& modeValues) {
    HeadsetBlock out = held;
    if (const auto value = profiles::DeviceModeOfPage(modeValues, held[headset_block::kMode]))
        out[headset_block::kMode] = *value;
    out[headset_block::kSpeed] = InvertSpeed(held[headset_block::kSpeed]);
    return out;
}

HeadsetBlock HeadsetBlockFromDevice(const HeadsetBlock& read, const std::vector<int32_t>& modeValues) {
    HeadsetBlock out = read;
    out[headset_block::kMode] =
        static_cast<uint8_t>(profiles::PageModeOfDevice(modeValues, read[headset_block::kMode]));
    out[headset_block::kSpeed] = InvertSpeed(read[headset_block::kSpeed]);
    return out;
}

}  // namespace pinecrest::devices
