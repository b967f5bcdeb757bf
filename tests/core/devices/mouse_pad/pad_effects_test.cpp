// The pad's own effects.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/devices/lighting/lighting_tables.h"
#include "core/devices/mouse_pad/mouse_pad_effects.h"

namespace pinecrest::devices {
namespace {

LightingSettings Settings(uint8_t mode, uint8_t direction = 1, uint8_t colourful = 0) {
    return {mode, 4, 2, direction, colourful, 10, 20, 30, {}};
}

// Indices of the lit lights, in ascending order.
std::vector<int> LitPositions(std::span<const LightRecord> lights) {
    std::vector<int> lit;
    for (size_t i = 0; i < lights.size(); ++i)
        if (lights[i].brightness > 0) lit.push_back(static_cast<int>(i));
    return lit;
}

// For both directions, each of 12 frames must be a mirror image about light 7, with light i
// matching light 14 - i, and the ripple must light something at least once.
TEST(PadEffects, RippleAndMirrorWaveAreSymmetricAboutTheCentre) {
    for (uint8_t direction : {0, 1}) {
        std::array<LightRecord, 15> ripple{};
        std::array<LightRecord, 15> mirror{};
        AnimationState a{}, b{};
        bool sawRippleLight = false;
        for (int frame = 0; frame < 12; ++frame) {
            RenderRipple(ripple, Settings(6, direction), a);
            RenderMirrorWave(mirror, Settings(7, direction), b);
            sawRippleLight = sawRippleLight || !LitPositions(ripple).empty();
            for (int i = 0; i < 15; ++i) {
                EXPECT_EQ(ripple[i], ripple[14 - i]) << "frame " << frame << " light " << i;
                EXPECT_EQ(mirror[i], mirror[14 - i]) << "frame " << frame << " light " << i;
            }
        }
        EXPECT_TRUE(sawRippleLight);
    }
    // Outwards, the first ring lights the centre only.
    std::array<LightRecord, 15> lights{};
    AnimationState animation{};
    // 7 + 1 + kRippleWake - 1 reduces to 7 + kRippleWake; with direction 1 this phase lights light
    // 7 alone.
    animation.phase = static_cast<uint8_t>(7 + 1 + kRippleWake - 1);
    RenderRipple(lights, Settings(6, 1), animation);
    EXPECT_EQ(LitPositions(lights), std::vector<int>{7});
}

}  // namespace
}  // namespace pinecrest::devices
