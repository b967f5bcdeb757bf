/*
 * Implements the fake HID device and backend the channel tests run against. FakeHidBackend maps
 * each path to one shared FakeHidDevice, and each connection it opens forwards Read, Write and
 * Cancel to that device with its own cancelled flag. The device keeps all its state under one
 * mutex. A write records the packet and queues an automatic reply, from the responder or from
 * EchoReply. A read serves scripted reads first, then those replies in order, and reports a
 * time-out at once when neither is queued. A condition variable lets held reads wait until
 * released or cancelled.
 */
#include "fake_hid_device.h"

#include <algorithm>
#include <chrono>

namespace pinecrest::channel::testing {
namespace {

// One vendor collection: usage page 0xFF1C, usage 0x92, report ID 4 with 63
// data bytes each way (64 with the ID byte).
constexpr uint8_t kVendorDescriptor[] = {
    0x06, 0x1C, 0xFF,  // Usage Page (0xFF1C)
    0x09, 0x92,        // Usage (0x92)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x04,        //   Report ID (4)
    0x09, 0x01,        //   Usage (1)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x3F,        //   Report Count (63)
    0x81, 0x02,        //   Input (Data, Var, Abs)
    0x09, 0x02,        //   Usage (2)
    0x95, 0x3F,        //   Report Count (63)
    0x91, 0x02,        //   Output (Data, Var, Abs)
    0xC0,              // End Collection
};

// Wraps a shared FakeHidDevice as an IHidConnection, reporting fixed attributes, the vendor
// descriptor above and top-level collection 1.
class FakeConnection final : public hid::IHidConnection {
public:
    // Connections opened on the same path share one device, so queued replies and recorded writes
    // are common to all of them.
    explicit FakeConnection(std::shared_ptr<FakeHidDevice> device) : device_(std::move(device)) {}

    hid::IoStatus Read(std::span<uint8_t> buffer, size_t& bytesRead, int timeoutMs) override {
        // The flag is passed by reference so that a Cancel on this connection can release a read
        // waiting inside the device.
        return device_->Read(buffer, bytesRead, timeoutMs, cancelled_);
    }
    hid::IoStatus Write(std::span<const uint8_t> report, size_t& bytesWritten, int timeoutMs) override {
        return device_->Write(report, bytesWritten, timeoutMs, cancelled_);
    }
    void Cancel() override { device_->Cancel(cancelled_); }
    hid::HidAttributes Attributes() const override { return {0x379A, 0x0909, 0x0100}; }
    std::span<const uint8_t> ReportDescriptor() const override { return kVendorDescriptor; }
    unsigned TopLevelCollection() const override { return 1; }

private:
    std::shared_ptr<FakeHidDevice> device_;
    bool cancelled_ = false;  // guarded by the device's mutex
};

}  // namespace

// Copies the request's command, length and offset bytes and sets the given status. It then fills
// all kMaxPayload payload bytes with the low byte of offset + i, whatever the request's length;
// e.g. offset 250 gives 250, 251, … and 0 at i = 6.
Packet EchoReply(const Packet& request, uint8_t status) {
    Packet reply{};
    reply[0] = kReportId;
    reply[kCommandByte] = request[kCommandByte];
    reply[kLengthByte] = request[kLengthByte];
    reply[kOffsetLowByte] = request[kOffsetLowByte];
    reply[kOffsetHighByte] = request[kOffsetHighByte];
    reply[kStatusByte] = status;
    const unsigned offset = request[kOffsetLowByte] | (request[kOffsetHighByte] << 8);
    for (size_t i = 0; i < kMaxPayload; ++i) reply[kPayloadOffset + i] = static_cast<uint8_t>(offset + i);
    return reply;
}

// A zero packet with only the report ID, command, status and first payload byte set; length and
// offset stay 0.
Packet ReplyWith(uint8_t command, uint8_t status, uint8_t byte8) {
    Packet reply{};
    reply[0] = kReportId;
    reply[kCommandByte] = command;
    reply[kStatusByte] = status;
    reply[kPayloadOffset] = byte8;
    return reply;
}

// Scripted reads are used in queue order, one per Read call, ahead of any automatic reply.
void FakeHidDevice::QueueRead(ScriptedRead read) {
    std::lock_guard lock(mutex_);
    scripted_.push_back(read);
}

// Each queued status is used by exactly one later Write; with none queued, writes succeed.
void FakeHidDevice::QueueWriteStatus(hid::IoStatus status) {
    std::lock_guard lock(mutex_);
    writeStatus_.push_back(status);
}

void FakeHidDevice::HoldReads(bool hold) {
    std::lock_guard lock(mutex_);
    // Wakes reads that are already waiting so they recheck hold_ once it is cleared.
    hold_ = hold;
    changed_.notify_all();
}

void FakeHidDevice::SetResponder(std::function<Packet(const Packet&)> responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

void FakeHidDevice::SetWriteHook(std::function<void(const Packet&)> hook) {
    std::lock_guard lock(mutex_);
    writeHook_ = std::move(hook);
}

std::vector<Packet> FakeHidDevice::Writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

int FakeHidDevice::ReadCount() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

std::vector<int> FakeHidDevice::WriteTimeouts() const {
    std::lock_guard lock(mutex_);
    return writeTimeouts_;
}

std::vector<int> FakeHidDevice::ReadTimeouts() const {
    std::lock_guard lock(mutex_);
    return readTimeouts_;
}

bool FakeHidDevice::WaitForHeldReads(int n) {
    std::unique_lock lock(mutex_);
    // Returns false if fewer than n reads are held after 5 seconds of real time.
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return heldReads_ >= n; });
}

