/*
 * Builds the driver object for a device family by passing the environment to that family's
 * concrete driver class; the headset driver also takes its default audio binding.
 */
#include "core/devices/device_factory.h"

#include "core/devices/headset/headset_device.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/mouse/mouse_device.h"
#include "core/devices/mouse_pad/mouse_pad_device.h"

namespace pinecrest::devices {

std::unique_ptr<CUlviraUSBDevice> MakeDevice(Family family, const DeviceEnvironment& environment) {
    switch (family) {
        case Family::Keyboard: return std::make_unique<CUlviraKeyboardDevice>(environment);
        case Family::Mouse: return std::make_unique<CUlviraMouseDevice>(environment);
        case Family::MousePad: return std::make_unique<CUlviraMousePadDevice>(environment);
        case Family::Headset: return std::make_unique<CUlviraHS6533Device>(environment);
    }
    // Reached only for a Family value outside the four cases, such as one cast from an unchecked
    // integer, and callers then get null.
    return nullptr;
}

}  // namespace pinecrest::devices
