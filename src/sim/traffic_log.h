#pragma once
// A record of the reports that crossed the simulated bus, for tests.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/platform/clock.h"

namespace pinecrest::sim {

enum class TrafficDirection { HostToDevice, DeviceToHost };

struct TrafficRecord {
    TrafficDirection direction = TrafficDirection::HostToDevice;
    std::string path;  // the collection the report was written to or sent on
    std::vector<uint8_t> bytes;
    IClock::TimePoint time{};
};

class TrafficLog {
public:
    static constexpr size_t kDefaultCapacity = 100000;

    void Add(TrafficDirection direction, const std::string& path, std::span<const uint8_t> bytes,
             IClock::TimePoint time);
    std::vector<TrafficRecord> Records() const;
    void Clear();
    // Off: nothing is recorded (benchmarks). The oldest records go first once
    // `capacity` is reached.
    void SetEnabled(bool enabled);
    void SetCapacity(size_t capacity);

private:
    mutable std::mutex mutex_;
    std::deque<TrafficRecord> records_;
    bool enabled_ = true;
    size_t capacity_ = kDefaultCapacity;
};

}  // namespace pinecrest::sim
