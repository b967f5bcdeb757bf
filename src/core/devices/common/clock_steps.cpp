/*
 * Converts time points into counts of whole 15.625 ms steps since a fixed start and keeps the last
 * step seen. Advance moves that mark forward and reports how many steps passed; StepAfter and
 * StepsUntil only read it to compute wake-up points.
 */
#include "core/devices/common/clock_steps.h"

#include <limits>

namespace pinecrest::devices {

uint32_t ClockStepCounter::Advance(IClock::TimePoint now) {
    // A time before the start, or inside a step already counted, reports no passed steps and
    // leaves the mark unchanged.
    if (now < start_) return 0;
    // Example: 50 ms after the start, 50000 / 15625 truncates to step 3.
    const int64_t current = (now - start_) / kClockStep;
    if (current <= step_) return 0;
    const int64_t passed = current - step_;
    step_ = current;
    return passed > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                          : static_cast<uint32_t>(passed);
}

IClock::TimePoint ClockStepCounter::StepAfter(uint32_t ahead) const {
    return start_ + std::chrono::duration_cast<IClock::Duration>(kClockStep * (step_ + static_cast<int64_t>(ahead)));
}

uint32_t ClockStepCounter::StepsUntil(IClock::TimePoint t) const {
    const int64_t step = std::chrono::duration_cast<IClock::Duration>(kClockStep).count();
    const int64_t since = (t - start_).count();
    // Guards the round-up addition below against overflow.
    if (since > std::numeric_limits<int64_t>::max() - step) return std::numeric_limits<uint32_t>::max();
    // Index of the first step starting at or after t (rounded up).
    const int64_t first = since <= 0 ? 0 : (since + step - 1) / step;
    const int64_t ahead = first - step_;
    // Example: the last step seen is 3 and t is 40 ms after the start, which rounds up to step 3.
    // Ahead is then 0, clamped to 1.
    if (ahead <= 1) return 1;
    return ahead > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(ahead);
}

}  // namespace pinecrest::devices
