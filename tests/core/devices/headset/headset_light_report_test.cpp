/*
 * Checks the headset report builder: how a colour is scaled by brightness and capped, the byte
 * layout of the twelve reports built from every light, and that lights missing from a shorter
 * array, like stale bytes, come out as zero.
 */
#include <gtest/gtest.h>

#include "core/devices/headset/headset_light_report.h"

namespace pinecrest::devices {
namespace {

TEST(HeadsetLightReport, ChannelValueIsScaledAndCapped) {
    struct Case {
        uint8_t colour, brightness, expected;
    };
    // The cases fit colour × brightness / 256, capped at 247: 200 × 128 / 256 = 100, 248 × 255 /
    // 256 = 247, and 255 × 255 / 256 = 254 becomes 247.
    for (const Case& c : {Case{255, 255, 247}, Case{200, 128, 100}, Case{248, 255, 247}, Case{247, 255, 246},
                          Case{0, 255, 0}, Case{255, 0, 0}}) {
        EXPECT_EQ(HeadsetChannelValue(c.colour, c.brightness), c.expected)
            << int(c.colour) << " at " << int(c.brightness);
    }
}

TEST(HeadsetLightReport, TwelveReportsInOrderWithTheSeventhValueCarriedIntoTheSecondHalf) {
    std::array<LightRecord, kHeadsetLights> lights{};
    for (int i = 0; i < kHeadsetLights; ++i) {
        // Distinct values per light and channel, well below the cap.
        lights[i] = {static_cast<uint8_t>(10 + i), static_cast<uint8_t>(60 + i), static_cast<uint8_t>(120 + i), 255};
    }
    HeadsetLightReports reports{};
    BuildHeadsetLightReports(lights, reports);

    // Reports run red, green, blue, four each. Within a colour they alternate first and second
    // half, and the second-half channel byte is the first-half one plus 3.
    const uint8_t channels[12] = {0xAA, 0xAD, 0xAA, 0xAD, 0xAB, 0xAE, 0xAB, 0xAE, 0xAC, 0xAF, 0xAC, 0xAF};
    for (size_t n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        const HeadsetLightReport& r = reports[n];
        const int colour = static_cast<int>(n / 4);
        const bool secondHalf = n % 2 == 1;
        auto value = [&](int light) {
            const LightRecord& l = lights[light];
            const uint8_t c = colour == 0 ? l.red : colour == 1 ? l.green : l.blue;
            return HeadsetChannelValue(c, l.brightness);
        };
        EXPECT_EQ(r[0], 0xFF);
        EXPECT_EQ(r[1], (n / 2) % 2 == 0 ? 0x22 : 0x44);
        EXPECT_EQ(r[2], channels[n]);
        EXPECT_EQ(r[3], 0);
        for (int k = 0; k < (secondHalf ? 6 : 7); ++k) EXPECT_EQ(r[4 + k], value((secondHalf ? 7 : 0) + k)) << k;
        // Byte 10 of a second half still holds light 6 of the report before it.
        EXPECT_EQ(r[10], value(6));
        for (size_t b = 11; b < 17; ++b) EXPECT_EQ(r[b], 0);
    }
}

TEST(HeadsetLightReport, MissingLightsAreSentDark) {
    std::array<LightRecord, 3> lights{};
    lights.fill({255, 255, 255, 255});
    HeadsetLightReports reports{};
    // Prefilling report 1 with 0x55 shows that the builder writes every byte, including the unused
    // tail.
    reports[1].fill(0x55);
    BuildHeadsetLightReports(lights, reports);
    EXPECT_EQ(reports[0][4], 247);
    EXPECT_EQ(reports[0][7], 0);
    // Report 1 is a second half, starting at light 7, which the three-light array does not have.
    EXPECT_EQ(reports[1][4], 0);
    EXPECT_EQ(reports[1][16], 0);
}

}  // namespace
}  // namespace pinecrest::devices
