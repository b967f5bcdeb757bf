/*
 * Maps a page mode to a pad effect and its render threshold, and draws one frame of the pad's
 * lights per call. PadLightingEngine::RenderFrame picks the renderer by mode: the base renderers
 * draw the modes shared with the mouse, and ripple and mirror wave are drawn here. Ripple and
 * mirror wave keep their progress in the AnimationState passed in, so successive frames on one
 * engine continue the animation.
 */
#include "core/devices/mouse_pad/mouse_pad_effects.h"

#include <algorithm>
#include <cstdlib>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/lighting_tables.h"
#include "core/devices/mouse/mouse_effects.h"

namespace pinecrest::devices {

namespace {

// Indexed by the speed level clamped to 0..4, so level 0 gives 8 and level 4 gives 0.
constexpr std::array<uint8_t, 5> kStandardThresholds{8, 5, 3, 1, 0};
constexpr int kRippleColourStep = 32;
// With a wake of 3 this is 85, so the lights behind the ring get 255, 170 and 85.
constexpr int kRippleWakeFade = 256 / kRippleWake;
constexpr int kMirrorStep = 2;

void Paint(LightRecord& light, Rgb colour, uint8_t brightness) {
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    light.brightness = brightness;
}

// Distance of light i from the middle of the strip.
int DistanceFromCentre(int i, int n) { return std::abs(2 * i - (n - 1)) / 2; }

}  // namespace

// A negative or too-large mode gives Off instead of reading past the table.
PadEffect PadEffectOfMode(int mode) {
    if (mode < 0 || mode >= static_cast<int>(kPadModeEffects.size())) return PadEffect::Off;
    return kPadModeEffects[static_cast<size_t>(mode)];
}

// Blink, the user effect and off return 0 whatever the speed.
int PadRenderThreshold(PadEffect effect, int speed) {
    switch (effect) {
        case PadEffect::Blink:
        case PadEffect::UserEffect:
        case PadEffect::Off:
            return 0;
        default:
            return kStandardThresholds[static_cast<size_t>(std::clamp(speed, 0, 4))];
    }
}

void RenderRipple(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation) {
    const int n = static_cast<int>(lights.size());
    // With 15 lights the end lights are 7 from the centre, so a ring's cycle is 7 + 1 + 3 = 11
    // steps.
    const int reach = DistanceFromCentre(0, n);
    // The ring travels until its wake has passed the last light.
    animation.phase = StepPhase(true, reach + 1 + kRippleWake, animation.phase, 1);
    // Phase 0 starts a new ring, which moves on 32 places round the wheel.
    if (animation.phase == 0)
        animation.colourIndex = static_cast<uint8_t>((animation.colourIndex + kRippleColourStep) % kWheelSteps);
    const Rgb colour =
        settings.colourful ? WheelColour(animation.colourIndex) : Rgb{settings.red, settings.green, settings.blue};
    // With direction set, the ring's distance equals the phase and grows outwards. With direction
    // clear, it starts at the ends and shrinks.
    const int ring = settings.direction ? animation.phase : reach - animation.phase;
    for (int i = 0; i < n; ++i) {
        const int d = DistanceFromCentre(i, n);
        // The wake trails behind the ring in its direction of travel.
        const int behind = settings.direction ? ring - d : d - ring;
        // With direction set and phase 4: d 4 gives 255, d 3 gives 170, d 1 is 3 behind and stays
        // dark.
        const int intensity = behind >= 0 && behind < kRippleWake ? 255 - behind * kRippleWakeFade : 0;
        // Unlit lights also get black as their colour, not just zero brightness.
        Paint(lights[static_cast<size_t>(i)], intensity ? colour : Rgb{}, ScaledBrightness(settings, intensity));
    }
}

void RenderMirrorWave(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation) {
    const int n = static_cast<int>(lights.size());
    // With 15 lights this is 8, so the end lights (d 7) sit seven eighths of the wheel from the
    // centre.
    const int reach = std::max(1, DistanceFromCentre(0, n) + 1);
    // Forwards the phase falls, so the colours move away from the centre.
    animation.phase = StepPhase(settings.direction == 0, static_cast<int>(kWheelSteps), animation.phase, kMirrorStep);
    const uint8_t brightness = LevelBrightness(settings.brightness);
    for (int i = 0; i < n; ++i) {
        const int d = DistanceFromCentre(i, n);
        Paint(lights[static_cast<size_t>(i)], WheelColour(animation.phase + d * static_cast<int>(kWheelSteps) / reach),
              brightness);
    }
}

void PadLightingEngine::RenderFrame(const LightingSettings& s, std::span<LightRecord> lights,
                                    std::chrono::steady_clock::time_point now) {
    // An unknown mode falls to Off here too, and the user effect leaves the strip dark.
    switch (PadEffectOfMode(s.mode)) {
        case PadEffect::Flow: RenderFlow(lights, s, animation_); break;
        case PadEffect::Spectrum: RenderSpectrum(lights, s, animation_); break;
        case PadEffect::Breathing: RenderBreathing(lights, s, animation_); break;
        case PadEffect::Static: RenderStatic(lights, s, animation_); break;
        case PadEffect::Blink: RenderBlink(lights, s, animation_, now); break;
        case PadEffect::Ripple: RenderRipple(lights, s, animation_); break;
        case PadEffect::MirrorWave: RenderMirrorWave(lights, s, animation_); break;
        case PadEffect::UserEffect:
        case PadEffect::Off: RenderOff(lights); break;
    }
}

}  // namespace pinecrest::devices
