/*
 * Checks how a headset settings block is converted between the program's form and the device's
 * form, given a table of device values indexed by mode. Going out, the mode byte becomes its table
 * entry, or stays as it is past the table's end, and the speed is inverted over five levels.
 * Coming back, the first index holding the read value becomes the mode. Bytes other than mode and
 * speed pass through both ways unchanged.
 */
#include <gtest/gtest.h>

#include "core/devices/headset/headset_settings_block.h"

namespace pinecrest::devices {
namespace {

namespace b = headset_block;

TEST(HeadsetSettingsBlock, DeviceFormCarriesModeValueAndInvertedSpeed) {
    const std::vector<int32_t> modeValues{0, 3, 1, 9};
    struct Case {
        uint8_t mode, speed, deviceMode, deviceSpeed;
    };
    // Speed goes out as 4 minus the level, so 0 gives 4, 1 gives 3 and 4 gives 0. Any speed past 4
    // gives 0.
    for (const Case& c : {Case{1, 0, 3, 4}, Case{3, 4, 9, 0}, Case{2, 1, 1, 3},
                          Case{7, 2, 7, 2},    // no value for mode 7: sent as it is
                          Case{0, 9, 0, 0}}) {  // a speed beyond the levels counts as the fastest
        HeadsetBlock held{};
        held[b::kActiveProfile] = 2;
        held[b::kMode] = c.mode;
        held[b::kSpeed] = c.speed;
        held[4] = 0x5A;
        const HeadsetBlock device = HeadsetBlockForDevice(held, modeValues);
        EXPECT_EQ(device[b::kMode], c.deviceMode) << int(c.mode);
        EXPECT_EQ(device[b::kSpeed], c.deviceSpeed) << int(c.speed);
        EXPECT_EQ(device[b::kActiveProfile], 2);
        EXPECT_EQ(device[4], 0x5A);
    }
}

TEST(HeadsetSettingsBlock, ReadBackMapsTheFirstMatchingModeAndKeepsUnknownBytes) {
    // Value 3 sits at both index 1 and index 2, so the read-back has to choose between them.
    const std::vector<int32_t> modeValues{0, 3, 3, 9};
    HeadsetBlock read{};
    read[b::kMode] = 3;
    read[b::kSpeed] = 1;
    EXPECT_EQ(HeadsetBlockFromDevice(read, modeValues)[b::kMode], 1);
    // Device speed 1 comes back as level 3, by the same 4 minus rule.
    EXPECT_EQ(HeadsetBlockFromDevice(read, modeValues)[b::kSpeed], 3);
    read[b::kMode] = 44;
    EXPECT_EQ(HeadsetBlockFromDevice(read, modeValues)[b::kMode], 44);
    // An all-zero block (nothing read) reads as the fastest speed.
    EXPECT_EQ(HeadsetBlockFromDevice(HeadsetBlock{}, modeValues)[b::kSpeed], 4);
}

}  // namespace
}  // namespace pinecrest::devices
