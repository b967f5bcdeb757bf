/*
 * Checks the fixed lighting lookup tables and the helpers that read them. The colour wheel is
 * probed at the starts and ends of its segments and must repeat its first half. The brightness
 * curves are checked for length, mirror symmetry and known values. The geometry tables are checked
 * for length, distinct key lights, padding and the round trip through the key matrix, and
 * LevelBrightness and WheelColour are checked with out-of-range arguments.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {
namespace {

TEST(LightingTables, ColourWheelFollowsItsSegmentsAndRepeats) {
    EXPECT_EQ(kColourWheel[0], (Rgb{255, 1, 0}));
    EXPECT_EQ(kColourWheel[31], (Rgb{255, 255, 0}));
    EXPECT_EQ(kColourWheel[32], (Rgb{248, 255, 0}));
    EXPECT_EQ(kColourWheel[64], (Rgb{0, 255, 1}));
    EXPECT_EQ(kColourWheel[96], (Rgb{0, 248, 255}));
    EXPECT_EQ(kColourWheel[128], (Rgb{1, 0, 255}));
    EXPECT_EQ(kColourWheel[160], (Rgb{255, 0, 248}));
    EXPECT_EQ(kColourWheel[191], (Rgb{255, 0, 0}));
    // The wheel holds 384 entries as two equal halves, so entry i and entry i + kWheelSteps must
    // match.
    ASSERT_EQ(kColourWheel.size(), 384u);
    for (std::size_t i = 0; i < kWheelSteps; ++i) EXPECT_EQ(kColourWheel[i], kColourWheel[i + kWheelSteps]) << i;
    // Every entry has one full channel and one dark channel.
    for (const Rgb& c : kColourWheel) {
        // Each entry has at least one channel at 255 and at least one at 0.
        const int full = (c.red == 255) + (c.green == 255) + (c.blue == 255);
        const int dark = (c.red == 0) + (c.green == 0) + (c.blue == 0);
        EXPECT_GE(full, 1);
        EXPECT_GE(dark, 1);
    }
}

TEST(LightingTables, CurvesRiseAndFallSymmetrically) {
    ASSERT_EQ(kBreathingCurve.size(), 128u);
    ASSERT_EQ(kCurve96.size(), 96u);
    ASSERT_EQ(kCurve2.size(), 304u);
    // The last 64 entries mirror the first 64, which rise strictly, so the curve peaks in its
    // middle.
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(kBreathingCurve[i], kBreathingCurve[127 - i]);
    for (std::size_t i = 1; i < 64; ++i) EXPECT_GT(kBreathingCurve[i], kBreathingCurve[i - 1]);
    // kCurve96 rises from 22 to 255 over entries 0 to 47 and falls back to 22 at its end.
    EXPECT_EQ(kCurve96[0], 22);
    EXPECT_EQ(kCurve96[1], 24);
    EXPECT_EQ(kCurve96[47], 255);
    EXPECT_EQ(kCurve96[48], 255);
    EXPECT_EQ(kCurve96[95], 22);
    EXPECT_EQ(kCurve2[24], 255);
    EXPECT_EQ(kCurve2[25], 248);
    EXPECT_EQ(kCurve2[88], 0);
    // Entries 89 to 191 are a dark stretch of zeros before the curve rises again at 192.
    for (std::size_t i = 89; i < 192; ++i) EXPECT_EQ(kCurve2[i], 0) << i;
    EXPECT_EQ(kCurve2[192], 8);
    EXPECT_EQ(kCurve2[200], 22);
    EXPECT_EQ(kCurve2[303], 8);
}

TEST(LightingTables, GeometryTablesHaveTheirLengthsAndPositions) {
    EXPECT_EQ(kKeyOrder.size(), 126u);
    EXPECT_EQ(kSnake.size(), 170u);
    EXPECT_EQ(kSweep.size(), 132u);
    EXPECT_EQ(kColumnFade.size(), 23u);
    EXPECT_EQ(kRowFade.size(), 24u);
    // The key order visits 106 distinct key lights, then pads.
    std::set<int> seen;
    // Only the first kKeyOrderPositions entries are real lights. Each must be below kKeyLightCount
    // and distinct, and the set size checks that.
    for (std::size_t i = 0; i < kKeyOrderPositions; ++i) {
        EXPECT_LT(kKeyOrder[i], kKeyLightCount);
        seen.insert(kKeyOrder[i]);
    }
    EXPECT_EQ(seen.size(), kKeyOrderPositions);
    // Every entry after the real positions is padding of kNoLight.
    for (std::size_t i = kKeyOrderPositions; i < kKeyOrder.size(); ++i) EXPECT_EQ(kKeyOrder[i], kNoLight);
    // Every cell maps back to the cell it came from.
    for (int c = 0; c < kMatrixColumns; ++c)
        for (int r = 0; r < kMatrixRows; ++r) {
            // Empty cells hold kNoLight and are skipped. Every other light must map back through
            // kMatrixCellOf to its own column and row.
            const uint8_t p = kKeyMatrix[c][r];
            if (p == kNoLight) continue;
            EXPECT_EQ(kMatrixCellOf[p].column, c);
            EXPECT_EQ(kMatrixCellOf[p].row, r);
        }
    // Light 169 has no matrix cell, which is marked by a column of 0xFF.
    EXPECT_EQ(kMatrixCellOf[169].column, 0xFF);
    EXPECT_EQ(kRings[0][0], 51);
    EXPECT_EQ(kRings[11][2], 41);
    // Ring 11 ends after three lights, so its fourth slot holds kNoRingLight.
    EXPECT_EQ(kRings[11][3], kNoRingLight);
}

TEST(LightingTables, LookupsClampOutOfRangeArguments) {
    // Levels past either end give the end values: 255 above the top and 0 below zero.
    EXPECT_EQ(LevelBrightness(4), 255);
    EXPECT_EQ(LevelBrightness(9), 255);
    EXPECT_EQ(LevelBrightness(-1), 0);
    // Wheel indices wrap: 197 gives the colour of entry 5, and -1 gives the last entry, 191.
    EXPECT_EQ(WheelColour(192 + 5), kColourWheel[5]);
    EXPECT_EQ(WheelColour(-1), kColourWheel[191]);
}

}  // namespace
}  // namespace pinecrest::devices
