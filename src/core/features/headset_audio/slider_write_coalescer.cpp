#include "core/features/headset_audio/slider_write_coalescer.h"

namespace pinecrest::features::headset_audio {

bool SliderWriteCoalescer::Offer(int32_t value, TimePoint now) {
    if (MayWrite(now)) {
        lastWrite_ = now;
        lastWritten_ = value;
        held_.reset();
        return true;
    }
    held_ = value;
    return false;
}

std::optional<int32_t> SliderWriteCoalescer::TakeDue(TimePoint now) {
    if (!held_ || !MayWrite(now)) return std::nullopt;
    const int32_t value = *held_;
    held_.reset();
    // The driver already has it: a drag that came back to where it was
    // written needs no second call.
    if (value == lastWritten_) return std::nullopt;
    lastWrite_ = now;
    lastWritten_ = value;
    return value;
}

std::optional<SliderWriteCoalescer::TimePoint> SliderWriteCoalescer::NextDue() const {
    if (!held_) return std::nullopt;
    return lastWrite_ ? *lastWrite_ + interval_ : TimePoint{};
}

}  // namespace pinecrest::features::headset_audio
