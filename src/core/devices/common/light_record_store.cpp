#include "core/devices/common/light_record_store.h"

#include <algorithm>

namespace pinecrest::devices {

void LightRecordStore::SetCount(int count) {
    const int clamped = std::clamp(count, 0, kMaxLights);
    std::lock_guard lock(mutex_);
    for (int i = clamped; i < kMaxLights; ++i) records_[static_cast<size_t>(i)] = LightRecord{};
    count_.store(clamped);
}

void LightRecordStore::Set(int index, const LightRecord& record) {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= count_.load()) return;
    records_[static_cast<size_t>(index)] = record;
}

LightRecord LightRecordStore::Get(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= count_.load()) return LightRecord{};
    return records_[static_cast<size_t>(index)];
}

size_t LightRecordStore::Snapshot(std::span<LightRecord> out) const {
    std::lock_guard lock(mutex_);
    const size_t n = std::min(out.size(), static_cast<size_t>(count_.load()));
    std::copy_n(records_.begin(), n, out.begin());
    return n;
}

}  // namespace pinecrest::devices
