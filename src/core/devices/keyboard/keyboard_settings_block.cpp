/*
 * Translates between the page-side lighting and system settings and the keyboard's per-profile
 * settings block. ComposeSettingsBlock writes the named bytes into a block that otherwise keeps
 * what was last read, mapping the page mode to a device byte through modeValues.
 * ParseSettingsBlock reads back the mode, the lighting bytes and three system flags, mapping the
 * mode the other way. Speed is stored inverted against kMaxSpeedLevel, and each function undoes
 * the other's conversion.
 */
#include "core/devices/keyboard/keyboard_settings_block.h"

#include <algorithm>

#include "core/profiles/lighting_presets.h"

namespace pinecrest::devices {

namespace b = settings_byte;

void ComposeSettingsBlock(SettingsBlock& block, uint8_t active, const LightingSettings& lighting,
                          const profiles::KeyboardSystemStages& system, const std::vector<int32_t>& modeValues) {
    block[b::kActiveProfile] = active;
    // Both host-driven page modes go out as the single kHostDrivenModeByte, so a parse cannot tell
    // them apart and keeps the current mode instead.
    if (IsHostDrivenMode(lighting.mode)) {
        block[b::kMode] = kHostDrivenModeByte;
    } else if (modeValues.empty()) {
        block[b::kMode] = lighting.mode;
    } else if (auto device = profiles::DeviceModeOfPage(modeValues, lighting.mode)) {
        block[b::kMode] = *device;
    }  // a page mode the device has no byte for leaves the keyboard's mode alone
    block[b::kBrightness] = lighting.brightness;
    // The level is capped at 4 before inverting. Level 1 sends 3, level 4 sends 0, and level 9
    // also sends 0 rather than a wrapped negative byte.
    block[b::kSpeed] = static_cast<uint8_t>(kMaxSpeedLevel - std::min<int>(lighting.speed, kMaxSpeedLevel));
    block[b::kDirection] = lighting.direction;
    block[b::kColourful] = lighting.colourful;
    block[b::kRed] = lighting.red;
    block[b::kGreen] = lighting.green;
    block[b::kBlue] = lighting.blue;
    block[b::kAlwaysClear] = 0;
    block[b::kLightingExtra] = lighting.family[0];
    block[b::kLightingGroup] = lighting.family[1];
    block[b::kWFlag] = static_cast<uint8_t>(system.WFlag);
    block[b::kKey6Flag] = static_cast<uint8_t>(system.Key6Flag);
    block[b::kWinFlag] = static_cast<uint8_t>(system.WinFlag);
    block[b::kPollingRate] = static_cast<uint8_t>(system.PollingRate);
}

void ParseSettingsBlock(SettingsBlock& block, LightingSettings& lighting, profiles::KeyboardSystemStages& system,
                        const std::vector<int32_t>& modeValues) {
    block[b::kAlwaysClear] = 0;
    if (block[b::kMode] != kHostDrivenModeByte) {
        const int32_t page = profiles::PageModeOfDevice(modeValues, block[b::kMode]);
        // The page mode is clamped into a byte, so an out-of-range result becomes 0 or 255 instead
        // of wrapping.
        lighting.mode = static_cast<uint8_t>(std::clamp<int32_t>(page, 0, 255));
    }
    lighting.brightness = block[b::kBrightness];
    // A speed byte above 4 is not one the keyboard should send; read it as the
    // slowest level rather than wrap around.
    lighting.speed = static_cast<uint8_t>(block[b::kSpeed] <= kMaxSpeedLevel ? kMaxSpeedLevel - block[b::kSpeed] : 0);
    lighting.direction = block[b::kDirection];
    lighting.colourful = block[b::kColourful];
    lighting.red = block[b::kRed];
    lighting.green = block[b::kGreen];
    lighting.blue = block[b::kBlue];
    lighting.family[0] = block[b::kLightingExtra];
    lighting.family[1] = block[b::kLightingGroup];
    system.WFlag = block[b::kWFlag];
    system.Key6Flag = block[b::kKey6Flag];
    system.WinFlag = block[b::kWinFlag];
}

}  // namespace pinecrest::devices
