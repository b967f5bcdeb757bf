/*
 * Checks the packing of an assignment into one 32-bit value and back.
 */
#include "core/keycodes/key_assignment.h"

#include <gtest/gtest.h>

namespace pinecrest::keycodes {
namespace {

// type goes to bits 16 to 23, code1 to bits 8 to 15 and code2 to bits 0 to 7, so 0x20, 0x02, 0x04
// packs to 0x00200204.
TEST(KeyAssignment, PacksTypeCode1Code2FromTheTop) {
    const uint32_t packed = PackAssignment(0x20, 0x02, 0x04);
    EXPECT_EQ(packed, 0x00200204u);
    EXPECT_EQ(UnpackAssignment(packed), (KeyAssignment{0x20, 0x02, 0x04}));
}

// Unpacking drops the top byte, so 0xFF1200FD gives the same three bytes as 0x001200FD; code2
// 0xFD, read as signed, is -3.
TEST(KeyAssignment, UnpacksAWheelDownCodeAndIgnoresHighBits) {
    const KeyAssignment wheel = UnpackAssignment(0x001200FDu);
    EXPECT_EQ(wheel.type, 0x12);
    EXPECT_EQ(wheel.code1 >> 4, 0);    // delay
    EXPECT_EQ(wheel.code1 & 0x0F, 0);  // speed
    EXPECT_EQ(static_cast<int8_t>(wheel.code2), -3);
    EXPECT_EQ(UnpackAssignment(0xFF1200FDu), wheel);
}

}  // namespace
}  // namespace pinecrest::keycodes
