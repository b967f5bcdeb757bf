/*
 * Feed turns each frame into absolute changes from the previous frame, kept in differences_. Bands
 * then reduces the first 500 changes to 25 keyboard bands and the first 200 to 10 mouse bands,
 * each with a mean and a sample deviation. The two frame counters always rise and reset together
 * and decide when each family is due.
 */
#include "core/features/companion/spectrum_levels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pinecrest::features::companion {
namespace {

// Clamps before casting, since converting an out-of-range floating value to int32_t is undefined.
int32_t Saturated(long double v) {
    constexpr long double lo = std::numeric_limits<int32_t>::min();
    constexpr long double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

}  // namespace

void SpectrumLevels::Bands(std::span<const int64_t> values, std::size_t width, std::span<int32_t> means,
                           std::span<int32_t> deviations) {
    // Only whole bands are taken, capped by both output spans; width 0 yields no bands, and
    // leftover values are ignored.
    const std::size_t bands = std::min({means.size(), deviations.size(), width ? values.size() / width : 0});
    for (std::size_t b = 0; b < bands; ++b) {
        const auto band = values.subspan(b * width, width);
        // Differences of two 32-bit values fit 33 bits; twenty of them sum
        // well within 64.
        int64_t sum = 0;
        for (int64_t v : band) sum += v;
        // Integer division truncates: a sum of 39 over 20 values gives mean 1.
        const int64_t mean = sum / static_cast<int64_t>(width);
        long double squares = 0;
        for (int64_t v : band) {
            const long double d = static_cast<long double>(v - mean);
            squares += d * d;
        }
        means[b] = Saturated(static_cast<long double>(mean));
        // A one-value band has no sample deviation, so it gets 0 rather than a division by zero.
        deviations[b] = width > 1 ? Saturated(std::floor(std::sqrt(squares / static_cast<long double>(width - 1)))) : 0;
    }
}

SpectrumDelivery SpectrumLevels::Feed(std::span<const int32_t> frame) {
    if (!AcceptsFrame(frame.size())) return {};
    ++keyboardFrames_;
    ++mouseFrames_;
    for (std::size_t i = 0; i < kSpectrumValues; ++i) {
        // Positions past a short frame read as 0, so they show up as a drop from their last value.
        const int32_t value = i < frame.size() ? frame[i] : 0;
        // Worked out in 64 bits, because INT32_MAX minus INT32_MIN would overflow int32_t.
        const int64_t d = static_cast<int64_t>(value) - previous_[i];
        differences_[i] = d < 0 ? -d : d;
        previous_[i] = value;
    }
    const std::span<const int64_t> all(differences_);
    Bands(all.first(kKeyboardBands * kBandWidth), kBandWidth, keyboard_.means, keyboard_.deviations);
    keyboard_.count = kKeyboardBands;
    Bands(all.first(kMouseBands * kBandWidth), kBandWidth, std::span(mouse_.means).first(kMouseBands),
          std::span(mouse_.deviations).first(kMouseBands));
    mouse_.count = kMouseBands;

    SpectrumDelivery due;
    // The count must exceed 2, so frames 1 and 2 deliver nothing and every third frame delivers.
    if (keyboardFrames_ > kFramesBeforeDelivery) {
        due.keyboard = true;
        keyboardFrames_ = 0;
    }
    if (mouseFrames_ > kFramesBeforeDelivery) {
        due.mouse = true;
        mouseFrames_ = 0;
    }
    return due;
}

}  // namespace pinecrest::features::companion
