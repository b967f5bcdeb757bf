/*
 * Maps each page mode to an effect and a frame spacing, and draws the mouse's own effects into
 * light records. MouseLightingEngine::RenderFrame sends each frame either to these or to the
 * shared base renderers, and keeps the animation state between calls. Restart clears that state
 * and each light's state bytes, so a new mode begins at its first frame. Reactive lights keep
 * their state in the record bytes: TriggerReactive sets them on a click and each RenderReactive
 * frame fades them.
 */
#include "core/devices/mouse/mouse_effects.h"

#include <algorithm>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

namespace {

// Indexed by speed level: level 0 waits 8 clock steps between frames, level 4 waits none.
constexpr std::array<uint8_t, 5> kStandardThresholds{8, 5, 3, 1, 0};
// Each wave pass moves the wheel colour on by this much.
constexpr int kWaveColourStep = 32;
// With a 4-light tail, each place behind the head loses 64: intensities 255, 191, 127 and 63, then
// dark.
constexpr int kWaveTailFade = 256 / kWaveTail;
constexpr int kFlowStep = 2;

// Only colour and brightness are written and the state bytes are kept, so a reactive light's glow
// survives from frame to frame.
void Paint(LightRecord& light, Rgb colour, uint8_t brightness) {
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    light.brightness = brightness;
}

Rgb Fixed(const LightingSettings& s) { return {s.red, s.green, s.blue}; }

}  // namespace

// Negative modes are off, modes past the table (12 and up) are the user's own effect, and all
// others index kMouseModeEffects directly.
MouseEffect MouseEffectOfMode(int mode) {
    if (mode < 0) return MouseEffect::Off;
    if (mode >= static_cast<int>(kMouseModeEffects.size())) return MouseEffect::UserEffect;
    return kMouseModeEffects[static_cast<size_t>(mode)];
}

int MouseRenderThreshold(MouseEffect effect, int speed) {
    switch (effect) {
        // Timed by the clock itself (blinks, user frames) or one colour that
        // a prompt frame costs nothing to keep current.
        case MouseEffect::Blink:
        case MouseEffect::BlinkCycle:
        case MouseEffect::UserEffect:
        case MouseEffect::DpiColour:
        case MouseEffect::Off:
            return 0;
        default:
            // The speed is clamped first, so speed 7 acts as level 4 (threshold 0) and speed -1 as
            // level 0 (threshold 8).
            return kStandardThresholds[static_cast<size_t>(std::clamp(speed, 0, 4))];
    }
}

void RenderFlow(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation) {
    animation.phase = StepPhase(settings.direction != 0, static_cast<int>(kWheelSteps), animation.phase, kFlowStep);
    const uint8_t brightness = LevelBrightness(settings.brightness);
    const int n = static_cast<int>(lights.size());
    // Light i sits i*kWheelSteps/n further along the wheel, so 4 lights are offset by 0, a
    // quarter, a half and three quarters of it.
    for (int i = 0; i < n; ++i) {
        // One whole wheel spread over the lights.
        Paint(lights[static_cast<size_t>(i)], WheelColour(animation.phase + i * static_cast<int>(kWheelSteps) / n),
              brightness);
    }
}

void RenderWave(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation) {
    const int n = static_cast<int>(lights.size());
    const Rgb colour = settings.colourful ? WheelColour(animation.colourIndex) : Fixed(settings);
    const int head = animation.phase;
    for (int i = 0; i < n; ++i) {
        // Direction clear: the band starts at the last light.
        const int position = settings.direction ? i : n - 1 - i;
        // How many places the light trails the head: a negative value (not yet reached) or
        // kWaveTail and beyond stays dark.
        const int behind = head - position;
        const int intensity = behind >= 0 && behind < kWaveTail ? 255 - behind * kWaveTailFade : 0;
        Paint(lights[static_cast<size_t>(i)], intensity ? colour : Rgb{}, ScaledBrightness(settings, intensity));
    }
    // The head runs past the last light until its tail has left too; each
    // pass takes the next wheel colour.
    animation.phase = StepPhase(true, n + kWaveTail, animation.phase, 1);
    // A phase back at 0 ends a pass, and the colour index moves 32 wheel steps on, wrapping at
    // kWheelSteps.
    if (animation.phase == 0)
        animation.colourIndex = static_cast<uint8_t>((animation.colourIndex + kWaveColourStep) % kWheelSteps);
}

void RenderReactive(std::span<LightRecord> lights, const LightingSettings& settings) {
    using namespace reactive_state;
    for (LightRecord& light : lights) {
        if (!light.state[kTriggered]) {
            Paint(light, Rgb{}, 0);
            continue;
        }
        const uint8_t glow = light.state[kGlow];
        const Rgb colour = settings.colourful ? WheelColour(light.state[kWheelPosition]) : Fixed(settings);
        Paint(light, colour, ScaledBrightness(settings, glow));
        // Glow falls by 8 per frame and stops at 0 without wrapping: from 255 a light shows 32
        // frames (255 down to 7), and then its triggered byte is cleared.
        light.state[kGlow] = glow > kReactiveGlowDecay ? static_cast<uint8_t>(glow - kReactiveGlowDecay) : 0;
        if (light.state[kGlow] == 0) light.state[kTriggered] = 0;
    }
}

void TriggerReactive(std::span<LightRecord> lights, std::minstd_rand& random) {
    using namespace reactive_state;
    for (LightRecord& light : lights) {
        // Each light is set back to full glow, so a click during a fade starts the fade over.
        light.state[kTriggered] = 1;
        light.state[kGlow] = 255;
        light.state[kWheelPosition] = static_cast<uint8_t>(random() % kWheelSteps);
    }
}

void RenderSteadyColour(std::span<LightRecord> lights, const LightingSettings& settings, Rgb colour,
                        int intensity) {
    const uint8_t brightness = ScaledBrightness(settings, intensity);
    for (LightRecord& light : lights) Paint(light, colour, brightness);
}

void MouseLightingEngine::Restart(std::span<LightRecord> lights) {
    animation_ = AnimationState{};
    for (LightRecord& light : lights) light.state = {};
}

void MouseLightingEngine::RenderFrame(const LightingSettings& s, std::span<LightRecord> lights,
                                      std::chrono::steady_clock::time_point now, Rgb dpiColour) {
    switch (MouseEffectOfMode(s.mode)) {
        case MouseEffect::Flow: RenderFlow(lights, s, animation_); break;
        case MouseEffect::Spectrum: RenderSpectrum(lights, s, animation_); break;
        case MouseEffect::Breathing: RenderBreathing(lights, s, animation_); break;
        case MouseEffect::Static: RenderStatic(lights, s, animation_); break;
        case MouseEffect::Blink: RenderBlink(lights, s, animation_, now); break;
        case MouseEffect::Wave: RenderWave(lights, s, animation_); break;
        case MouseEffect::Reactive: RenderReactive(lights, s); break;
        case MouseEffect::BreathingCycle: RenderBreathingCycle(lights, s, animation_); break;
        case MouseEffect::BlinkCycle: RenderBlinkCycle(lights, s, animation_, now); break;
        case MouseEffect::DpiColour: RenderSteadyColour(lights, s, dpiColour, 256); break;
        case MouseEffect::Audio: RenderSteadyColour(lights, s, Fixed(s), kAudioIdleIntensity); break;
        case MouseEffect::Off:
        // User effects are blanked here because the device plays their frames.
        case MouseEffect::UserEffect: RenderOff(lights); break;
    }
}

}  // namespace pinecrest::devices
