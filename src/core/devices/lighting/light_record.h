#pragma once
// The lighting state every device family shares: one 8-byte record per light,
// the 11 lighting-setting bytes, and the base renderers' animation state.
#include <array>
#include <chrono>
#include <cstdint>

namespace pinecrest::devices {

struct LightRecord {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t brightness = 0;
    uint8_t lit = 0;                   // lit flag (custom mode mask, key-set marks)
    std::array<uint8_t, 3> state{};    // effect-private bytes
    friend bool operator==(const LightRecord&, const LightRecord&) = default;
};
static_assert(sizeof(LightRecord) == 8);

// The 11 lighting-setting bytes: mode, brightness level (0-4), speed level
// (0-4), direction flag, colourful flag, red, green, blue, then three bytes the
// families use (the keyboard: settings-block bytes 18 and 25, and one spare).
struct LightingSettings {
    uint8_t mode = 0;
    uint8_t brightness = 0;
    uint8_t speed = 0;
    uint8_t direction = 0;
    uint8_t colourful = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    std::array<uint8_t, 3> family{};
    friend bool operator==(const LightingSettings&, const LightingSettings&) = default;
};
static_assert(sizeof(LightingSettings) == 11);

// Animation state of the base renderers.
struct AnimationState {
    uint8_t phase = 0;
    uint8_t colourIndex = 0;
    uint8_t blinkOn = 0;
    std::chrono::steady_clock::time_point lastBlinkToggle{};
};

inline constexpr int kMaxLights = 170;

}  // namespace pinecrest::devices
