// The pad's settings block, without a device.
#include <gtest/gtest.h>

#include "core/devices/mouse_pad/mouse_pad_settings_block.h"

namespace pinecrest::devices {
namespace {

TEST(PadSettingsBlock, KeepsTwentyOneBytesInPageNumbering) {
    const std::vector<int32_t> modeValues = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    PadReadBlock read{};
    for (size_t i = 0; i < read.size(); ++i) read[i] = static_cast<uint8_t>(100 + i);
    read[1] = 13;
    read[3] = 3;
    PadSettingsBlock kept = KeepPadBlock(read, 1, modeValues);
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[1], 3);  // page mode 3
    EXPECT_EQ(kept[3], 1);  // speed level 1
    EXPECT_EQ(kept[4], 104);
    EXPECT_EQ(kept[20], 120);

    const PadSettingsBlock sent = PadBlockToSend(kept, modeValues);
    EXPECT_EQ(sent[1], 13);
    EXPECT_EQ(sent[3], 3);  // 4 - 1
    EXPECT_EQ(sent[4], 104);
    EXPECT_EQ(kept[1], 3);  // the kept block stays in the page's numbering

    read[1] = 99;  // no mode has it
    EXPECT_EQ(KeepPadBlock(read, 0, modeValues)[1], 99);
}

TEST(PadSettingsBlock, ProfileLightingFillsItsBytesOnly) {
    PadSettingsBlock kept{};
    kept[4] = 1;
    kept[9] = 55;
    TakeLightInfo(kept, {2, 3, 1, 0, true, 7, 8, 9, 0, 0, 0});
    EXPECT_EQ(kept, (PadSettingsBlock{0, 2, 3, 1, 1, 1, 7, 8, 9, 55}));
}

}  // namespace
}  // namespace pinecrest::devices
