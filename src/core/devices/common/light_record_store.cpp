/*
 * Implements the locked light-record store. Every write takes mutex_, changes the fixed array and
 * bumps the change counter, and gives the one-shot change notice only after releasing that lock.
 * Readers copy under the same lock, so a Get or Snapshot never sees a half-written record.
 */
#include "core/devices/common/light_record_store.h"

#include <algorithm>

namespace pinecrest::devices {

void LightRecordStore::SetCount(int count) {
    const int clamped = std::clamp(count, 0, kMaxLights);
    {
        std::lock_guard lock(mutex_);
        // Clearing every record past the new count keeps records beyond it zero, so a later,
        // larger count starts from zero records.
        for (int i = clamped; i < kMaxLights; ++i) records_[static_cast<size_t>(i)] = LightRecord{};
        count_.store(clamped);
        // Counted even when the count stays the same.
        changes_.fetch_add(1, std::memory_order_release);
    }
    GiveChangeNotice();
}

void LightRecordStore::Set(int index, const LightRecord& record) {
    {
        std::lock_guard lock(mutex_);
        if (index < 0 || index >= count_.load()) return;
        LightRecord& slot = records_[static_cast<size_t>(index)];
        // An equal record changes nothing, so it neither bumps the counter nor gives the notice.
        if (slot == record) return;
        slot = record;
        changes_.fetch_add(1, std::memory_order_release);
    }
    GiveChangeNotice();
}

void LightRecordStore::SetChangeNotice(std::function<void()> notice) {
    std::lock_guard lock(noticeMutex_);
    notice_ = std::move(notice);
}

void LightRecordStore::GiveChangeNotice() {
    // The plain load skips the read-modify-write when nothing is armed; exchange(false) lets only
    // one of several changing threads take a given arming.
    if (!noticeArmed_.load(std::memory_order_acquire) || !noticeArmed_.exchange(false)) return;
    std::lock_guard lock(noticeMutex_);
    // Called under noticeMutex_, which SetChangeNotice also takes, so replacing the notice waits
    // for a call in progress.
    if (notice_) notice_();
}

LightRecord LightRecordStore::Get(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= count_.load()) return LightRecord{};
    return records_[static_cast<size_t>(index)];
}

size_t LightRecordStore::Snapshot(std::span<LightRecord> out) const {
    std::lock_guard lock(mutex_);
    // Copies the smaller of out.size() and the count; an empty span copies nothing.
    const size_t n = std::min(out.size(), static_cast<size_t>(count_.load()));
    std::copy_n(records_.begin(), n, out.begin());
    return n;
}

}  // namespace pinecrest::devices
