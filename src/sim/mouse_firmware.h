#pragma once
// The mouse's firmware: 16 key slots holding the 11 buttons' factory codes in a
// scrambled order, sensor facts for the DPI sliders, recoil memory.
#include <array>
#include <cstddef>
#include <memory>

#include "core/keycodes/mouse_layout_key_table.h"
#include "sim/command_firmware.h"

namespace pinecrest::sim {

inline constexpr size_t kMouseSlots = 16;
inline constexpr size_t kMouseButtons = keycodes::kMousePositions;
inline constexpr uint16_t kMouseSensorCode = 13093;
inline constexpr uint8_t kMouseDpiStep = 100;
inline constexpr uint8_t kMouseSliderPositions = 104;
inline constexpr uint16_t kMouseLowestDpi = 100;
inline constexpr size_t kMouseRecoilBytes = 4096;

namespace mouse_info_byte {
inline constexpr size_t kSensorLow = 9;
inline constexpr size_t kSensorHigh = 10;
inline constexpr size_t kDpiStep = 11;
inline constexpr size_t kSliderPositions = 12;
inline constexpr size_t kLowestDpiLow = 14;
inline constexpr size_t kLowestDpiHigh = 15;
}  // namespace mouse_info_byte

using MouseButtonCode = keycodes::LayoutKeyCode;
// Factory code of each button position, as the mouse reports it: the driver's
// own layout table, so the two cannot drift apart.
inline constexpr const std::array<MouseButtonCode, kMouseButtons>& kMouseFactoryButtonCodes =
    keycodes::kMouseLayoutKeyTable;
// The slot that holds button `position`'s factory code.
size_t MouseFactorySlotOfButton(size_t position);

FirmwareTraits MouseTraits();
std::shared_ptr<CommandFirmware> MakeMouseFirmware();

}  // namespace pinecrest::sim
