#pragma once
// The headset's firmware: command packets and 17-byte light reports share its
// one consumer-control collection. Light reports are kept per group and
// channel so tests can check what the host sent.
#include <array>
#include <cstdint>
#include <memory>

#include "sim/command_firmware.h"

namespace pinecrest::sim {

inline constexpr uint8_t kHeadsetLightReportId = 0xFF;
inline constexpr size_t kHeadsetLightReportSize = 17;
inline constexpr size_t kHeadsetLights = 13;
inline constexpr unsigned kHeadsetCollection = 1;

using HeadsetLightReport = std::array<uint8_t, kHeadsetLightReportSize>;

class HeadsetFirmware final : public CommandFirmware {
public:
    HeadsetFirmware();

    void OnOutputReport(unsigned collection, std::span<const uint8_t> report, IReportSink& sink) override;

    // The last report of `group` (0x22 or 0x44) and `channel` (0xAA..0xAF);
    // all zero when none came.
    HeadsetLightReport LightReport(uint8_t group, uint8_t channel) const;
    uint32_t LightReportCount() const;
    uint32_t MalformedLightReportCount() const;
    // Per light red, green, blue of one group as the last reports set them.
    std::array<std::array<uint8_t, 3>, kHeadsetLights> LightColours(uint8_t group) const;

private:
    std::array<std::array<HeadsetLightReport, 6>, 2> reports_{};
    uint32_t count_ = 0;
    uint32_t malformed_ = 0;
};

FirmwareTraits HeadsetTraits();

}  // namespace pinecrest::sim
