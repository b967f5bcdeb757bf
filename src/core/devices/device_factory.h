#pragma once
// The driver object of a family: the one place that names the concrete
// driver classes, so the application and the command-line tool make the same.
#include <memory>

#include "core/devices/common/usb_device.h"

namespace pinecrest::devices {

std::unique_ptr<CUlviraUSBDevice> MakeDevice(Family family, const DeviceEnvironment& environment);

}  // namespace pinecrest::devices
