#pragma once
// CHidInterface: one HID top-level collection of one device — its path list
// from the last enumeration, the opened collection with its identity and report
// layout, and a bounded, cancellable read and write of single reports.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/hid/hid_backend.h"

namespace pinecrest::hid {

enum class ReportType { Input = 0, Output = 1, Feature = 2 };

// Capabilities of an opened top-level collection (the HIDP_CAPS subset the
// system uses). Report byte lengths include the report ID byte (as on Windows:
// a collection without report IDs still counts one leading byte).
struct HidCaps {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
    uint16_t numberInputButtonCaps = 0;
    uint16_t numberInputValueCaps = 0;
    uint16_t numberOutputButtonCaps = 0;
    uint16_t numberOutputValueCaps = 0;
    uint16_t numberFeatureButtonCaps = 0;
    uint16_t numberFeatureValueCaps = 0;
};

// One entry per button usage range and per value usage of a report type.
struct HidDataEntry {
    bool isButton = false;
    uint16_t usagePage = 0;
    int32_t status = 0;  // 0 = success
    uint8_t reportId = 0;
    bool isDataSet = false;
    // Buttons: usages [usageMin, usageMax]; `usages` has fixed capacity and is
    // filled by UnpackReport, terminated by 0 when not full.
    uint32_t usageMin = 0;
    uint32_t usageMax = 0;
    std::vector<uint16_t> usages;
    // Values.
    uint16_t usage = 0;
    uint32_t rawValue = 0;
    int32_t scaledValue = 0;
};

class ReportLayout;  // parsed report descriptor of one top-level collection

class CHidInterface {
public:
    explicit CHidInterface(std::shared_ptr<IHidBackend> backend);
    ~CHidInterface();
    CHidInterface(const CHidInterface&) = delete;
    CHidInterface& operator=(const CHidInterface&) = delete;

    // Paths: resets the cursor and lists every present top-level collection.
    bool Enumerate();
    // Path at the cursor, advancing it; null when the list is empty or exhausted.
    // The pointer stays valid until the next Enumerate/FreePaths.
    const std::string* NextPath();
    void FreePaths();
    size_t PathCount() const;

    // (Re)opens the record on `path` and loads identity and report layout. A
    // failed Open leaves the record closed. `overlapped` is kept for the record
    // only: every I/O here is bounded and cancellable.
    bool Open(const std::string& path, bool readAccess, bool writeAccess, bool overlapped, bool exclusive);
    // Wakes a waiting Read/Write (they return false at once), frees the layout
    // and closes the handle. Safe to call from another thread.
    void Close();
    bool IsOpen() const;

    // One input report; `timeoutMs` < 0 waits forever. False on time-out,
    // cancellation or failure, with 0 bytes read.
    bool Read(uint8_t* buffer, size_t length, size_t* bytesRead, int timeoutMs);
    // One output report (byte 0 = report ID).
    bool Write(const uint8_t* buffer, size_t length, size_t* bytesWritten, int timeoutMs);
    bool IsReading() const { return reading_.load(); }
    bool IsWriting() const { return writing_.load(); }

    // Fills the data entries of `type` whose report ID equals report[0] from the
    // report. Allocates nothing.
    bool UnpackReport(const uint8_t* report, size_t length, ReportType type);
    std::vector<HidDataEntry>& DataEntries(ReportType type);
    const std::vector<HidDataEntry>& DataEntries(ReportType type) const;

    // Identity of the opened collection.
    const std::string& DevicePath() const { return devicePath_; }
    const HidAttributes& Attributes() const { return attributes_; }
    const HidCaps& Caps() const { return caps_; }
    uint32_t InterfaceNumber() const { return interfaceNumber_; }
    uint32_t CollectionNumber() const { return collectionNumber_; }

    IHidBackend& Backend() { return *backend_; }
    const std::shared_ptr<IHidBackend>& BackendPtr() const { return backend_; }

private:
    std::shared_ptr<IHidConnection> CurrentConnection() const;
    void ReleaseLayout();

    std::shared_ptr<IHidBackend> backend_;

    std::vector<std::string> paths_;
    size_t cursor_ = 0;

    // Parameters of the last Open.
    bool readAccess_ = false, writeAccess_ = false, overlapped_ = false, exclusive_ = false;

    mutable std::mutex connectionMutex_;            // guards connection_ (not the I/O)
    std::shared_ptr<IHidConnection> connection_;    // a waiting Read keeps its copy alive
    // Guards the layout and the data entries against a Close or Open on another
    // thread while UnpackReport runs. The entries themselves stay allocated
    // until the next Open, so a reader that has just unpacked is never left
    // holding freed memory.
    mutable std::mutex layoutMutex_;
    std::string devicePath_;
    HidAttributes attributes_;
    HidCaps caps_;
    std::unique_ptr<ReportLayout> layout_;
    std::vector<HidDataEntry> entries_[3];
    uint32_t interfaceNumber_ = 0;
    uint32_t collectionNumber_ = 0;

    std::atomic<bool> reading_{false};
    std::atomic<bool> writing_{false};
};

// Hexadecimal number after `key` in `path` (case-insensitive search); 0 when
// the field is absent. Used for "vid_", "pid_", "&mi_" and "&col".
uint32_t ParsePathField(const std::string& path, const char* key);

}  // namespace pinecrest::hid
