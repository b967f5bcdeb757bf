/*
 * Checks the keyboard mode table: RenderThreshold maps a mode and a speed to a frame threshold,
 * and DispatchOf decides whether a mode runs an effect or plays a preset. The expected values come
 * case by case from the timing rows.
 */
#include <gtest/gtest.h>

#include "core/devices/lighting/keyboard_lighting_engine.h"

namespace pinecrest::devices {
namespace {

TEST(KeyboardModeTable, ThresholdsFollowTheTimingRows) {
    struct Case {
        int mode, speed, expected;
    };
    const Case cases[] = {
        {1, 0, 8},  {1, 4, 0},  {2, 0, 12}, {2, 3, 0},  {2, 4, 0},  {6, 0, 8},   {6, 4, 0},
        {17, 0, 3}, {17, 3, 3}, {17, 4, 0}, {19, 2, 3}, {26, 1, 5}, {27, 2, 3},  {29, 0, 2},
        {29, 4, 2}, {40, 0, 8}, {45, 1, 5}, {43, 0, 3}, {1, 9, 0},  {1, -3, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderThreshold(c.mode, c.speed), c.expected) << "mode " << c.mode << " speed " << c.speed;
}

TEST(KeyboardModeTable, ModesWithoutAnEntryPlayPresets) {
    for (int mode : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29,
                     30, 40, 41, 42, 43, 44, 45})
        EXPECT_EQ(DispatchOf(mode), ModeDispatch::Effect) << mode;
    // Negative numbers, 0, 10 to 12, 25, 31, 39, 46 and 255 all have no effect entry.
    for (int mode : {-1, 0, 10, 11, 12, 25, 31, 39, 46, 255})
        EXPECT_EQ(DispatchOf(mode), ModeDispatch::PresetPlayback) << mode;
}

}  // namespace
}  // namespace pinecrest::devices