hid::IoStatus FakeHidDevice::Write(std::span<const uint8_t> report, size_t& written, int timeoutMs,
                                   const bool& cancelled) {
    written = 0;
    Packet packet{};
    std::function<void(const Packet&)> hook;
    {
        std::lock_guard lock(mutex_);
        // The time-out is recorded before the cancel and status checks, so failed and cancelled
        // writes still appear in WriteTimeouts.
        writeTimeouts_.push_back(timeoutMs);
        if (cancelled) return hid::IoStatus::Cancelled;
        hid::IoStatus status = hid::IoStatus::Ok;
        if (!writeStatus_.empty()) {
            status = writeStatus_.front();
            writeStatus_.pop_front();
        }
        // A failing write records no packet and queues no reply, so Writes lists only packets that
        // went out.
        if (status != hid::IoStatus::Ok) return status;
        // Shorter reports are zero-padded to the 64-byte Packet; longer ones are cut to 64.
        std::copy_n(report.begin(), std::min(report.size(), packet.size()), packet.begin());
        writes_.push_back(packet);
        // Replies queued here come back from later Reads, in order, once no scripted read is left
        // ahead of them.
        pending_.push_back(responder_ ? responder_(packet) : EchoReply(packet));
        // Reports the full report size as written, even when more than 64 bytes were passed.
        written = report.size();
        hook = writeHook_;
        changed_.notify_all();
    }
    // The hook is copied under the lock and called after the lock is released, so it can call back
    // into the device or the channel without deadlocking on the non-recursive mutex.
    if (hook) hook(packet);
    return hid::IoStatus::Ok;
}

hid::IoStatus FakeHidDevice::Read(std::span<uint8_t> buffer, size_t& got, int timeoutMs,
                                  const bool& cancelled) {
    got = 0;
    std::unique_lock lock(mutex_);
    // Counted and recorded before any check, so cancelled, held and timed-out reads all appear in
    // ReadCount and ReadTimeouts.
    ++reads_;
    readTimeouts_.push_back(timeoutMs);
    if (hold_ && !cancelled) {
        ++heldReads_;
        changed_.notify_all();
        // Waits for HoldReads(false) or this connection's Cancel; heldReads_ stays raised while
        // waiting so WaitForHeldReads can see the read.
        changed_.wait(lock, [&] { return !hold_ || cancelled; });
        --heldReads_;
    }
    if (cancelled) return hid::IoStatus::Cancelled;
    Packet bytes{};
    if (!scripted_.empty()) {
        const ScriptedRead read = scripted_.front();
        scripted_.pop_front();
        // A failing scripted read is used up without touching the pending automatic reply, which
        // the next read then returns; this is how a time-out followed by the echo is modelled.
        if (read.status != hid::IoStatus::Ok) return read.status;
        bytes = read.bytes;
    } else if (!pending_.empty()) {
        bytes = pending_.front();
        pending_.pop_front();
    } else {
        return hid::IoStatus::TimedOut;  // nothing arrives: the wait would run out
    }
    // Copies no more than the caller's buffer holds and reports that count.
    got = std::min(buffer.size(), bytes.size());
    std::copy_n(bytes.begin(), got, buffer.begin());
    return hid::IoStatus::Ok;
}

void FakeHidDevice::Cancel(bool& cancelled) {
    std::lock_guard lock(mutex_);
    cancelled = true;
    changed_.notify_all();
}

FakeHidDevice& FakeHidBackend::Device(const std::string& path) {
    std::lock_guard lock(mutex_);
    // operator[] inserts an empty entry, and the device is created once and kept by the map, so
    // the returned reference stays valid.
    auto& device = devices_[path];
    if (!device) device = std::make_shared<FakeHidDevice>();
    return *device;
}

bool FakeHidBackend::Enumerate(std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    paths.clear();
    // Paths come out in the map's sorted order.
    for (const auto& [path, device] : devices_) paths.push_back(path);
    return true;
}

std::unique_ptr<hid::IHidConnection> FakeHidBackend::Open(const std::string& path, const hid::OpenMode&) {
    std::lock_guard lock(mutex_);
    // Paths registered with FailOpen make Open return nullptr, which the channel sees as a failed
    // open.
    if (std::find(failOpen_.begin(), failOpen_.end(), path) != failOpen_.end()) return nullptr;
    auto& device = devices_[path];
    if (!device) device = std::make_shared<FakeHidDevice>();
    // Reuses or creates the same device that Device(path) returns, so a test can script and
    // observe what the channel's connection sends.
    return std::make_unique<FakeConnection>(device);
}

bool FakeHidBackend::Probe(const std::string& path) {
    std::lock_guard lock(mutex_);
    // True only for paths already in the map, whether they were added by Device or by Open.
    return devices_.count(path) != 0;
}

}  // namespace pinecrest::channel::testing
