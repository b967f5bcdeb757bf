#pragma once
// The detection thread: runs detection passes for as long as it lives.
//
// Rather than enumerating blindly every 100 ms, it waits for the platform's
// HID change notification and then scans at the fast interval for a short
// settling period (a new node may not be openable until udev has applied its
// permissions). A slow safety-net pass runs in between in case a notification
// was missed. Without change notifications it polls at the fast interval.
#include <chrono>
#include <memory>
#include <thread>

#include "core/detection/detection_pass.h"
#include "core/platform/clock.h"

namespace pinecrest::detection {

struct DetectionTiming {
    std::chrono::milliseconds fastInterval{100};
    std::chrono::milliseconds settlePeriod{1000};    // fast passes after a change
    std::chrono::milliseconds safetyInterval{2000};  // pass with no change seen
};

class DetectionThread {
public:
    DetectionThread(std::shared_ptr<hid::IHidBackend> backend, PresenceList& list, IDetectionListener& listener,
                    DetectionTiming timing = {}, IClock& clock = SteadyClock::Instance());
    ~DetectionThread();

    void Start();
    // Cooperative and bounded: wakes every wait and joins.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // Passes run so far (for tests and benchmarks).
    uint64_t PassCount() const { return passes_.load(); }

private:
    void Loop(std::stop_token stop);

    std::shared_ptr<hid::IHidBackend> backend_;
    DetectionPass pass_;
    DetectionTiming timing_;
    IClock& clock_;
    std::atomic<uint64_t> passes_{0};
    std::jthread thread_;
};

}  // namespace pinecrest::detection
