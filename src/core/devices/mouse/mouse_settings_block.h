#pragma once
// The mouse's settings block: 71 bytes per profile in its parameter memory, at
// profile x 128. Unlike the keyboard's it is built afresh from the profile for
// every write.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/devices/lighting/light_record.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

inline constexpr size_t kMouseSettingsBytes = 71;
inline constexpr uint16_t kMouseSettingsStride = 128;
inline constexpr size_t kMouseDpiStages = 5;
inline constexpr size_t kMouseDpiStageBytes = 9;

using MouseSettingsBlock = std::array<uint8_t, kMouseSettingsBytes>;

namespace mouse_settings_byte {
inline constexpr size_t kActiveProfile = 0;
inline constexpr size_t kMode = 1;
inline constexpr size_t kBrightness = 2;
inline constexpr size_t kInverseSpeed = 3;  // 4 - speed level
inline constexpr size_t kDirection = 4;
inline constexpr size_t kColourful = 5;
inline constexpr size_t kRed = 6;
inline constexpr size_t kGreen = 7;
inline constexpr size_t kBlue = 8;
inline constexpr size_t kReportStage = 11;
inline constexpr size_t kActiveDpiStage = 12;
inline constexpr size_t kFirstDpiStage = 14;
inline constexpr size_t kValue = 59;
inline constexpr size_t kWidth = 60;   // 16-bit
inline constexpr size_t kHeight = 62;  // 16-bit
inline constexpr size_t kCorrectMinSq = 64;
inline constexpr size_t kCorrectPixThresh = 65;
}  // namespace mouse_settings_byte

// Everything a settings write is built from.
struct MouseSettingsInput {
    uint8_t activeProfile = 0;
    profiles::LightInfo light;
    std::vector<profiles::DpiStage> dpiStages;
    int activeDpiStage = 0;
    profiles::MouseSystemStages system;
    std::vector<profiles::CorrectInfoEntry> corrections;
    uint8_t value = 1;
    uint16_t width = 0;
    uint16_t height = 0;
};

// `modeValues`: the device byte of each page mode. A page mode above 11 is
// written as mode 0; a mode without a device byte goes as it is.
MouseSettingsBlock BuildMouseSettingsBlock(const MouseSettingsInput& input, const std::vector<int32_t>& modeValues);

// The lighting settings a block read from the mouse carries, the mode in the
// page's numbering (a byte no mode has stays as read).
LightingSettings MouseLightingOfBlock(const MouseSettingsBlock& block, const std::vector<int32_t>& modeValues);

}  // namespace pinecrest::devices
