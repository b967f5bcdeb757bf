#pragma once
// A scripted HID backend for detection tests: interfaces with chosen paths,
// attributes and top-level usages, present until removed.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/hid/hid_backend.h"

namespace pinecrest::detection::testing {

struct FakeInterface {
    std::string path;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t usagePage;
    uint16_t usage;
};

// Report descriptor of one top-level collection with a 64-byte report (ID 4).
std::vector<uint8_t> DescriptorFor(uint16_t usagePage, uint16_t usage);

class FakeHidBackend final : public hid::IHidBackend {
public:
    void Add(const FakeInterface& iface);
    void Remove(const std::string& path);
    void FailEnumeration(bool fail) { failEnumeration_ = fail; }
    int OpenCount() const;

    bool Enumerate(std::vector<std::string>& paths) override;
    std::unique_ptr<hid::IHidConnection> Open(const std::string& path, const hid::OpenMode& mode) override;
    bool Probe(const std::string& path) override;
    hid::IHidChangeMonitor* ChangeMonitor() override { return nullptr; }

private:
    mutable std::mutex mutex_;
    std::map<std::string, FakeInterface> interfaces_;
    bool failEnumeration_ = false;
    int opens_ = 0;
};

// The example paths of the supported devices.
FakeInterface KeyboardVendor(const std::string& suffix = "1");
FakeInterface KeyboardConsumer(const std::string& suffix = "1");

}  // namespace pinecrest::detection::testing
