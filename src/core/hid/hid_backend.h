#pragma once
// The platform layer under CHidInterface. One implementation talks to the
// operating system (hidapi + hidraw on Linux), another to the simulated
// devices. Paths name one HID *top-level collection* each and carry the fields
// "vid_", "pid_", "&mi_" and "&col" in hexadecimal, for example
//   hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw3
// (collection = 1-based position of the top-level collection in the report
// descriptor of its interface).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace pinecrest::hid {

inline constexpr int kInfiniteTimeout = -1;

struct HidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
};

enum class IoStatus {
    Ok,         // one report transferred
    TimedOut,   // nothing happened within the time-out; the pending operation is cancelled
    Cancelled,  // Cancel() was called (the connection is being closed)
    Failed,     // the device is gone or the OS refused
};

struct OpenMode {
    bool read = true;
    bool write = true;
    bool exclusive = false;  // no other writer; hidraw has no sharing modes and ignores it
};

// One opened top-level collection. Read and Write may each be used by one
// thread at a time; Cancel may be called from any thread.
class IHidConnection {
public:
    virtual ~IHidConnection() = default;

    // Reads one input report of this collection into `buffer`: byte 0 is the
    // report ID, 0 when the interface uses none (as for Write), so byte offsets
    // match the report lengths in HidCaps. Reports of other collections of the
    // same interface are never delivered here. `timeoutMs` < 0 waits forever.
    virtual IoStatus Read(std::span<uint8_t> buffer, size_t& bytesRead, int timeoutMs) = 0;

    // Writes one output report; byte 0 is the report ID (0 when none is used).
    virtual IoStatus Write(std::span<const uint8_t> report, size_t& bytesWritten, int timeoutMs) = 0;

    // Makes every waiting and every later Read/Write return Cancelled at once.
    virtual void Cancel() = 0;

    virtual HidAttributes Attributes() const = 0;

    // The report descriptor of the whole interface this collection belongs to,
    // and the 1-based number of this top-level collection within it.
    virtual std::span<const uint8_t> ReportDescriptor() const = 0;
    virtual unsigned TopLevelCollection() const = 0;
};

// Signals that the set of present HID devices may have changed.
class IHidChangeMonitor {
public:
    virtual ~IHidChangeMonitor() = default;
    // Waits until a change is signalled (true), `timeout` passes or `stop` is
    // requested (false). A change signalled while nobody waited is remembered
    // and returned by the next call.
    virtual bool WaitForChange(std::stop_token stop, std::chrono::milliseconds timeout) = 0;
};

class IHidBackend {
public:
    virtual ~IHidBackend() = default;

    // Paths of every present top-level collection; false when listing failed.
    virtual bool Enumerate(std::vector<std::string>& paths) = 0;

    // Opens one path; null on failure.
    virtual std::unique_ptr<IHidConnection> Open(const std::string& path, const OpenMode& mode) = 0;

    // Presence probe: true while the path can still be opened (no access rights
    // asked for, nothing read).
    virtual bool Probe(const std::string& path) = 0;

    // Change notifications, or null when the platform has none.
    virtual IHidChangeMonitor* ChangeMonitor() = 0;
};

// The backend for real hardware on this platform.
std::shared_ptr<IHidBackend> MakeSystemHidBackend();

}  // namespace pinecrest::hid
