/*
 * Wraps a platform HID backend as one reusable record per top-level collection. Enumerate fills a
 * path list that NextPath walks. Open parses the interface's report descriptor, keeps the layout
 * of its own collection and builds per-type data entries from it; Read, Write and UnpackReport
 * then work on that opened collection. The connection and the layout sit behind separate mutexes,
 * so a Close from another thread can cancel blocked I/O while an unpack stays guarded, and a
 * shared connection lets an in-flight Read keep it alive after Close drops the record's copy.
 */
#include "core/hid/hid_interface.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/hid/report_descriptor.h"

namespace pinecrest::hid {
namespace {

// Bounds on what one Open allocates for a descriptor that declares absurd
// ranges; real devices need a few dozen entries of a few dozen usages.
constexpr size_t kMaxDataEntries = 8192;
constexpr size_t kMaxUsageList = 4096;

// Entries come in order: one per button cap, then one per usage of each value cap, so a value cap
// covering usages 5 … 7 adds three entries; both loops stop once kMaxDataEntries is reached.
void BuildEntries(const ReportLayout& layout, ReportType type, std::vector<HidDataEntry>& entries) {
    entries.clear();
    const int t = int(type);
    size_t count = layout.buttonCaps[t].size();
    for (const ValueCap& cap : layout.valueCaps[t]) count += size_t(cap.usageMax) - cap.usageMin + 1;
    // The count is only a reservation hint, and capping it keeps an absurd total from allocating
    // beyond the entry limit.
    entries.reserve(std::min(count, kMaxDataEntries));
    for (const ButtonCap& cap : layout.buttonCaps[t]) {
        if (entries.size() >= kMaxDataEntries) return;
        HidDataEntry e;
        e.isButton = true;
        e.usagePage = cap.usagePage;
        e.reportId = cap.reportId;
        e.usageMin = cap.usageMin;
        e.usageMax = cap.usageMax;
        // Each button entry gets a zero-filled list sized to the most usages its page can report
        // at once, capped at kMaxUsageList, which UnpackReport later fills in place.
        e.usages.assign(std::min<size_t>(layout.MaxUsageListLength(type, cap.usagePage), kMaxUsageList), 0);
        entries.push_back(std::move(e));
    }
    for (const ValueCap& cap : layout.valueCaps[t]) {
        for (uint32_t u = cap.usageMin; u <= cap.usageMax; ++u) {
            if (entries.size() >= kMaxDataEntries) return;
            HidDataEntry e;
            e.usagePage = cap.usagePage;
            e.reportId = cap.reportId;
            e.usage = uint16_t(u);
            entries.push_back(std::move(e));
        }
    }
}

// The counts are those of the caps, not of the entries built from them.
HidCaps CapsOf(const ReportLayout& layout) {
    HidCaps caps;
    caps.usagePage = layout.usagePage;
    caps.usage = layout.usage;
    caps.inputReportByteLength = layout.reportByteLength[int(ReportType::Input)];
    caps.outputReportByteLength = layout.reportByteLength[int(ReportType::Output)];
    caps.featureReportByteLength = layout.reportByteLength[int(ReportType::Feature)];
    caps.numberInputButtonCaps = uint16_t(layout.buttonCaps[int(ReportType::Input)].size());
    caps.numberInputValueCaps = uint16_t(layout.valueCaps[int(ReportType::Input)].size());
    caps.numberOutputButtonCaps = uint16_t(layout.buttonCaps[int(ReportType::Output)].size());
    caps.numberOutputValueCaps = uint16_t(layout.valueCaps[int(ReportType::Output)].size());
    caps.numberFeatureButtonCaps = uint16_t(layout.buttonCaps[int(ReportType::Feature)].size());
    caps.numberFeatureValueCaps = uint16_t(layout.valueCaps[int(ReportType::Feature)].size());
    return caps;
}

// Only Input, Output and Feature (0 … 2) may index entries_ and the layout's per-type tables.
bool ValidType(ReportType type) { return int(type) >= 0 && int(type) < 3; }

}  // namespace

CHidInterface::CHidInterface(std::shared_ptr<IHidBackend> backend) : backend_(std::move(backend)) {}

CHidInterface::~CHidInterface() {
    Close();
}

bool CHidInterface::Enumerate() {
    // The old list is dropped even when listing fails, so a failed Enumerate leaves no paths and
    // NextPath returns null.
    cursor_ = 0;
    paths_.clear();
    std::vector<std::string> found;
    if (!backend_ || !backend_->Enumerate(found)) return false;
    paths_ = std::move(found);
    return true;
}

const std::string* CHidInterface::NextPath() {
    if (cursor_ >= paths_.size()) return nullptr;
    return &paths_[cursor_++];
}

void CHidInterface::FreePaths() {
    paths_.clear();
    paths_.shrink_to_fit();
    cursor_ = 0;
}

size_t CHidInterface::PathCount() const {
    return paths_.size();
}

bool CHidInterface::Open(const std::string& path, bool readAccess, bool writeAccess, bool overlapped,
                         bool exclusive) {
    // Closes any previous collection first; the parameters and path are recorded even when this
    // open then fails.
    Close();
    readAccess_ = readAccess;
    writeAccess_ = writeAccess;
    overlapped_ = overlapped;
    exclusive_ = exclusive;
    devicePath_ = path;
    if (!backend_) return false;

    std::unique_ptr<IHidConnection> opened = backend_->Open(path, OpenMode{readAccess, writeAccess, exclusive});
    if (!opened) return false;

    ParsedDescriptor parsed = ParseReportDescriptor(opened->ReportDescriptor());
    // An interface with a single collection is not numbered in its path.
    const unsigned collection = std::max(1u, opened->TopLevelCollection());
    // A descriptor with fewer collections than the number asked for fails the open; the new
    // connection is destroyed on return and the record stays closed.
    if (collection > parsed.collections.size()) return false;
    auto layout = std::make_unique<ReportLayout>(std::move(parsed.collections[collection - 1]));

    {
        // Identity, caps, entries and layout are all set under layoutMutex_, so a concurrent
        // UnpackReport never sees half-built entries.
        std::lock_guard lock(layoutMutex_);
        attributes_ = opened->Attributes();
        caps_ = CapsOf(*layout);
        for (ReportType type : {ReportType::Input, ReportType::Output, ReportType::Feature})
            BuildEntries(*layout, type, entries_[int(type)]);
        layout_ = std::move(layout);
    }
    // Both fields come from the path text, so "&mi_01&col04" gives interface 1 and collection 4,
    // and an absent field gives 0.
    interfaceNumber_ = ParsePathField(path, "&mi_");
    collectionNumber_ = ParsePathField(path, "&col");

    // The connection is published last, so IsOpen turns true only once the layout is in place.
    std::lock_guard lock(connectionMutex_);
    connection_ = std::move(opened);
    return true;
}

void CHidInterface::Close() {
    std::shared_ptr<IHidConnection> connection;
    {
        std::lock_guard lock(connectionMutex_);
        // Taken out under the lock so that the cancel and the layout release below run without
        // holding connectionMutex_.
        connection = std::move(connection_);
        connection_.reset();
    }
    // Cancel before letting go: a Read waiting on its own copy returns at once
    // and the connection is destroyed when the last copy goes.
    if (connection) connection->Cancel();
    // Only the layout is freed here; the data entries keep their storage until the next Open
    // rebuilds them.
    ReleaseLayout();
}

bool CHidInterface::IsOpen() const {
    std::lock_guard lock(connectionMutex_);
    return connection_ != nullptr;
}

std::shared_ptr<IHidConnection> CHidInterface::CurrentConnection() const {
    std::lock_guard lock(connectionMutex_);
    return connection_;
}

void CHidInterface::ReleaseLayout() {
    std::lock_guard lock(layoutMutex_);
    layout_.reset();
}

bool CHidInterface::Read(uint8_t* buffer, size_t length, size_t* bytesRead, int timeoutMs) {
    if (bytesRead) *bytesRead = 0;
    if (!buffer || length == 0) return false;
    // A copy of the connection, so a Close on another thread cannot destroy it during the call.
    std::shared_ptr<IHidConnection> connection = CurrentConnection();
    if (!connection) return false;
    // reading_ is true only while the backend call runs, and IsReading reports it.
    reading_ = true;
    size_t n = 0;
    const IoStatus status = connection->Read(std::span<uint8_t>(buffer, length), n, timeoutMs);
    reading_ = false;
    if (status != IoStatus::Ok) return false;
    // The count is capped at the buffer length even if the backend reports more.
    if (bytesRead) *bytesRead = std::min(n, length);
    return true;
}

bool CHidInterface::Write(const uint8_t* buffer, size_t length, size_t* bytesWritten, int timeoutMs) {
    if (bytesWritten) *bytesWritten = 0;
    if (!buffer || length == 0) return false;
    std::shared_ptr<IHidConnection> connection = CurrentConnection();
    if (!connection) return false;
    writing_ = true;
    size_t n = 0;
    const IoStatus status = connection->Write(std::span<const uint8_t>(buffer, length), n, timeoutMs);
    writing_ = false;
    if (status != IoStatus::Ok) return false;
    if (bytesWritten) *bytesWritten = std::min(n, length);
    return true;
}

bool CHidInterface::UnpackReport(const uint8_t* report, size_t length, ReportType type) {
    if (!report || length == 0 || !ValidType(type)) return false;
    std::lock_guard lock(layoutMutex_);
    if (!layout_) return false;
    const std::span<const uint8_t> data(report, length);
    // Byte 0 is taken as the report ID, so a collection without IDs passes reports starting with 0
    // and only entries with reportId 0 are filled.
    const uint8_t reportId = report[0];
    bool allSucceeded = true;
    for (HidDataEntry& entry : entries_[int(type)]) {
        if (entry.reportId != reportId) continue;
        // Marked before the lookup, so an entry with this report ID counts as set even when its
        // status records a failure.
        entry.isDataSet = true;
        if (entry.isButton) {
            int32_t status = kHidStatusSuccess;
            const size_t found = layout_->PressedUsages(type, entry.usagePage, data, entry.usages, status);
            // The list holds every pressed usage of the page; keep this entry's range.
            size_t kept = 0;
            // Filters in place: with pressed usages 3, 7 and 20 and a range of 1 … 8, the list
            // becomes 3, 7 and then a 0 terminator.
            for (size_t i = 0; i < found; ++i) {
                const uint16_t u = entry.usages[i];
                if (u >= entry.usageMin && u <= entry.usageMax) entry.usages[kept++] = u;
            }
            if (kept < entry.usages.size()) entry.usages[kept] = 0;
            entry.status = status;
            allSucceeded = allSucceeded && status == kHidStatusSuccess;
            continue;
        }
        entry.status = layout_->UsageValue(type, entry.usagePage, entry.usage, data, entry.rawValue);
        // A failed raw read ends the unpack at once with false and leaves the later entries as
        // they were; a failed scaled read only marks the result.
        if (entry.status != kHidStatusSuccess) return false;
        entry.status = layout_->ScaledUsageValue(type, entry.usagePage, entry.usage, data, entry.scaledValue);
        allSucceeded = allSucceeded && entry.status == kHidStatusSuccess;
    }
    return allSucceeded;
}

std::vector<HidDataEntry>& CHidInterface::DataEntries(ReportType type) {
    // An invalid type falls back to the Input entries instead of indexing past the array.
    return entries_[ValidType(type) ? int(type) : 0];
}

const std::vector<HidDataEntry>& CHidInterface::DataEntries(ReportType type) const {
    return entries_[ValidType(type) ? int(type) : 0];
}

uint32_t ParsePathField(const std::string& path, const char* key) {
    // A null or empty key gives 0.
    if (!key || !*key) return 0;
    const size_t keyLength = std::strlen(key);
    auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    // Matches the key regardless of case, so "&COL" finds "&col".
    auto it = std::search(path.begin(), path.end(), key, key + keyLength,
                          [&](char a, char b) { return lower(a) == lower(b); });
    if (it == path.end()) return 0;
    uint32_t value = 0;
    int digits = 0;
    // Reads at most eight hex digits, the most a uint32_t holds, and stops at the first non-hex
    // character: "&col04#" yields 4, and a key followed by no digit yields 0, like an absent one.
    for (it += ptrdiff_t(keyLength); it != path.end() && digits < 8; ++it, ++digits) {
        const char c = lower(*it);
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else break;
        value = (value << 4) | uint32_t(d);
    }
    return value;
}

}  // namespace pinecrest::hid
