/*
 * Implements an in-memory HID backend for detection tests: a path-keyed map of FakeInterface
 * records, guarded by one mutex. Enumerate lists the map, Open turns a record into a
 * FakeConnection, and Probe checks a path. Each connection reports the record's vendor and product
 * IDs and a report descriptor built from its usage page and usage, so matching code sees what it
 * would read from a real interface. Connections carry no traffic: reads time out and writes fail.
 */
#include "fake_hid_backend.h"

namespace pinecrest::detection::testing {

std::vector<uint8_t> DescriptorFor(uint16_t usagePage, uint16_t usage) {
    std::vector<uint8_t> d;
    // Pages above 0xFF use the two-byte Usage Page item 0x06 with the low byte first. For example,
    // 0xFF1C becomes 06 1C FF, while 0x000C becomes 05 0C.
    if (usagePage > 0xFF) {
        d = {0x06, static_cast<uint8_t>(usagePage & 0xFF), static_cast<uint8_t>(usagePage >> 8)};
    } else {
        d = {0x05, static_cast<uint8_t>(usagePage)};
    }
    // The usage is written as a one-byte Usage item. The collection declares report ID 4 with 63
    // one-byte input and output fields.
    const std::vector<uint8_t> rest = {
        0x09, static_cast<uint8_t>(usage),  // Usage
        0xA1, 0x01,                         // Collection (Application)
        0x85, 0x04,                         //   Report ID 4
        0x09, 0x01,                         //   Usage
        0x15, 0x00, 0x26, 0xFF, 0x00,       //   Logical 0..255
        0x75, 0x08, 0x95, 0x3F,             //   8 bits x 63
        0x81, 0x02,                         //   Input (Data,Var,Abs)
        0x09, 0x01, 0x91, 0x02,             //   Output (Data,Var,Abs)
        0xC0,                               // End Collection
    };
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}

namespace {

class FakeConnection final : public hid::IHidConnection {
public:
    explicit FakeConnection(const FakeInterface& iface)
        : attributes_{iface.vendorId, iface.productId, 1}, descriptor_(DescriptorFor(iface.usagePage, iface.usage)) {}
    hid::IoStatus Read(std::span<uint8_t>, size_t& n, int) override {
        // Reports zero bytes and a timeout on every read.
        n = 0;
        return hid::IoStatus::TimedOut;
    }
    hid::IoStatus Write(std::span<const uint8_t>, size_t& n, int) override {
        n = 0;
        return hid::IoStatus::Failed;
    }
    void Cancel() override {}
    hid::HidAttributes Attributes() const override { return attributes_; }
    std::span<const uint8_t> ReportDescriptor() const override { return descriptor_; }
    unsigned TopLevelCollection() const override { return 1; }

private:
    hid::HidAttributes attributes_;
    std::vector<uint8_t> descriptor_;
};

}  // namespace

void FakeHidBackend::Add(const FakeInterface& iface) {
    std::lock_guard lock(mutex_);
    // Adding a path that is already present replaces its record.
    interfaces_[iface.path] = iface;
}

void FakeHidBackend::Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    interfaces_.erase(path);
}

int FakeHidBackend::OpenCount() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

bool FakeHidBackend::Enumerate(std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    // On a forced failure, paths is left untouched. Otherwise it is cleared and refilled in the
    // map's path order.
    if (failEnumeration_) return false;
    paths.clear();
    for (const auto& [path, iface] : interfaces_) paths.push_back(path);
    return true;
}

std::unique_ptr<hid::IHidConnection> FakeHidBackend::Open(const std::string& path, const hid::OpenMode&) {
    std::lock_guard lock(mutex_);
    // Every open attempt is counted, including ones for unknown paths, which return nullptr.
    ++opens_;
    auto it = interfaces_.find(path);
    if (it == interfaces_.end()) return nullptr;
    return std::make_unique<FakeConnection>(it->second);
}

bool FakeHidBackend::Probe(const std::string& path) {
    std::lock_guard lock(mutex_);
    // True only while the path is in the map.
    return interfaces_.count(path) != 0;
}

FakeInterface KeyboardVendor(const std::string& suffix) {
    // The suffix keeps the instance part of the path unique, so two calls with different suffixes
    // give two distinct paths for the same device.
    return {"\\\\?\\hid#vid_379a&pid_0909&mi_01&col04#" + suffix, 0x379A, 0x0909, 0xFF1C, 0x0092};
}

FakeInterface KeyboardConsumer(const std::string& suffix) {
    return {"\\\\?\\hid#vid_379a&pid_0909&mi_01&col03#" + suffix, 0x379A, 0x0909, 0x000C, 0x0001};
}

}  // namespace pinecrest::detection::testing
