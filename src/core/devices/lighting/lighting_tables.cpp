// Compile-time checks of the tables against the values the devices show.
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {
namespace {

// Green is 1 rather than 0 here because the wheel's rising steps start at 1.
static_assert(kColourWheel[0] == Rgb{255, 1, 0});
static_assert(kColourWheel[32] == Rgb{248, 255, 0});
static_assert(kColourWheel[191] == Rgb{255, 0, 0});
// Entry 192 starts the second copy, so any index up to 383 reads the same colour as that index
// minus 192.
static_assert(kColourWheel[192] == kColourWheel[0]);
// The curve peaks on both middle entries and ends dark.
static_assert(kBreathingCurve[63] == 255 && kBreathingCurve[64] == 255 && kBreathingCurve[127] == 0);
static_assert(kCurve96[0] == 22 && kCurve96[1] == 24 && kCurve96[47] == 255 && kCurve96[95] == 22);
static_assert(kCurve2[88] == 0 && kCurve2[192] == 8 && kCurve2[200] == 22 && kCurve2[303] == 8);
// Entry 106 is the first padding entry.
static_assert(kKeyOrder[kKeyOrderPositions - 1] == 77 && kKeyOrder[kKeyOrderPositions] == kNoLight);
// Position 51, the centre of the rings, sits at matrix column 10, row 2.
static_assert(kMatrixCellOf[51].column == 10 && kMatrixCellOf[51].row == 2);

}  // namespace
}  // namespace pinecrest::devices
