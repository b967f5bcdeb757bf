#pragma once
// A minimal in-memory HID backend: each path has a descriptor, a collection
// number and a queue of input reports that a waiting Read picks up.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "core/hid/hid_backend.h"

namespace pinecrest::hid::testing {

struct FakeDevice {
    std::vector<uint8_t> descriptor;
    unsigned collection = 1;
    HidAttributes attributes{0x379A, 0x0909, 0x0100};

    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::vector<uint8_t>> inputs;
    std::vector<std::vector<uint8_t>> written;
    int waitingReaders = 0;
    int liveConnections = 0;

    void Push(std::vector<uint8_t> report);
    // Blocks until a Read is waiting inside the connection.
    void WaitForReader();
};

class FakeConnection final : public IHidConnection {
public:
    explicit FakeConnection(std::shared_ptr<FakeDevice> device);
    ~FakeConnection() override;

    // A finite time-out with nothing queued expires at once: the time-out
    // itself belongs to the backend, the caller only sees its result.
    IoStatus Read(std::span<uint8_t> buffer, size_t& bytesRead, int timeoutMs) override;
    IoStatus Write(std::span<const uint8_t> report, size_t& bytesWritten, int timeoutMs) override;
    void Cancel() override;
    HidAttributes Attributes() const override { return device_->attributes; }
    std::span<const uint8_t> ReportDescriptor() const override { return device_->descriptor; }
    unsigned TopLevelCollection() const override { return device_->collection; }

private:
    std::shared_ptr<FakeDevice> device_;
    bool cancelled_ = false;  // guarded by device_->mutex
};

class FakeBackend final : public IHidBackend {
public:
    std::shared_ptr<FakeDevice> Add(const std::string& path, std::vector<uint8_t> descriptor, unsigned collection);

    bool Enumerate(std::vector<std::string>& paths) override;
    std::unique_ptr<IHidConnection> Open(const std::string& path, const OpenMode& mode) override;
    bool Probe(const std::string& path) override { return devices_.count(path) != 0; }
    IHidChangeMonitor* ChangeMonitor() override { return nullptr; }

    bool failEnumerate = false;

private:
    std::map<std::string, std::shared_ptr<FakeDevice>> devices_;
    std::vector<std::string> order_;
};

}  // namespace pinecrest::hid::testing
