/*
 * Keeps the headset's light reports apart from its command packets. A report on collection 1 whose
 * first byte is the light report ID is stored as the last one for its group and channel, under the
 * mutex_ the accessors also take. Every other report goes to CommandFirmware unchanged.
 * LightColours puts per-light red, green and blue back together from the six channel reports of
 * one group.
 */
#include "sim/headset_firmware.h"

#include <algorithm>

#include "sim/mouse_pad_firmware.h"

namespace pinecrest::sim {

namespace {

// Byte 1 of a light report must be one of these two values; its index selects the row of reports_.
constexpr uint8_t kGroups[2] = {0x22, 0x44};
constexpr uint8_t kFirstChannel = 0xAA;  // red 0-6, green 0-6, blue 0-6, red 7-12, green 7-12, blue 7-12
constexpr size_t kChannels = 6;
// Light values start at byte 4 of a stored report: seven values in the 0-6 channels, six in the
// 7-12 channels.
constexpr size_t kValuesOffset = 4;
constexpr size_t kFirstHalf = 7;

int GroupIndex(uint8_t group) {
    for (int i = 0; i < 2; ++i) {
        if (kGroups[i] == group) return i;
    }
    return -1;
}

// Maps 0xAA..0xAF to columns 0..5, for example 0xAC to 2; 0xB0 and anything below 0xAA give -1.
int ChannelIndex(uint8_t channel) {
    if (channel < kFirstChannel || channel >= kFirstChannel + kChannels) return -1;
    return channel - kFirstChannel;
}

}  // namespace

FirmwareTraits HeadsetTraits() {
    FirmwareTraits t;
    t.commandCollection = kHeadsetCollection;
    t.infoBlock[0] = 0x01;
    t.infoBlock[1] = 0x00;
    t.infoBlock[info_byte::kLinkState] = kLinkStateConnected;
    FillLightingBlocks(t);
    t.powerStatus = {90, 0, 0, 0, 90, 0};
    return t;
}

HeadsetFirmware::HeadsetFirmware() : CommandFirmware(HeadsetTraits()) {}

void HeadsetFirmware::OnOutputReport(unsigned collection, std::span<const uint8_t> report, IReportSink& sink) {
    if (collection == kHeadsetCollection && !report.empty() && report[0] == kHeadsetLightReportId) {
        std::lock_guard lock(mutex_);
        // Reports shorter than 17 bytes are counted as malformed without reading bytes 1 and 2;
        // longer ones keep only their first 17 bytes.
        const int g = report.size() >= kHeadsetLightReportSize ? GroupIndex(report[1]) : -1;
        const int c = report.size() >= kHeadsetLightReportSize ? ChannelIndex(report[2]) : -1;
        if (g < 0 || c < 0) {
            ++malformed_;
            return;
        }
        // The whole report, ID, group and channel included, is kept, so LightReport returns
        // exactly what the host sent.
        std::copy_n(report.begin(), kHeadsetLightReportSize, reports_[g][c].begin());
        ++count_;
        return;
    }
    CommandFirmware::OnOutputReport(collection, report, sink);
}

HeadsetLightReport HeadsetFirmware::LightReport(uint8_t group, uint8_t channel) const {
    std::lock_guard lock(mutex_);
    const int g = GroupIndex(group), c = ChannelIndex(channel);
    if (g < 0 || c < 0) return {};
    return reports_[g][c];
}

uint32_t HeadsetFirmware::LightReportCount() const {
    std::lock_guard lock(mutex_);
    return count_;
}

uint32_t HeadsetFirmware::MalformedLightReportCount() const {
    std::lock_guard lock(mutex_);
    return malformed_;
}

std::array<std::array<uint8_t, 3>, kHeadsetLights> HeadsetFirmware::LightColours(uint8_t group) const {
    std::array<std::array<uint8_t, 3>, kHeadsetLights> out{};
    std::lock_guard lock(mutex_);
    const int g = GroupIndex(group);
    if (g < 0) return out;
    // Example: light 9 green comes from channel 4 (green 7-12), byte 4 + 9 - 7 = 6; light 2 green
    // comes from channel 1, byte 6.
    for (size_t rgb = 0; rgb < 3; ++rgb) {
        const auto& low = reports_[g][rgb];       // lights 0-6
        const auto& high = reports_[g][rgb + 3];  // lights 7-12
        for (size_t light = 0; light < kHeadsetLights; ++light) {
            out[light][rgb] = light < kFirstHalf ? low[kValuesOffset + light]
                                                 : high[kValuesOffset + light - kFirstHalf];
        }
    }
    return out;
}

}  // namespace pinecrest::sim
