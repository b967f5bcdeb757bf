#pragma once
// A dragged slider reports every step, and each step would be a driver call.
// The coalescer lets at most one write through per interval and holds the
// newest value in between; the page's timer asks for it when NextDue() comes,
// so the value the slider stops at always reaches the driver.
//
// Pure: the caller passes the time, so tests run on an injected clock.
#include <chrono>
#include <cstdint>
#include <optional>

#include "core/platform/clock.h"

namespace pinecrest::features::headset_audio {

class SliderWriteCoalescer {
public:
    using TimePoint = IClock::TimePoint;
    static constexpr std::chrono::milliseconds kDefaultInterval{50};

    explicit SliderWriteCoalescer(std::chrono::milliseconds interval = kDefaultInterval) : interval_(interval) {}

    // The slider moved to `value` at `now`: true when it is to be written now;
    // otherwise it is held.
    bool Offer(int32_t value, TimePoint now);
    // The held value, when its time has come (and it differs from the last
    // one written); it then counts as written at `now`.
    std::optional<int32_t> TakeDue(TimePoint now);
    // When a held value may be written; nothing when none is held.
    std::optional<TimePoint> NextDue() const;

private:
    bool MayWrite(TimePoint now) const { return !lastWrite_ || now - *lastWrite_ >= interval_; }

    std::chrono::milliseconds interval_;
    std::optional<TimePoint> lastWrite_;
    int32_t lastWritten_ = 0;
    std::optional<int32_t> held_;
};

}  // namespace pinecrest::features::headset_audio
