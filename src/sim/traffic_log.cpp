/*
 * Keeps a bounded, mutex-guarded queue of bus reports in arrival order and drops the oldest once
 * the capacity is reached; every member takes the same lock, so any thread may add, read, clear or
 * reconfigure it.
 */
#include "sim/traffic_log.h"

namespace pinecrest::sim {

void TrafficLog::Add(TrafficDirection direction, const std::string& path, std::span<const uint8_t> bytes,
                     IClock::TimePoint time) {
    std::lock_guard lock(mutex_);
    // Capacity zero records nothing, rather than pushing and then popping at once.
    if (!enabled_ || capacity_ == 0) return;
    while (records_.size() >= capacity_) records_.pop_front();
    records_.push_back({direction, path, std::vector<uint8_t>(bytes.begin(), bytes.end()), time});
}

std::vector<TrafficRecord> TrafficLog::Records() const {
    std::lock_guard lock(mutex_);
    // A copy, so callers can read it after the lock is released.
    return {records_.begin(), records_.end()};
}

void TrafficLog::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

void TrafficLog::SetEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

void TrafficLog::SetCapacity(size_t capacity) {
    std::lock_guard lock(mutex_);
    capacity_ = capacity;
    while (records_.size() > capacity_) records_.pop_front();
}

}  // namespace pinecrest::sim
