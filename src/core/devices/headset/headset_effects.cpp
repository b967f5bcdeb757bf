/*
 * Draws the headset's flow, wave and pair effects into the light records. Each renderer steps the
 * shared animation phase once per call. The wave and pair renderers also keep a glow per light and
 * a wave buffer in HeadsetGlowState. PrepareWave resets these only when the mode changes, so
 * switching between modes 6 and 7 restarts the wave from one lit cell.
 */
#include "core/devices/headset/headset_effects.h"

#include <algorithm>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/keyboard_glow.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

namespace {

constexpr int kFlowColourSpacing = 16;
constexpr int kFlowCurveSpacing = 10;
constexpr int kFlowCurveStep = 3;
constexpr int kGlowColourSpacing = 12;
constexpr uint8_t kFullGlow = 255;

void Paint(LightRecord& r, Rgb colour, uint8_t brightness) {
    r.red = colour.red;
    r.green = colour.green;
    r.blue = colour.blue;
    r.brightness = brightness;
}

Rgb FixedColour(const LightingSettings& s) { return Rgb{s.red, s.green, s.blue}; }

// Lays a single lit cell at the start of the wave when the effect begins.
void PrepareWave(HeadsetGlowState& glow, int mode) {
    // While the same mode keeps running this returns at once, so the glows and frame count carry
    // across calls.
    if (glow.waveMode == mode) return;
    glow.waveMode = mode;
    glow.wave.fill(0);
    glow.wave[0] = 1;
    glow.glow.fill(0);
    glow.frames = 0;
}

// Rotates only the first `cells` entries, which must not exceed the wave's 23. With 8 cells and
// [1,0,...,0], forwards gives [0,1,0,...] and backwards gives [0,...,0,1].
void RotateWave(HeadsetGlowState& glow, std::size_t cells, bool forwards) {
    auto first = glow.wave.begin();
    auto last = glow.wave.begin() + static_cast<std::ptrdiff_t>(cells);
    if (forwards) {
        std::rotate(first, last - 1, last);
    } else {
        std::rotate(first, first + 1, last);
    }
}

}  // namespace

// With colourful set, every light gets a wheel colour 16 steps past its neighbour at full level.
// Otherwise all lights share the fixed colour, and each light's brightness follows kCurve96 at 10
// entries per light while the phase moves 3 entries per call. Example: with phase 0 after the
// step, light 2 reads entry 20, scaled by level / 256.
void RenderHeadsetFlow(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation) {
    const bool forwards = settings.direction != 0;
    const uint8_t level = LevelBrightness(settings.brightness);
    if (settings.colourful != 0) {
        animation.phase = StepPhase(forwards, static_cast<int>(kWheelSteps), animation.phase, 1);
        const int start = (animation.phase + 1) % static_cast<int>(kWheelSteps);
        for (std::size_t j = 0; j < lights.size(); ++j) {
            Paint(lights[j], WheelColour(start + kFlowColourSpacing * static_cast<int>(j)), level);
        }
        return;
    }
    animation.phase = StepPhase(forwards, static_cast<int>(kCurve96.size()), animation.phase, kFlowCurveStep);
    for (std::size_t j = 0; j < lights.size(); ++j) {
        const std::size_t index = (animation.phase + kFlowCurveSpacing * j) % kCurve96.size();
        Paint(lights[j], FixedColour(settings), static_cast<uint8_t>(level * kCurve96[index] / 256));
    }
}

// Only the first min(lights, glow size) lights animate, and any beyond are painted dark. Every
// second call flares the lights under lit wave cells and rotates the 23 cells; every call decays
// each glow with StepKeyGlow and scales the brightness by it.
void RenderHeadsetWave(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation,
                       HeadsetGlowState& glow) {
    constexpr int kMode = 6;
    PrepareWave(glow, kMode);
    const bool forwards = settings.direction != 0;
    animation.phase = StepPhase(forwards, static_cast<int>(kWheelSteps), animation.phase, 1);
    const std::size_t n = std::min(lights.size(), glow.glow.size());
    // frames restarts at 0 in PrepareWave, so the first flare comes on the second call of a mode.
    if (++glow.frames % 2 == 0) {
        for (std::size_t j = 0; j < n; ++j)
            if (glow.wave[j] != 0) glow.glow[j] = kFullGlow;
        RotateWave(glow, kHeadsetWaveCells, forwards);
    }
    const uint8_t level = LevelBrightness(settings.brightness);
    for (std::size_t j = 0; j < n; ++j) {
        glow.glow[j] = StepKeyGlow(glow.glow[j], kMode);
        const Rgb colour = settings.colourful != 0
                               ? WheelColour(animation.phase + kGlowColourSpacing * static_cast<int>(j))
                               : FixedColour(settings);
        Paint(lights[j], colour, static_cast<uint8_t>(level * glow.glow[j] / 256));
    }
    for (std::size_t j = n; j < lights.size(); ++j) Paint(lights[j], Rgb{}, 0);
}

// Every light is cleared first. Each of the seven pairs then uses its lead light's glow, flares it
// on even frames when its wave cell is set, and paints both members alike. The wave turns against
// the direction flag over 8 cells, and only cells 0 to 6 are read, so cell 7 never lights a pair.
void RenderHeadsetPairs(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation,
                        HeadsetGlowState& glow) {
    constexpr int kMode = 7;
    PrepareWave(glow, kMode);
    const bool forwards = settings.direction != 0;
    animation.phase = StepPhase(forwards, static_cast<int>(kWheelSteps), animation.phase, 1);
    const int count = static_cast<int>(std::min(lights.size(), glow.glow.size()));
    // Lights of no pair stay dark.
    for (LightRecord& r : lights) Paint(r, Rgb{}, 0);
    const bool flare = ++glow.frames % 2 == 0;
    const uint8_t level = LevelBrightness(settings.brightness);
    for (std::size_t k = 0; k < kHeadsetLightPairs.size(); ++k) {
        // Both members of a pair share one glow: that of its first member.
        const int lead = kHeadsetLightPairs[k][0];
        // A pair whose lead lies beyond the lights is skipped whole; with 5 lights, for example,
        // pair (5, 10) stays dark.
        if (lead >= count) continue;
        uint8_t& g = glow.glow[static_cast<std::size_t>(lead)];
        if (flare && glow.wave[k] != 0) g = kFullGlow;
        g = StepKeyGlow(g, kMode);
        const Rgb colour = settings.colourful != 0
                               ? WheelColour(animation.phase + kGlowColourSpacing * static_cast<int>(k))
                               : FixedColour(settings);
        const auto brightness = static_cast<uint8_t>(level * g / 256);
        for (int member : kHeadsetLightPairs[k]) {
            if (member < count) Paint(lights[static_cast<std::size_t>(member)], colour, brightness);
        }
    }
    // The rotation comes after painting, so a flare uses the cells as they stood at the start of
    // this call.
    if (flare) RotateWave(glow, kHeadsetPairWaveCells, !forwards);
}

}  // namespace pinecrest::devices
