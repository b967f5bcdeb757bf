#include "core/platform/clock.h"

namespace pinecrest {

bool SteadyClock::SleepUntil(std::stop_token stop, TimePoint deadline) {
    // Everything on the stack: lighting threads sleep here between frames,
    // and a wait must not allocate (condition_variable_any's stop-token wait
    // shares a heap-held mutex with its callback).
    std::mutex m;
    std::condition_variable cv;
    bool stopped = false;
    // Runs at once if the stop is already requested; otherwise on the
    // requesting thread, and its destructor waits for a run under way, so
    // nothing here is used after this returns.
    std::stop_callback wake(stop, [&] {
        std::lock_guard lock(m);
        stopped = true;
        cv.notify_one();
    });
    std::unique_lock lock(m);
    while (!stopped && cv.wait_until(lock, deadline) == std::cv_status::no_timeout) {
        // Woken without a stop (spuriously): wait on.
    }
    return !stopped;
}

SteadyClock& SteadyClock::Instance() {
    static SteadyClock clock;
    return clock;
}

IClock::TimePoint ManualClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool ManualClock::SleepUntil(std::stop_token stop, TimePoint deadline) {
    std::unique_lock lock(mutex_);
    ++sleepers_;
    changed_.notify_all();
    changed_.wait(lock, stop, [&] { return now_ >= deadline; });
    --sleepers_;
    changed_.notify_all();
    return !stop.stop_requested();
}

void ManualClock::Advance(Duration d) {
    std::lock_guard lock(mutex_);
    now_ += d;
    changed_.notify_all();
}

void ManualClock::SetNow(TimePoint t) {
    std::lock_guard lock(mutex_);
    now_ = t;
    changed_.notify_all();
}

int ManualClock::Sleepers() const {
    std::lock_guard lock(mutex_);
    return sleepers_;
}

bool ManualClock::WaitForSleepers(int n, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return sleepers_ >= n; });
}

}  // namespace pinecrest
