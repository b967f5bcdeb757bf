/*
 * Checks StepKeyGlow, which takes one key-glow value down one decay step under the rule set chosen
 * by a mode number. DecayFrom applies it repeatedly and records every step. The tests pin down the
 * exact bands of three rule sets and then prove that every start value reaches zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/devices/lighting/keyboard_glow.h"

namespace pinecrest::devices {
namespace {

std::vector<int> DecayFrom(int v, int mode, std::size_t steps) {
    std::vector<int> out;
    auto g = static_cast<uint8_t>(v);
    for (std::size_t i = 0; i < steps; ++i) {
        g = StepKeyGlow(g, mode);
        out.push_back(g);
    }
    return out;
}

// Rule sets 0 and 17 share the upper bands, but 17 adds steps at 50 and 40. Rule set 29 drops by
// 45 from 255 down to 40, then to 5, then by 1 per step.
TEST(StepKeyGlow, EachRuleSetFadesThroughItsBands) {
    struct Case {
        int mode;
        int start;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 200, {160, 120, 90, 60, 45, 30, 22, 14, 13, 12}},
        {17, 200, {160, 120, 90, 60, 50, 40, 30, 22, 14, 13}},
        {29, 255, {210, 165, 120, 75, 40, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecayFrom(c.start, c.mode, c.expected.size()), c.expected) << c.mode;
}

// Each of the 256 start values must strictly fall at every step and reach 0 within 300 steps, and
// 0 must stay 0.
TEST(StepKeyGlow, EveryValueReachesZeroAndStaysThere) {
    for (int mode : {0, 13, 29}) {
        for (int v = 0; v < 256; ++v) {
            auto g = static_cast<uint8_t>(v);
            int steps = 0;
            while (g != 0 && steps < 300) {
                const uint8_t next = StepKeyGlow(g, mode);
                ASSERT_LT(next, g) << "mode " << mode << " from " << int(g);  // never wraps upwards
                g = next;
                ++steps;
            }
            EXPECT_EQ(g, 0);
            EXPECT_EQ(StepKeyGlow(0, mode), 0);
        }
    }
}

TEST(StepKeyGlow, AudioRuleDoesNotWrapBelowZero) {
    EXPECT_EQ(StepKeyGlow(20, 29), 0);  // bit 4 set, but below the step of 45
    EXPECT_EQ(StepKeyGlow(32, 29), 0);  // bit 5 set, below the step of 35
    // A value of 15 lies below the audio rule's bands, so it falls by one.
    EXPECT_EQ(StepKeyGlow(15, 29), 14);
}

}  // namespace
}  // namespace pinecrest::devices
