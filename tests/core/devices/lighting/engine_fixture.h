/*
 * Shared fixture for the engine tests. It owns one KeyboardLightingEngine built from a fixed seed,
 * a full-size light array and a fake clock that starts five hours past the steady_clock epoch.
 * Render moves that clock forward 16 ms before every frame, so each frame sees a strictly later
 * time. Settings fixes the colour to 11, 22, 33 so tests can recognise it in the output.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "core/devices/lighting/keyboard_effect_state.h"
#include "core/devices/lighting/keyboard_lighting_engine.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices::testing {

class EngineTest : public ::testing::Test {
protected:
    // Two engines built from this seed produce identical frames for the same inputs, which
    // SameSeedSameFrames relies on.
    static constexpr uint32_t kSeed = 1234;

    LightingSettings Settings(int mode, uint8_t brightness = 4, uint8_t direction = 1, uint8_t colourful = 0) const {
        LightingSettings s;
        s.mode = static_cast<uint8_t>(mode);
        s.brightness = brightness;
        s.direction = direction;
        s.colourful = colourful;
        s.red = 11;
        s.green = 22;
        s.blue = 33;
        return s;
    }

    void Render(const LightingSettings& s) {
        now += std::chrono::milliseconds(16);
        engine.RenderFrame(s, lights, now);
    }

    static Rgb ColourOf(const LightRecord& l) { return {l.red, l.green, l.blue}; }

    // Gives tests direct access to the engine's effect state, so they can preset phases and read
    // glow, wave masks and audio levels.
    KeyboardEffectState& state() { return engine.State(); }

    KeyboardLightingEngine engine{kSeed};
    std::array<LightRecord, kMaxLights> lights{};
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point{} + std::chrono::hours(5);
};

}  // namespace pinecrest::devices::testing
