#pragma once
// A simulated device plugged into the kernel: one uhid device per HID
// interface of the device's model, with the same IDs and report descriptors as
// on the simulated bus, and its firmware answering the command interface.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hid/report_descriptor.h"
#include "sim/command_firmware.h"
#include "sim/receiver_firmware.h"
#include "sim/sim_device_kind.h"
#include "sim/uhid/uhid_device.h"

namespace pinecrest::sim::uhid {

// Command-line names of the kinds ("keyboard", "mouse-receiver", ...).
std::optional<SimDeviceKind> KindFromName(std::string_view name);
std::string KindSlug(SimDeviceKind kind);

class UhidSimDevice {
public:
    // `firmware` null: a fresh factory-state firmware. Null with `error` set
    // when an interface could not be created (those made are destroyed).
    static std::unique_ptr<UhidSimDevice> Plug(SimDeviceKind kind, std::shared_ptr<CommandFirmware> firmware,
                                               std::string& error);

    SimDeviceKind Kind() const { return kind_; }
    const std::shared_ptr<CommandFirmware>& Firmware() const { return device_; }
    ReceiverFirmware* Receiver() const { return receiver_.get(); }

    struct Interface {
        uint8_t number = 0;
        std::unique_ptr<UhidDevice> uhid;
        hid::ParsedDescriptor layout;
    };
    std::vector<Interface>& Interfaces() { return interfaces_; }

    // Handles one event of `iface`; false when its file failed.
    bool Service(Interface& iface);

    // A notification code as the consumer-control report carries it.
    bool InjectNotification(uint16_t code);

private:
    UhidSimDevice() = default;

    SimDeviceKind kind_ = SimDeviceKind::KeyboardWired;
    std::shared_ptr<CommandFirmware> device_;
    std::shared_ptr<ReceiverFirmware> receiver_;
    IFirmware* firmware_ = nullptr;  // the receiver when there is one
    std::vector<Interface> interfaces_;
};

}  // namespace pinecrest::sim::uhid
