#pragma once
// What each kind of simulated device looks like on the bus: identity, HID
// interfaces, where its commands and notifications travel, and its firmware.
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/command_firmware.h"
#include "sim/report_descriptors.h"
#include "sim/sim_device_kind.h"

namespace pinecrest::sim {

// The keyboard's receiver is not in the supported-interface table; it has an
// identity of its own.
inline constexpr uint16_t kKeyboardReceiverProductId = 0x0919;

struct SimDeviceModel {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
    std::vector<const SimInterfaceLayout*> interfaces;
    uint8_t commandInterface = 0;  // interface number of the command channel
    uint8_t consumerInterface = 0;
    unsigned consumerCollection = 0;
    uint8_t consumerReportId = 0;
    bool receiver = false;
};

const SimDeviceModel& DeviceModel(SimDeviceKind kind);

// A fresh factory-state firmware of the device behind `kind` (for a receiver:
// the device it reaches).
std::shared_ptr<CommandFirmware> MakeDeviceFirmware(SimDeviceKind kind);

}  // namespace pinecrest::sim
