#pragma once
// One kernel HID device made through /dev/uhid. The kernel sees it as a device
// on the bus given at creation; what the host writes to its hidraw node comes
// back as output events, and input reports are handed to the kernel here.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pinecrest::sim::uhid {

struct UhidIdentity {
    std::string name;
    std::string phys;  // its last element "inputN" gives the interface number
    std::string uniq;
    uint16_t bus = 0;  // BUS_USB etc.
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
    std::vector<uint8_t> descriptor;
};

class UhidDevice {
public:
    // Opens /dev/uhid (or `node`) and creates the device; null with `error` set
    // when either fails.
    static std::unique_ptr<UhidDevice> Create(const UhidIdentity& identity, std::string& error,
                                              const char* node = "/dev/uhid");
    ~UhidDevice();  // destroys the kernel device
    UhidDevice(const UhidDevice&) = delete;
    UhidDevice& operator=(const UhidDevice&) = delete;

    // The file to poll for events.
    int Fd() const { return fd_; }
    const UhidIdentity& Identity() const { return identity_; }

    // Reads and handles one pending event: output reports go to `onOutput`
    // (report ID in byte 0 when the device numbers its reports); get/set
    // report requests are refused so the kernel never waits for them. False
    // when the file failed (the device is unusable).
    bool HandleEvent(const std::function<void(std::span<const uint8_t>)>& onOutput);

    // One input report as the device would send it.
    bool SendInput(std::span<const uint8_t> report);

    // Removes the kernel device now (the destructor does it otherwise).
    void Destroy();

    uint32_t OutputCount() const { return outputs_; }
    uint32_t InputCount() const { return inputs_; }

private:
    UhidDevice() = default;
    bool WriteEvent(const void* event, size_t size);

    int fd_ = -1;
    bool created_ = false;
    UhidIdentity identity_;
    uint32_t outputs_ = 0;
    uint32_t inputs_ = 0;
};

}  // namespace pinecrest::sim::uhid
