/*
 * Checks the factory layout table: fixed codes at known positions, distinct non-empty codes for
 * all device keys, and {0x20, 0, 0} at every position past them.
 */
#include "core/keycodes/keyboard_layout_key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace pinecrest::keycodes {
namespace {

TEST(KeyboardLayoutKeyTable, KnownPositionsCarryTheirFactoryCodes) {
    const auto& t = KeyboardLayoutKeyTable();
    struct Case { size_t pos; LayoutKeyCode code; };
    const Case cases[] = {
        {0, {0x20, 0, 41}},    {16, {0xA0, 27, 0}},   {17, {0x30, 146, 1}}, {18, {0x30, 226, 0}},
        {19, {0x30, 234, 0}},  {20, {0x30, 233, 0}},  {84, {0x20, 2, 0}},   {110, {0xA0, 1, 0}},
        {120, {0xD0, 162, 1}}, {124, {0xD0, 162, 5}},
    };
    for (const auto& c : cases) EXPECT_EQ(t[c.pos], c.code) << "position " << c.pos;
    // Positions 1 to 12 hold code2 57 + i, so position 1 holds 58 and position 12 holds 69.
    for (size_t i = 1; i <= 12; ++i)
        EXPECT_EQ(t[i], (LayoutKeyCode{0x20, 0, static_cast<uint8_t>(57 + i)})) << "F" << i;
    // Positions 120 to 124 carry code1 162, with code2 counting from 1 to 5.
    for (size_t i = 120; i <= 124; ++i)
        EXPECT_EQ(t[i], (LayoutKeyCode{0xD0, 162, static_cast<uint8_t>(i - 119)}));
}

TEST(KeyboardLayoutKeyTable, DeviceKeysAreDistinctAndNeverEmpty) {
    const auto& t = KeyboardLayoutKeyTable();
    // A set of (type, code1, code2) triples catches any device key that repeats another key's
    // code.
    std::set<std::tuple<int, int, int>> seen;
    for (size_t i = 0; i < kKeyboardDeviceKeys; ++i) {
        const auto& r = t[i];
        EXPECT_FALSE(r.code1 == 0 && r.code2 == 0) << "position " << i << " has the empty code";
        EXPECT_TRUE(seen.insert({r.type, r.code1, r.code2}).second) << "position " << i << " repeats a code";
    }
}

TEST(KeyboardLayoutKeyTable, PositionsBeyondTheDeviceKeysAreEmpty) {
    const auto& t = KeyboardLayoutKeyTable();
    // These trailing positions hold the empty keyboard code, which the evdev test skips.
    for (size_t i = kKeyboardDeviceKeys; i < kKeyboardPositions; ++i)
        EXPECT_EQ(t[i], (LayoutKeyCode{0x20, 0, 0})) << "position " << i;
}

}  // namespace
}  // namespace pinecrest::keycodes
