/*
 * Converts the pad's settings block between the form the pad reads and writes and the kept form.
 * It also fills the kept form from a profile's lighting and turns it into lighting settings.
 * KeepPadBlock and PadBlockToSend apply opposite translations of mode and speed.
 */
#include "core/devices/mouse_pad/mouse_pad_settings_block.h"

#include <algorithm>

#include "core/profiles/lighting_presets.h"

namespace pinecrest::devices {

namespace {
constexpr uint8_t kMaxLevel = 4;
// Values above 4 count as 4, so 0 maps to 4, 1 to 3, and any value from 4 up maps to 0. Within
// 0..4 the mapping is its own inverse.
uint8_t InverseLevel(uint8_t value) { return static_cast<uint8_t>(kMaxLevel - std::min(value, kMaxLevel)); }
}  // namespace

PadSettingsBlock KeepPadBlock(const PadReadBlock& read, uint8_t profile, const std::vector<int32_t>& modeValues) {
    using namespace pad_settings_byte;
    PadSettingsBlock kept{};
    // Takes the first 21 of the 34 bytes read; the rest is dropped.
    std::copy_n(read.begin(), kept.size(), kept.begin());
    // The profile argument replaces whatever the read put in byte 0.
    kept[kActiveProfile] = profile;
    kept[kMode] = static_cast<uint8_t>(profiles::PageModeOfDevice(modeValues, read[kMode]));
    kept[kSpeed] = InverseLevel(read[kSpeed]);
    return kept;
}

PadSettingsBlock PadBlockToSend(const PadSettingsBlock& kept, const std::vector<int32_t>& modeValues) {
    using namespace pad_settings_byte;
    PadSettingsBlock out = kept;
    // A page mode with no device byte is sent unchanged.
    out[kMode] = profiles::DeviceModeOfPage(modeValues, kept[kMode]).value_or(kept[kMode]);
    out[kSpeed] = InverseLevel(kept[kSpeed]);
    return out;
}

// Leaves the active profile, direction and bytes 9-20 as they were.
void TakeLightInfo(PadSettingsBlock& kept, const profiles::LightInfo& info) {
    using namespace pad_settings_byte;
    kept[kMode] = info.SelectItem;
    kept[kBrightness] = info.Light;
    kept[kSpeed] = info.Speed;
    kept[kColourful] = info.MultiColor ? 1 : 0;
    kept[kRed] = info.Red;
    kept[kGreen] = info.Green;
    kept[kBlue] = info.Blue;
}

LightingSettings PadLightingOfBlock(const PadSettingsBlock& kept) {
    using namespace pad_settings_byte;
    LightingSettings s;
    s.mode = kept[kMode];
    s.brightness = kept[kBrightness];
    s.speed = kept[kSpeed];
    s.direction = kept[kDirection];
    s.colourful = kept[kColourful];
    s.red = kept[kRed];
    s.green = kept[kGreen];
    s.blue = kept[kBlue];
    return s;
}

}  // namespace pinecrest::devices
