#pragma once
// What the mouse tells about itself in its information block, and the
// conversion between DPI slider positions and DPI values that follows from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/channel/command_codes.h"

namespace pinecrest::devices {

namespace mouse_info_byte {
inline constexpr size_t kKeySlots = 5;
inline constexpr size_t kMacroUnits = 6;  // macro memory in units of 128 bytes
inline constexpr size_t kLinkState = 7;
inline constexpr size_t kSensorLow = 9;
inline constexpr size_t kSensorHigh = 10;
inline constexpr size_t kDpiStep = 11;
inline constexpr size_t kSliderPositions = 12;
inline constexpr size_t kLowestDpiLow = 14;
inline constexpr size_t kLowestDpiHigh = 15;
}  // namespace mouse_info_byte

// The sensor whose upper range moves in coarser steps: above slider position
// 48 each position adds 200 DPI whatever the reported step.
inline constexpr uint16_t kCoarseUpperSensor = 13093;
inline constexpr int kCoarseFromPosition = 48;
inline constexpr int kCoarseDpiPerPosition = 200;

struct MouseDpiFacts {
    uint16_t sensor = 0;
    uint8_t step = 0;       // DPI per slider position
    uint8_t positions = 0;  // the sliders' maximum
    uint16_t lowest = 0;    // DPI at position 0

    static MouseDpiFacts FromInfoBlock(std::span<const uint8_t, channel::kDeviceInfoSize> info);

    // DPI value shown for slider position `position`.
    int DpiOfPosition(int position) const;
    // Slider position of a typed DPI value (below the lowest counts as the
    // lowest), within 0 .. positions.
    int PositionOfDpi(int dpi) const;
    // The same for the text of a DPI edit: empty or not a number counts as 0.
    int PositionOfDpiText(std::string_view text) const;

    // Ranges the pages give the five DPI sliders and edits.
    int SliderMaximum() const { return positions; }
    int EditMaximum() const { return positions * step; }
};

}  // namespace pinecrest::devices
