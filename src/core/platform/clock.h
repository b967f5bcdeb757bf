#pragma once
// Time source for everything that waits or measures. Production code uses the
// steady clock; tests inject a ManualClock so time-dependent behaviour is exact.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace pinecrest {

class IClock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~IClock() = default;
    virtual TimePoint Now() const = 0;
    // Waits until `deadline` or until `stop` is requested. Returns false when the
    // wait ended because of the stop request.
    virtual bool SleepUntil(std::stop_token stop, TimePoint deadline) = 0;
    bool SleepFor(std::stop_token stop, Duration d) { return SleepUntil(std::move(stop), Now() + d); }
};

// The real clock: std::chrono::steady_clock and interruptible waits.
class SteadyClock final : public IClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    bool SleepUntil(std::stop_token stop, TimePoint deadline) override;
    static SteadyClock& Instance();
};

// A clock that moves only when a test advances it. Sleepers wake when the time
// they wait for has been reached or when stop is requested.
class ManualClock final : public IClock {
public:
    explicit ManualClock(TimePoint start = TimePoint{} + std::chrono::hours(1)) : now_(start) {}
    TimePoint Now() const override;
    bool SleepUntil(std::stop_token stop, TimePoint deadline) override;
    void Advance(Duration d);
    void SetNow(TimePoint t);
    // Number of threads currently inside SleepUntil; lets a test wait until a
    // worker has gone to sleep before it advances time.
    int Sleepers() const;
    // Blocks until at least `n` threads sleep (or the real-time limit passes).
    bool WaitForSleepers(int n, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    TimePoint now_;
    int sleepers_ = 0;
};

}  // namespace pinecrest
