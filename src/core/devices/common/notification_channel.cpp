#include "core/devices/common/notification_channel.h"

#include <algorithm>

namespace pinecrest::devices {

NotificationChannel::NotificationChannel(std::shared_ptr<hid::IHidBackend> backend)
    : cabled_(backend), wireless_(backend) {}

bool NotificationChannel::Open(NotificationLink link, const std::string& path) {
    Record& r = Slot(link);
    std::lock_guard lock(r.lock);
    r.open.store(false);
    r.hid.Close();
    const bool ok = r.hid.Open(path, true, true, true, false);
    r.open.store(ok);
    return ok;
}

void NotificationChannel::Close(NotificationLink link) {
    Record& r = Slot(link);
    std::lock_guard lock(r.lock);
    r.open.store(false);
    r.hid.Close();
}

void NotificationChannel::Cancel(NotificationLink link) {
    // Closing the handle is the only way to wake an endless read; the flag stays
    // so the owner still knows the interface was meant to be open.
    Slot(link).hid.Close();
}

std::optional<uint16_t> NotificationChannel::ReadCode(NotificationLink link, int timeoutMs) {
    Record& r = Slot(link);
    if (!r.hid.IsOpen()) return std::nullopt;
    size_t length = r.hid.Caps().inputReportByteLength;
    if (length == 0 || length > sizeof(r.buffer)) length = sizeof(r.buffer);
    size_t got = 0;
    if (!r.hid.Read(r.buffer, length, &got, timeoutMs) || got == 0) return std::nullopt;
    if (!r.hid.UnpackReport(r.buffer, got, hid::ReportType::Input)) return uint16_t{0};
    const auto& entries = r.hid.DataEntries(hid::ReportType::Input);
    // A collection that also carries other reports (the headset's command
    // replies) leaves the first entry as the last notification set it; such a
    // report carries no code.
    if (entries.empty() || entries[0].reportId != r.buffer[0] || entries[0].usages.empty()) return uint16_t{0};
    return entries[0].usages[0];
}

}  // namespace pinecrest::devices
