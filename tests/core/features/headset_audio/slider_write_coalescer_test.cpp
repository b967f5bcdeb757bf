// Slider drags on an injected clock: how many driver writes get through and
// whether the value the slider stops at is always written.
#include <gtest/gtest.h>

#include <vector>

#include "core/features/headset_audio/slider_write_coalescer.h"

namespace pinecrest::features::headset_audio {
namespace {

using std::chrono::milliseconds;
using TimePoint = SliderWriteCoalescer::TimePoint;

struct Written {
    int32_t value;
    milliseconds at;
};

// Drags through `steps` (value, time) and then lets the page's timer fire when
// the coalescer asks; answers every write that reached the driver.
std::vector<Written> Drag(SliderWriteCoalescer& coalescer, const std::vector<std::pair<int32_t, int>>& steps) {
    const TimePoint start{milliseconds(1000)};
    std::vector<Written> written;
    auto take = [&](TimePoint now) {
        if (auto v = coalescer.TakeDue(now))
            written.push_back({*v, std::chrono::duration_cast<milliseconds>(now - start)});
    };
    for (const auto& [value, ms] : steps) {
        const TimePoint now = start + milliseconds(ms);
        take(now);  // a timer that came due before this step
        if (coalescer.Offer(value, now)) written.push_back({value, milliseconds(ms)});
    }
    if (auto due = coalescer.NextDue()) take(*due);
    return written;
}

TEST(SliderWriteCoalescer, AtMostOneWritePerIntervalAndTheLastValueAlwaysWritten) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int>> steps;
        std::vector<int32_t> values;
    };
    std::vector<std::pair<int32_t, int>> fast;  // a step every 10 ms, 0 ... 120 ms
    for (int i = 0; i <= 12; ++i) fast.push_back({i, i * 10});
    const Case cases[] = {
        // The timer hands over the value held when it fires, before the new step.
        {"fast drag", fast, {0, 4, 9, 12}},
        {"single click", {{40, 0}}, {40}},
        {"slow steps", {{1, 0}, {2, 60}, {3, 200}}, {1, 2, 3}},
        {"back to the written value", {{7, 0}, {8, 10}, {7, 20}}, {7}},
    };
    for (const Case& c : cases) {
        SliderWriteCoalescer coalescer;
        const std::vector<Written> written = Drag(coalescer, c.steps);
        std::vector<int32_t> values;
        for (std::size_t i = 0; i < written.size(); ++i) {
            values.push_back(written[i].value);
            if (i > 0) {
                EXPECT_GE(written[i].at - written[i - 1].at, milliseconds(50)) << c.what << " write " << i;
            }
        }
        EXPECT_EQ(values, c.values) << c.what;
        EXPECT_FALSE(coalescer.NextDue()) << c.what;
    }
}

TEST(SliderWriteCoalescer, HeldValueIsNotDueBeforeTheInterval) {
    SliderWriteCoalescer coalescer;
    const TimePoint t0{milliseconds(5)};
    ASSERT_TRUE(coalescer.Offer(1, t0));
    ASSERT_FALSE(coalescer.Offer(2, t0 + milliseconds(20)));
    EXPECT_EQ(coalescer.NextDue(), t0 + milliseconds(50));
    EXPECT_FALSE(coalescer.TakeDue(t0 + milliseconds(49)));
    EXPECT_EQ(coalescer.TakeDue(t0 + milliseconds(50)), 2);
}

}  // namespace
}  // namespace pinecrest::features::headset_audio
