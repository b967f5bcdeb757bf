#include "core/devices/common/clock_steps.h"

#include <limits>

namespace pinecrest::devices {

uint32_t ClockStepCounter::Advance(IClock::TimePoint now) {
    if (now < start_) return 0;
    const int64_t current = (now - start_) / kClockStep;
    if (current <= step_) return 0;
    const int64_t passed = current - step_;
    step_ = current;
    return passed > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                          : static_cast<uint32_t>(passed);
}

IClock::TimePoint ClockStepCounter::NextStep() const {
    return start_ + std::chrono::duration_cast<IClock::Duration>(kClockStep * (step_ + 1));
}

}  // namespace pinecrest::devices
