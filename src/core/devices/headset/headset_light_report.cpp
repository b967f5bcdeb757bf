/*
 * Builds the headset's twelve light reports from the light records. Each light's red, green and
 * blue are first turned into capped channel values. Then one reused buffer is stamped with the
 * group, the channel code and one half's values, and copied out in colour, group, half order.
 */
#include "core/devices/headset/headset_light_report.h"

namespace pinecrest::devices {

void BuildHeadsetLightReports(std::span<const LightRecord> lights, HeadsetLightReports& out) {
    using namespace headset_report;
    std::array<std::array<uint8_t, kHeadsetLights>, 3> values{};
    for (int i = 0; i < kHeadsetLights && static_cast<std::size_t>(i) < lights.size(); ++i) {
        const LightRecord& r = lights[static_cast<std::size_t>(i)];
        // Full red at full brightness gives 255 x 255 / 256 = 254, which is capped to 0xF7.
        values[0][i] = HeadsetChannelValue(r.red, r.brightness);
        values[1][i] = HeadsetChannelValue(r.green, r.brightness);
        values[2][i] = HeadsetChannelValue(r.blue, r.brightness);
    }
    HeadsetLightReport buffer{};
    buffer[0] = kHeadsetLightReportId;
    std::size_t n = 0;
    for (std::size_t colour = 0; colour < 3; ++colour) {
        for (uint8_t group : kGroups) {
            for (int half = 0; half < 2; ++half) {
                buffer[kGroup] = group;
                buffer[kChannel] = kChannelCodes[colour][static_cast<std::size_t>(half)];
                const int first = half == 0 ? 0 : kFirstHalfLights;
                const int count = half == 0 ? kFirstHalfLights : kHeadsetLights - kFirstHalfLights;
                for (int k = 0; k < count; ++k) buffer[kValues + static_cast<std::size_t>(k)] = values[colour][first + k];
                // Three colours x two groups x two halves fill exactly the twelve entries of out.
                out[n++] = buffer;
            }
        }
    }
}

}  // namespace pinecrest::devices
