/*
 * Implements the in-memory HID fakes. Each FakeDevice's mutex, condition variable and report
 * queues are shared by every FakeConnection opened on it, so a test thread can push input reports
 * that a blocked Read on another thread picks up. Cancel sets the connection's flag and wakes all
 * waiters, which ends a blocked read. FakeBackend maps paths to devices and enumerates them in the
 * order they were added.
 */
#include "core/hid/fake_hid.h"

#include <algorithm>

namespace pinecrest::hid::testing {

void FakeDevice::Push(std::vector<uint8_t> report) {
    {
        std::lock_guard lock(mutex);
        inputs.push_back(std::move(report));
    }
    // The notification is sent after the lock is released, so a woken reader can take the mutex at
    // once.
    cv.notify_all();
}

void FakeDevice::WaitForReader() {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return waitingReaders > 0; });
}

FakeConnection::FakeConnection(std::shared_ptr<FakeDevice> device) : device_(std::move(device)) {
    std::lock_guard lock(device_->mutex);
    ++device_->liveConnections;
}

FakeConnection::~FakeConnection() {
    std::lock_guard lock(device_->mutex);
    --device_->liveConnections;
}

IoStatus FakeConnection::Read(std::span<uint8_t> buffer, size_t& bytesRead, int timeoutMs) {
    bytesRead = 0;
    std::unique_lock lock(device_->mutex);
    // With a finite time-out and nothing queued, the call fails at once instead of waiting.
    if (timeoutMs >= 0 && device_->inputs.empty() && !cancelled_) return IoStatus::TimedOut;
    // The reader is counted and announced before waiting, so WaitForReader can tell that a Read is
    // blocked here.
    ++device_->waitingReaders;
    device_->cv.notify_all();
    device_->cv.wait(lock, [&] { return cancelled_ || !device_->inputs.empty(); });
    --device_->waitingReaders;
    if (cancelled_) return IoStatus::Cancelled;
    std::vector<uint8_t> report = std::move(device_->inputs.front());
    device_->inputs.pop_front();
    // A report longer than the buffer is cut to the buffer's size, and the rest of it is dropped.
    bytesRead = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), bytesRead, buffer.begin());
    return IoStatus::Ok;
}

IoStatus FakeConnection::Write(std::span<const uint8_t> report, size_t& bytesWritten, int) {
    bytesWritten = 0;
    std::lock_guard lock(device_->mutex);
    if (cancelled_) return IoStatus::Cancelled;
    device_->written.emplace_back(report.begin(), report.end());
    bytesWritten = report.size();
    return IoStatus::Ok;
}

void FakeConnection::Cancel() {
    {
        std::lock_guard lock(device_->mutex);
        cancelled_ = true;
    }
    device_->cv.notify_all();
}

std::shared_ptr<FakeDevice> FakeBackend::Add(const std::string& path, std::vector<uint8_t> descriptor,
                                             unsigned collection) {
    auto device = std::make_shared<FakeDevice>();
    device->descriptor = std::move(descriptor);
    device->collection = collection;
    // Adding the same path twice replaces its device but lists the path a second time in the
    // enumeration order.
    devices_[path] = device;
    order_.push_back(path);
    return device;
}

bool FakeBackend::Enumerate(std::vector<std::string>& paths) {
    if (failEnumerate) return false;
    paths = order_;
    return true;
}

std::unique_ptr<IHidConnection> FakeBackend::Open(const std::string& path, const OpenMode&) {
    auto it = devices_.find(path);
    if (it == devices_.end()) return nullptr;
    return std::make_unique<FakeConnection>(it->second);
}

}  // namespace pinecrest::hid::testing
