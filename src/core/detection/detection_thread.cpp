#include "core/detection/detection_thread.h"
#include "core/platform/thread_activity.h"

namespace pinecrest::detection {

DetectionThread::DetectionThread(std::shared_ptr<hid::IHidBackend> backend, PresenceList& list,
                                 IDetectionListener& listener, DetectionTiming timing, IClock& clock)
    : backend_(backend), pass_(std::move(backend), list, listener), timing_(timing), clock_(clock) {}

DetectionThread::~DetectionThread() { Stop(); }

void DetectionThread::Start() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Loop(stop); });
}

void DetectionThread::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void DetectionThread::Loop(std::stop_token stop) {
    SetCurrentThreadName("detection");
    hid::IHidChangeMonitor* monitor = backend_->ChangeMonitor();
    auto settleUntil = clock_.Now() + timing_.settlePeriod;  // the start counts as a change
    while (!stop.stop_requested()) {
        if (!pass_.Run()) return;  // enumeration failed: detection ends
        passes_.fetch_add(1, std::memory_order_relaxed);

        if (!monitor) {
            if (!clock_.SleepFor(stop, timing_.fastInterval)) return;
            continue;
        }
        // Settling after a change: pass again at the fast interval. Either way
        // a further change restarts the settling period.
        const bool settling = clock_.Now() < settleUntil;
        const auto wait = settling ? timing_.fastInterval : timing_.safetyInterval;
        if (monitor->WaitForChange(stop, wait)) settleUntil = clock_.Now() + timing_.settlePeriod;
    }
}

}  // namespace pinecrest::detection
