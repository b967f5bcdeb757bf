#pragma once
// The headset's light reports: the host drives its 13 lights with twelve
// 17-byte output reports, one per report group, colour channel and half of
// the lights. Building them allocates nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/devices/lighting/light_record.h"

namespace pinecrest::devices {

inline constexpr int kHeadsetLights = 13;
inline constexpr std::size_t kHeadsetLightReportBytes = 17;
inline constexpr std::size_t kHeadsetLightReports = 12;
inline constexpr uint8_t kHeadsetLightReportId = 0xFF;
// The headset's LEDs are driven no harder than this.
inline constexpr uint8_t kHeadsetChannelCap = 0xF7;

using HeadsetLightReport = std::array<uint8_t, kHeadsetLightReportBytes>;
using HeadsetLightReports = std::array<HeadsetLightReport, kHeadsetLightReports>;

namespace headset_report {
inline constexpr std::size_t kGroup = 1;
inline constexpr std::size_t kChannel = 2;
inline constexpr std::size_t kValues = 4;
inline constexpr int kFirstHalfLights = 7;  // lights 0-6; the second half is 7-12
// Both groups receive the same values.
inline constexpr std::array<uint8_t, 2> kGroups{0x22, 0x44};
// Channel and half codes, [colour][half]: red, green, blue.
inline constexpr std::array<std::array<uint8_t, 2>, 3> kChannelCodes{{{0xAA, 0xAD}, {0xAB, 0xAE}, {0xAC, 0xAF}}};
}  // namespace headset_report

// colour x brightness / 256, capped.
constexpr uint8_t HeadsetChannelValue(uint8_t colour, uint8_t brightness) {
    const int v = colour * brightness / 256;
    return static_cast<uint8_t>(v > kHeadsetChannelCap ? kHeadsetChannelCap : v);
}

// The twelve reports in sending order: for red, green and blue, group 0x22
// first half, group 0x22 second half, group 0x44 first half, group 0x44 second
// half. The reports are built in one buffer as the headset has always
// received them: a second-half report carries six values in bytes 4-9 and
// byte 10 still holds the seventh value of the first half before it. Lights
// beyond `lights` are sent as 0.
void BuildHeadsetLightReports(std::span<const LightRecord> lights, HeadsetLightReports& out);

}  // namespace pinecrest::devices
