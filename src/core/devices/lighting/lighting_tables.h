#pragma once
// Constant tables of the lighting renderers: the curves, the colour wheel and
// the keyboard's geometry (key matrix, walks, rings). Built at compile time
// from their generating rules so that each table is written down once.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/devices/lighting/rgb.h"

namespace pinecrest::devices {


// Sentinel of the position tables: no light at this cell.
inline constexpr uint8_t kNoLight = 170;
// Sentinel of the ring table.
inline constexpr uint8_t kNoRingLight = 255;

// Brightness byte of each brightness level (0-4).
inline constexpr std::array<uint8_t, 5> kBrightnessLevels{0, 80, 135, 195, 255};
// Blink half-period of each speed level, in units of kBlinkUnit.
inline constexpr std::array<uint8_t, 5> kBlinkPeriods{8, 6, 4, 2, 1};
inline constexpr int kBlinkUnitMs = 200;

namespace detail {

inline constexpr std::array<uint8_t, 64> kBreathingRise{
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

inline constexpr std::array<uint8_t, 32> kWheelRise{
    1,  3,  5,  7,  10, 14, 18, 22, 26, 32, 38, 44, 50, 57, 65, 73,
    81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
inline constexpr std::array<uint8_t, 32> kWheelFall{
    248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
    69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,  2,  0};

}  // namespace detail

// Breathing curve: 64 values rising to 255, then the same values falling.
inline constexpr std::array<uint8_t, 128> kBreathingCurve = [] {
    std::array<uint8_t, 128> t{};
    for (std::size_t i = 0; i < 64; ++i) {
        t[i] = detail::kBreathingRise[i];
        t[127 - i] = detail::kBreathingRise[i];
    }
    return t;
}();

// Colour wheel: six segments of 32 steps (red, yellow, green, cyan, blue,
// magenta, back to red), each moving one channel while another stays full.
// The wheel is stored twice so that an index up to 383 needs no wrap.
inline constexpr std::size_t kWheelSteps = 192;
inline constexpr std::array<Rgb, 2 * kWheelSteps> kColourWheel = [] {
    std::array<Rgb, 2 * kWheelSteps> t{};
    for (std::size_t i = 0; i < 32; ++i) {
        const uint8_t up = detail::kWheelRise[i];
        const uint8_t down = detail::kWheelFall[i];
        t[i] = {255, up, 0};
        t[32 + i] = {down, 255, 0};
        t[64 + i] = {0, 255, up};
        t[96 + i] = {0, down, 255};
        t[128 + i] = {up, 0, 255};
        t[160 + i] = {255, 0, down};
    }
    for (std::size_t i = 0; i < kWheelSteps; ++i) t[kWheelSteps + i] = t[i];
    return t;
}();

inline constexpr std::array<Rgb, 4> kFourColours{
    Rgb{0, 255, 180}, Rgb{0, 255, 0}, Rgb{255, 255, 255}, Rgb{255, 0, 0}};

// ---- Keyboard geometry ----------------------------------------------------

inline constexpr int kMatrixColumns = 23;
inline constexpr int kMatrixRows = 6;
// Light positions the keyboard's effects draw by default (the key lights).
inline constexpr int kKeyLightCount = 126;

// Light position of each cell, [column][row], row 0 at the top.
inline constexpr std::array<std::array<uint8_t, kMatrixRows>, kMatrixColumns> kKeyMatrix{{
    {170, 120, 121, 122, 123, 124}, {170, 21, 42, 63, 84, 105}, {0, 22, 43, 64, 102, 106},
    {1, 23, 44, 65, 85, 20},        {2, 24, 45, 66, 86, 107},   {3, 25, 46, 67, 87, 126},
    {4, 26, 47, 68, 88, 127},       {18, 27, 48, 69, 89, 108},  {5, 28, 49, 70, 90, 128},
    {6, 29, 50, 71, 91, 129},       {7, 30, 51, 72, 92, 109},   {8, 31, 52, 73, 93, 125},
    {9, 32, 53, 74, 94, 110},       {10, 33, 54, 62, 100, 111}, {11, 34, 55, 75, 19, 130},
    {12, 101, 103, 79, 95, 112},    {13, 35, 56, 82, 80, 113},  {14, 36, 57, 83, 96, 114},
    {15, 37, 58, 17, 81, 115},      {170, 38, 59, 76, 97, 116}, {170, 39, 60, 77, 98, 104},
    {170, 40, 61, 78, 99, 117},     {170, 41, 16, 119, 118, 131},
}};

struct MatrixCell {
    uint8_t column = 0xFF;  // 0xFF: the position is not in the matrix
    uint8_t row = 0xFF;
};

// Column and row of each light position (0-169).
inline constexpr std::array<MatrixCell, 170> kMatrixCellOf = [] {
    std::array<MatrixCell, 170> t{};
    // Filled explicitly: g++ 12 may leave the members' defaults out of a
    // constant-evaluated array.
    t.fill(MatrixCell{0xFF, 0xFF});
    for (int c = 0; c < kMatrixColumns; ++c)
        for (int r = 0; r < kMatrixRows; ++r) {
            const uint8_t p = kKeyMatrix[c][r];
            if (p != kNoLight && t[p].column == 0xFF)
                t[p] = {static_cast<uint8_t>(c), static_cast<uint8_t>(r)};
        }
    return t;
}();

namespace detail {

// Appends runs of positions; a run goes from `from` to `to` inclusive in
// either direction.
template <std::size_t N>
struct RunWriter {
    std::array<uint8_t, N> t{};
    std::size_t n = 0;
    constexpr RunWriter& Run(int from, int to) {
        const int step = from <= to ? 1 : -1;
        for (int v = from;; v += step) {
            t[n++] = static_cast<uint8_t>(v);
            if (v == to) break;
        }
        return *this;
    }
    constexpr RunWriter& One(int v) { return Run(v, v); }
    constexpr RunWriter& Repeat(int v, int count) {
        for (int i = 0; i < count; ++i) t[n++] = static_cast<uint8_t>(v);
        return *this;
    }
    constexpr std::array<uint8_t, N> Done() const {
        if (n != N) throw "table length does not match its runs";
        return t;
    }
};

}  // namespace detail

// Serpentine walk over the key lights, 106 positions then padding.
inline constexpr std::size_t kKeyOrderPositions = 106;
inline constexpr std::array<uint8_t, 126> kKeyOrder = detail::RunWriter<126>{}
    .Run(15, 0).Run(21, 21).One(42).One(63).One(84).One(105).Run(106, 119).Run(41, 22)
    .One(43).One(64).One(102).Run(85, 99).One(78).Run(61, 44).Run(65, 74)
    .One(62).One(75).One(76).One(77).Repeat(kNoLight, 20).Done();

// Entries 16-63 of the breathing curve, rising then falling.
inline constexpr std::array<uint8_t, 96> kCurve96 = [] {
    std::array<uint8_t, 96> t{};
    for (std::size_t i = 0; i < 48; ++i) {
        t[i] = kBreathingCurve[16 + i];
        t[95 - i] = kBreathingCurve[16 + i];
    }
    return t;
}();

// A quick flash (0-88), a dark stretch (89-191) and a slow breath (192-303).
inline constexpr std::array<uint8_t, 304> kCurve2 = [] {
    constexpr std::array<uint8_t, 25> rise{0,   4,   8,   14,  22,  33,  45,  61,  77,
                                           84,  100, 110, 120, 130, 140, 150, 158, 166,
                                           175, 182, 191, 204, 220, 234, 255};
    constexpr std::array<uint8_t, 64> fall{
        248, 241, 234, 227, 220, 213, 206, 200, 194, 188, 182, 176, 170, 164, 158, 152,
        146, 140, 134, 129, 124, 119, 114, 109, 104, 99,  94,  89,  85,  81,  77,  73,
        69,  65,  61,  57,  53,  49,  45,  42,  39,  36,  33,  30,  27,  24,  22,  20,
        18,  16,  14,  12,  10,  9,   8,   7,   6,   5,   4,   3,   2,   2,   1,   0};
    std::array<uint8_t, 304> t{};
    for (std::size_t i = 0; i < rise.size(); ++i) t[i] = rise[i];
    for (std::size_t i = 0; i < fall.size(); ++i) t[25 + i] = fall[i];
    // The breath is the breathing curve from its value 8 up to 255 and back to 8.
    for (std::size_t i = 0; i < 112; ++i) t[192 + i] = kBreathingCurve[8 + i];
    return t;
}();

inline constexpr std::array<uint8_t, kMatrixColumns> kColumnFade{
    255, 225, 200, 175, 150, 130, 110, 90, 70, 55, 40, 30, 20, 10, 7, 5, 4, 3, 0, 0, 0, 0, 0};
inline constexpr std::array<uint8_t, 24> kRowFade{255, 242, 229, 216, 203, 190, 177, 164,
                                                  151, 138, 125, 112, 99,  86,  80,  75,
                                                  68,  61,  55,  48,  34,  22,  10,  0};

// Rings around the keyboard's centre (position 51), innermost first.
inline constexpr int kRingCount = 12;
inline constexpr std::array<std::array<uint8_t, 12>, kRingCount> kRings = [] {
    constexpr uint8_t X = kNoRingLight;
    return std::array<std::array<uint8_t, 12>, kRingCount>{{
        {51, X, X, X, X, X, X, X, X, X, X, X},
        {30, 50, 71, 72, 52, 31, X, X, X, X, X, X},
        {8, 29, 49, 70, 91, 92, 93, 73, 53, 32, X, X},
        {7, 28, 48, 69, 90, 109, 94, 74, 54, 33, 9, X},
        {6, 27, 47, 68, 89, 110, 95, 75, 55, 34, 10, 11},
        {5, 26, 46, 67, 88, 108, 111, 112, 56, 35, 12, X},
        {4, 25, 45, 66, 87, 113, 96, 57, 36, 13, X, X},
        {3, 24, 44, 65, 86, 114, 115, 58, 37, 15, 14, X},
        {2, 23, 43, 64, 85, 107, 97, 76, 59, 38, X, X},
        {1, 22, 42, 63, 84, 106, 116, 98, 77, 60, 39, 102},
        {0, 21, 105, 117, 99, 78, 61, 40, X, X, X, X},
        {118, 119, 41, X, X, X, X, X, X, X, X, X},
    }};
}();

// A snake's path over the key lights. The tail of 44 zero entries is part of
// the path as the keyboard draws it (it rests on position 0).
inline constexpr std::array<uint8_t, 170> kSnake = detail::RunWriter<170>{}
    .Run(0, 15).Run(17, 20).Run(41, 21).Run(42, 61).One(119).Run(78, 75).One(kNoLight)
    .Run(74, 63).One(84).One(kNoLight).Run(85, 99).Run(118, 105)
    .Repeat(kNoLight, 16).Repeat(0, 44).Done();

// A sweep over the rows, in the order the opening sequence lights them.
inline constexpr std::array<uint8_t, 132> kSweep = detail::RunWriter<132>{}
    .Run(15, 0).Repeat(kNoLight, 6).Run(21, 33).One(kNoLight).Run(34, 41).One(119)
    .Run(61, 42).One(kNoLight).Run(63, 74).One(62).Run(75, 78).Repeat(kNoLight, 5)
    .One(118).Run(99, 97).One(kNoLight).Run(96, 95).One(kNoLight).Run(94, 85)
    .One(kNoLight).One(84).One(102).One(kNoLight).Run(105, 108).One(kNoLight)
    .Run(109, 117).Repeat(kNoLight, 8).Done();

// Colour of the wheel at `index` (taken modulo the wheel's length).
constexpr Rgb WheelColour(int index) {
    const int i = index % static_cast<int>(kWheelSteps);
    return kColourWheel[static_cast<std::size_t>(i < 0 ? i + static_cast<int>(kWheelSteps) : i)];
}

// Brightness byte of a brightness level; levels above 4 count as 4.
constexpr uint8_t LevelBrightness(int level) {
    return kBrightnessLevels[static_cast<std::size_t>(level < 0 ? 0 : level > 4 ? 4 : level)];
}

}  // namespace pinecrest::devices
