#pragma once
// The lighting effects were timed against a system clock that advances in
// steps of 15.625 ms (64 per second). Their speed tables count such steps, so
// every platform counts them the same way, whatever its own clock resolution.
#include <chrono>
#include <cstdint>

#include "core/platform/clock.h"

namespace pinecrest::devices {

inline constexpr std::chrono::microseconds kClockStep{15625};

// Counts whole clock steps since a starting point.
class ClockStepCounter {
public:
    explicit ClockStepCounter(IClock::TimePoint start) : start_(start) {}

    // Steps that have passed since the last call (0 on a second call within the
    // same step).
    uint32_t Advance(IClock::TimePoint now);
    // Start of the step after the current one: where a waiting loop wakes next.
    IClock::TimePoint NextStep() const { return StepAfter(1); }
    // Start of the step `ahead` steps after the last one seen (1: NextStep()).
    IClock::TimePoint StepAfter(uint32_t ahead) const;
    // Steps from the last one seen to the first that starts at or after `t`;
    // at least 1, so a loop that waits for it never repeats a step.
    uint32_t StepsUntil(IClock::TimePoint t) const;

private:
    IClock::TimePoint start_;
    int64_t step_ = 0;  // index of the last step seen
};

}  // namespace pinecrest::devices
