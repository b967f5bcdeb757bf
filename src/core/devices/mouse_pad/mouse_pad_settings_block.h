#pragma once
// The mouse pad's settings block. The pad answers a read of 34 bytes at
// profile x 33 and takes a write of 21 bytes at profile x 64 (the two strides
// differ on the pad itself, so they are kept exactly as the pad uses them);
// the driver keeps the first 21 bytes, with the mode in the page's numbering
// and the speed as a level.
//
// Kept bytes: 0 active profile, 1 mode, 2 brightness level, 3 speed level,
// 4 direction (as read; never changed here), 5 colourful flag, 6-8 red, green,
// blue, 9-20 as read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/devices/lighting/light_record.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

inline constexpr size_t kPadKeptBytes = 21;
inline constexpr size_t kPadReadBytes = 34;
inline constexpr uint16_t kPadReadStride = 33;
inline constexpr uint16_t kPadWriteStride = 64;

using PadSettingsBlock = std::array<uint8_t, kPadKeptBytes>;
using PadReadBlock = std::array<uint8_t, kPadReadBytes>;

namespace pad_settings_byte {
inline constexpr size_t kActiveProfile = 0;
inline constexpr size_t kMode = 1;
inline constexpr size_t kBrightness = 2;
inline constexpr size_t kSpeed = 3;
inline constexpr size_t kDirection = 4;
inline constexpr size_t kColourful = 5;
inline constexpr size_t kRed = 6;
inline constexpr size_t kGreen = 7;
inline constexpr size_t kBlue = 8;
}  // namespace pad_settings_byte

// The kept block of a block read for `profile`.
PadSettingsBlock KeepPadBlock(const PadReadBlock& read, uint8_t profile, const std::vector<int32_t>& modeValues);
// What is sent: the mode as the pad numbers it (a mode without a device byte
// goes as it is) and 4 - speed level.
PadSettingsBlock PadBlockToSend(const PadSettingsBlock& kept, const std::vector<int32_t>& modeValues);
// Mode, brightness, speed, colourful flag and colour of the profile's lighting.
void TakeLightInfo(PadSettingsBlock& kept, const profiles::LightInfo& info);
// The lighting settings the kept block describes.
LightingSettings PadLightingOfBlock(const PadSettingsBlock& kept);

}  // namespace pinecrest::devices
