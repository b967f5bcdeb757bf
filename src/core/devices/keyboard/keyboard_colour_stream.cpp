/*
 * Turns light records into two slot-addressed byte forms for the keyboard. One is a colour stream
 * with three brightness-scaled bytes per slot; the other is a 21-byte mask of lit slots. Both find
 * each light's slot through a key map from light position to slot.
 */
#include "core/devices/keyboard/keyboard_colour_stream.h"

#include <algorithm>

namespace pinecrest::devices {

namespace {

// Full colour 255 at brightness 128 gives 255 x 128 / 256 = 127.
uint8_t Scaled(uint8_t colour, uint8_t brightness) { return static_cast<uint8_t>(colour * brightness / 256); }

}  // namespace

void FillColourStream(std::span<const LightRecord> lights, const KeyMap& slots, std::span<uint8_t> out) {
    const size_t n = std::min(lights.size(), slots.size());
    for (size_t position = 0; position < n; ++position) {
        const size_t slot = slots[position];
        // Unmapped positions, and slots whose three bytes would not fit in out, are skipped; their
        // bytes keep what they held.
        if (slot == kNoSlot || 3 * slot + 2 >= out.size()) continue;
        const LightRecord& light = lights[position];
        out[3 * slot] = Scaled(light.red, light.brightness);
        out[3 * slot + 1] = Scaled(light.green, light.brightness);
        out[3 * slot + 2] = Scaled(light.blue, light.brightness);
    }
}

void BuildLightMask(std::span<const LightRecord> lights, const KeyMap& slots,
                    std::array<uint8_t, kLightMaskBytes>& mask) {
    mask.fill(0);
    const size_t n = std::min(lights.size(), slots.size());
    for (size_t position = 0; position < n; ++position) {
        const size_t slot = slots[position];
        // Eight bits per byte hold slots below 168.
        if (slot == kNoSlot || slot / kLightMaskBytes >= 8 || !lights[position].lit) continue;
        // Slot 30, for example, sets bit 30 / 21 = 1 of byte 30 mod 21 = 9.
        mask[slot % kLightMaskBytes] |= static_cast<uint8_t>(1u << (slot / kLightMaskBytes));
    }
}

}  // namespace pinecrest::devices
