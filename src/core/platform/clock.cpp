#include "core/platform/clock.h"

namespace pinecrest {

bool SteadyClock::SleepUntil(std::stop_token stop, TimePoint deadline) {
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock lock(m);
    // wait_until with a stop token returns early (true from the predicate) on stop.
    cv.wait_until(lock, stop, deadline, [] { return false; });
    return !stop.stop_requested();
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
