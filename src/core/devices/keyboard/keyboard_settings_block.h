#pragma once
// The keyboard's settings block: 34 bytes of its parameter memory per
// hardware profile, at profile x 33. Byte 0 of the memory is the active profile.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/devices/lighting/light_record.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

inline constexpr size_t kSettingsBlockSize = 34;
inline constexpr uint16_t kSettingsStride = 33;
// Mode byte of the modes the host drives (the keyboard shows what it is sent).
inline constexpr uint8_t kHostDrivenModeByte = 0xFE;
inline constexpr int kMaxSpeedLevel = 4;

namespace settings_byte {
inline constexpr size_t kActiveProfile = 0;
inline constexpr size_t kMode = 1;
inline constexpr size_t kBrightness = 2;
inline constexpr size_t kSpeed = 3;  // stored as 4 - speed level
inline constexpr size_t kDirection = 4;
inline constexpr size_t kColourful = 5;
inline constexpr size_t kRed = 6;
inline constexpr size_t kGreen = 7;
inline constexpr size_t kBlue = 8;
inline constexpr size_t kAlwaysClear = 16;
inline constexpr size_t kLightingExtra = 18;   // lighting settings family byte 0
inline constexpr size_t kWFlag = 19;
inline constexpr size_t kKey6Flag = 20;
inline constexpr size_t kWinFlag = 21;
inline constexpr size_t kPollingRate = 22;
inline constexpr size_t kLightingGroup = 25;   // lighting settings family byte 1
}  // namespace settings_byte

using SettingsBlock = std::array<uint8_t, kSettingsBlockSize>;

// Page modes the host drives by streaming colours.
constexpr bool IsHostDrivenMode(int pageMode) { return pageMode == 29 || pageMode == 30; }

// Fills the named bytes of `block` (the rest stays as the keyboard sent it).
// `modeValues` maps page modes to device bytes; with an empty list the page
// mode is the device byte.
void ComposeSettingsBlock(SettingsBlock& block, uint8_t active, const LightingSettings& lighting,
                          const profiles::KeyboardSystemStages& system, const std::vector<int32_t>& modeValues);

// Takes a block read from the keyboard into `lighting` and `system`. The mode
// is mapped back to the page's numbering; the host-driven byte keeps the
// current mode. Byte 16 of `block` is cleared.
void ParseSettingsBlock(SettingsBlock& block, LightingSettings& lighting, profiles::KeyboardSystemStages& system,
                        const std::vector<int32_t>& modeValues);

}  // namespace pinecrest::devices
