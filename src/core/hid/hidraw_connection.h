#pragma once
// One top-level collection opened on a Linux hidraw node. The node is read and
// written directly (poll + read/write) rather than through hidapi, because a
// hidapi read cannot be woken from another thread; an eventfd does that here.
#include <atomic>
#include <memory>
#include <vector>

#include "core/hid/hid_backend.h"
#include "core/hid/hid_path.h"
#include "core/hid/report_id_filter.h"

namespace pinecrest::hid {

class HidrawConnection final : public IHidConnection {
public:
    // Null when the node cannot be opened, now belongs to another device, or
    // has no such collection.
    static std::unique_ptr<HidrawConnection> Open(const HidPathParts& path, const OpenMode& mode);
    // Takes over an already opened file that delivers one report per read
    // (a hidraw node, or a datagram socket standing in for one). Null, with
    // the file closed, when `collection` is not in the descriptor.
    static std::unique_ptr<HidrawConnection> Adopt(int fd, std::vector<uint8_t> descriptor, unsigned collection,
                                                   const HidAttributes& attributes);
    ~HidrawConnection() override;

    IoStatus Read(std::span<uint8_t> buffer, size_t& bytesRead, int timeoutMs) override;
    IoStatus Write(std::span<const uint8_t> report, size_t& bytesWritten, int timeoutMs) override;
    void Cancel() override;
    HidAttributes Attributes() const override { return attributes_; }
    std::span<const uint8_t> ReportDescriptor() const override { return descriptor_; }
    unsigned TopLevelCollection() const override { return collection_; }

private:
    HidrawConnection() = default;
    // Waits for `events` on the node; Ok when ready, otherwise why not.
    IoStatus WaitFor(short events, int timeoutMs, std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    int cancelFd_ = -1;
    std::atomic<bool> cancelled_{false};
    std::vector<uint8_t> descriptor_;
    unsigned collection_ = 1;
    HidAttributes attributes_;
    ReportIdFilter filter_;
    std::vector<uint8_t> readBuffer_;  // one raw report; used by Read only
};

// The USB release number (bcdDevice) of the device behind a hidraw node, 0
// when it has no USB parent.
uint16_t ReleaseNumberOf(const std::string& nodeName);

// The report descriptor of a node from sysfs, without opening the device.
bool ReadDescriptorFromSysfs(const std::string& nodeName, std::vector<uint8_t>& descriptor);

// Text of a small sysfs file; empty when unreadable.
std::string ReadSysfsText(const std::string& path);

}  // namespace pinecrest::hid
