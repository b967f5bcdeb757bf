#pragma once
// The mouse's firmware: 16 key slots holding the 11 buttons' factory codes in a
// scrambled order, sensor facts for the DPI sliders, recoil memory.
#include <array>
#include <cstddef>
#include <memory>

#include "sim/command_firmware.h"

namespace pinecrest::sim {

inline constexpr size_t kMouseSlots = 16;
inline constexpr size_t kMouseButtons = 11;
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

struct MouseButtonCode {
    uint8_t type, code1, code2;
};
// Factory code of each button position, as the mouse reports it.
extern const std::array<MouseButtonCode, kMouseButtons> kMouseFactoryButtonCodes;
// The slot that holds button `position`'s factory code.
size_t MouseFactorySlotOfButton(size_t position);

FirmwareTraits MouseTraits();
std::shared_ptr<CommandFirmware> MakeMouseFirmware();

}  // namespace pinecrest::sim
