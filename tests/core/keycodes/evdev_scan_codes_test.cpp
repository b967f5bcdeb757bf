/*
 * Checks the evdev and X11 key-code translation against the key tables. Each keyboard key of the
 * layout table is traced from its usage or modifier code, through an independently written evdev
 * map, ScanCodeFromX11 and FindKeyRowByScanCode, back to a KeyCodeTable row that must hold the
 * same assignment. A second pass feeds every evdev code below 256 through ScanCodeFromEvdev to
 * show that each scan row is reached, and a last test pins codes that must yield nothing.
 */
#include "core/keycodes/evdev_scan_codes.h"

#include <gtest/gtest.h>

#include <map>

#include "core/keycodes/key_code_tables.h"
#include "core/keycodes/keyboard_layout_key_table.h"

namespace pinecrest::keycodes {
namespace {

// The evdev key code Linux gives each keyboard usage (its HID input mapping),
// written out independently of the table under test.
const std::map<uint8_t, uint32_t>& EvdevByUsage() {
    static const std::map<uint8_t, uint32_t> m = {
        {0x04, 30}, {0x05, 48}, {0x06, 46}, {0x07, 32}, {0x08, 18}, {0x09, 33}, {0x0A, 34}, {0x0B, 35},
        {0x0C, 23}, {0x0D, 36}, {0x0E, 37}, {0x0F, 38}, {0x10, 50}, {0x11, 49}, {0x12, 24}, {0x13, 25},
        {0x14, 16}, {0x15, 19}, {0x16, 31}, {0x17, 20}, {0x18, 22}, {0x19, 47}, {0x1A, 17}, {0x1B, 45},
        {0x1C, 21}, {0x1D, 44}, {0x1E, 2},  {0x1F, 3},  {0x20, 4},  {0x21, 5},  {0x22, 6},  {0x23, 7},
        {0x24, 8},  {0x25, 9},  {0x26, 10}, {0x27, 11}, {0x28, 28}, {0x29, 1},  {0x2A, 14}, {0x2B, 15},
        {0x2C, 57}, {0x2D, 12}, {0x2E, 13}, {0x2F, 26}, {0x30, 27}, {0x31, 43}, {0x32, 43}, {0x33, 39},
        {0x34, 40}, {0x35, 41}, {0x36, 51}, {0x37, 52}, {0x38, 53}, {0x39, 58}, {0x3A, 59}, {0x3B, 60},
        {0x3C, 61}, {0x3D, 62}, {0x3E, 63}, {0x3F, 64}, {0x40, 65}, {0x41, 66}, {0x42, 67}, {0x43, 68},
        {0x44, 87}, {0x45, 88}, {0x46, 99}, {0x47, 70}, {0x48, 119}, {0x49, 110}, {0x4A, 102}, {0x4B, 104},
        {0x4C, 111}, {0x4D, 107}, {0x4E, 109}, {0x4F, 106}, {0x50, 105}, {0x51, 108}, {0x52, 103}, {0x53, 69},
        {0x54, 98}, {0x55, 55}, {0x56, 74}, {0x57, 78}, {0x58, 96}, {0x59, 79}, {0x5A, 80}, {0x5B, 81},
        {0x5C, 75}, {0x5D, 76}, {0x5E, 77}, {0x5F, 71}, {0x60, 72}, {0x61, 73}, {0x62, 82}, {0x63, 83},
        {0x64, 86}, {0x65, 127}, {0x85, 121}, {0x87, 89}, {0x88, 93}, {0x89, 124}, {0x8A, 92}, {0x8B, 94},
        {0x90, 122}, {0x91, 123},
    };
    return m;
}

// Keyed by single-bit values, one for each bit of a byte, so a layout key whose code1 is exactly
// one of these bits finds its evdev code; a code1 with two bits set finds nothing and fails the
// lookup assertion below.
const std::map<uint8_t, uint32_t>& EvdevByModifier() {
    static const std::map<uint8_t, uint32_t> m = {{0x01, 29}, {0x02, 42}, {0x04, 56},  {0x08, 125},
                                                  {0x10, 97}, {0x20, 54}, {0x40, 100}, {0x80, 126}};
    return m;
}

TEST(EvdevScanCodes, EveryLayoutKeyIsCapturedAsItself) {
    int checked = 0;
    for (size_t pos = 0; pos < kKeyboardPositions; ++pos) {
        const LayoutKeyCode key = KeyboardLayoutKeyTable()[pos];
        // Non-keyboard types and the empty code (both bytes zero) have no evdev key, so they are
        // skipped rather than counted.
        if (key.type != assignment_type::kKeyboard || (key.code1 == 0 && key.code2 == 0)) continue;
        // A nonzero code1 wins: the key is looked up as a modifier and code2 is ignored; only when
        // code1 is zero is code2 used as the usage.
        const auto& byCode = key.code1 ? EvdevByModifier() : EvdevByUsage();
        const auto evdev = byCode.find(key.code1 ? key.code1 : key.code2);
        ASSERT_NE(evdev, byCode.end()) << "position " << pos;
        // Going through the X11 entry point with the offset added tests that translation and the
        // evdev one beneath it in one step.
        const auto scan = ScanCodeFromX11(evdev->second + kX11KeycodeOffset);
        ASSERT_TRUE(scan.has_value()) << "position " << pos;
        const auto row = FindKeyRowByScanCode(scan->makeCode, scan->extended);
        ASSERT_TRUE(row.has_value()) << "position " << pos;
        KeyAssignment expected{key.type, key.code1, key.code2};
        // Linux reports the ISO key beside Enter as backslash; the two are one key to X.
        if (expected.code2 == 0x32) expected.code2 = 0x31;
        EXPECT_EQ(KeyCodeTable()[*row].code, expected) << "position " << pos;
        ++checked;
    }
    // Guards against a loop that passes by skipping everything: more than 100 keys must have gone
    // the whole way.
    EXPECT_GT(checked, 100);
}

TEST(EvdevScanCodes, EveryCapturableRowIsReachable) {
    // reached records each row some evdev code lands on; operator[] below yields false for rows
    // never hit.
    std::map<size_t, bool> reached;
    for (uint32_t code = 0; code < 256; ++code)
        if (const auto scan = ScanCodeFromEvdev(code))
            if (const auto row = FindKeyRowByScanCode(scan->makeCode, scan->extended)) reached[*row] = true;
    // Every row index under kKeyScanRows must be hit, and a failure names the row by its
    // languageId.
    for (size_t row = 0; row < kKeyScanRows; ++row) EXPECT_TRUE(reached[row]) << KeyCodeTable()[row].languageId;
}

TEST(EvdevScanCodes, CodesOutsideTheKeyboardHaveNoScanCode) {
    // Zero and a code past the keyboard range give no scan code, and so does X11 code 3.
    EXPECT_FALSE(ScanCodeFromEvdev(0).has_value());
    EXPECT_FALSE(ScanCodeFromEvdev(0x110).has_value());  // a mouse button
    EXPECT_FALSE(ScanCodeFromX11(3).has_value());
    EXPECT_EQ(ScanCodeFromX11(108), (PcScanCode{0x38, true}));  // right Alt on X11
}

}  // namespace
}  // namespace pinecrest::keycodes
