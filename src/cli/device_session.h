#pragma once
// One supported device opened for a command: found on the backend, its driver
// made, its command interface opened and its profile read, exactly as the
// application does; closed again (threads stopped) when the session ends.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "core/detection/family.h"
#include "core/devices/common/usb_device.h"
#include "core/hid/hid_backend.h"

namespace pinecrest::cli {

// The command interface of a family's device on the backend (a cabled device
// before its receiver).
struct FoundInterface {
    std::string path;
    bool wireless = false;
    devices::DeviceIdentity identity;
};
std::optional<FoundInterface> FindVendorInterface(const std::shared_ptr<hid::IHidBackend>& backend,
                                                  detection::Family family, bool& listed);

class DeviceSession {
public:
    // The opened device, or null with one line on `err` and `exitCode` set.
    static std::unique_ptr<DeviceSession> Open(const std::shared_ptr<hid::IHidBackend>& backend,
                                               detection::Family family, const devices::DataRoots& roots,
                                               std::ostream& err, int& exitCode);
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    devices::CUlviraUSBDevice& Device() { return *device_; }
    // The tool's name of the family ("keyboard", "mousepad", ...).
    std::string Name() const;

private:
    explicit DeviceSession(std::unique_ptr<devices::CUlviraUSBDevice> device) : device_(std::move(device)) {}
    std::unique_ptr<devices::CUlviraUSBDevice> device_;
};

}  // namespace pinecrest::cli
