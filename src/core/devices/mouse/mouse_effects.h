#pragma once
// The mouse's lighting modes on screen: which effect each page mode runs, how
// many clock steps pass between its frames, and the effects of its own beside
// the shared base renderers. None of them allocates.
//
// Page modes (the mouse's preset numbering):
//   0 flow        the colour wheel spread once along the lights, turning
//   1 spectrum    every light the same wheel colour, turning (base renderer)
//   2 breathing   base renderer
//   3 static      base renderer
//   4 blink       base renderer
//   5 wave        a short bright band with a fading tail runs along the lights
//                 and leaves at the far end; wheel colours per pass when colourful
//   6 reactive    dark until the mouse reports a click (notification 0x403):
//                 then every light flares at its own wheel colour and fades
//   7 breathing cycle, 8 blink cycle: base renderers over the four colours
//   9 DPI colour  the colour of the active DPI stage, steady
//   10 off
//   11 audio      the mouse follows the sound itself; the page, which hears
//                 nothing, shows the chosen colour as a low steady glow
//   12 and up     the user's own effect: its frames in turn (the device plays them)
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <span>

#include "core/devices/lighting/light_record.h"
#include "core/devices/lighting/rgb.h"

namespace pinecrest::devices {

enum class MouseEffect : uint8_t {
    Flow,
    Spectrum,
    Breathing,
    Static,
    Blink,
    Wave,
    Reactive,
    BreathingCycle,
    BlinkCycle,
    DpiColour,
    Off,
    Audio,
    UserEffect,
};

inline constexpr std::array<MouseEffect, 12> kMouseModeEffects{
    MouseEffect::Flow,     MouseEffect::Spectrum,       MouseEffect::Breathing,  MouseEffect::Static,
    MouseEffect::Blink,    MouseEffect::Wave,           MouseEffect::Reactive,   MouseEffect::BreathingCycle,
    MouseEffect::BlinkCycle, MouseEffect::DpiColour,    MouseEffect::Off,        MouseEffect::Audio,
};

// Mode 6 reacts to clicks only.
inline constexpr int kMouseReactiveMode = 6;

MouseEffect MouseEffectOfMode(int mode);

// Clock steps between frames of `effect` at speed level `speed` (0-4).
int MouseRenderThreshold(MouseEffect effect, int speed);

// ---- Effect steps shared with the mouse pad ----------------------------------

// Light record bytes of the reacting lights.
namespace reactive_state {
inline constexpr std::size_t kTriggered = 0;
inline constexpr std::size_t kGlow = 1;
inline constexpr std::size_t kWheelPosition = 2;
}  // namespace reactive_state
inline constexpr uint8_t kReactiveGlowDecay = 8;
inline constexpr int kWaveTail = 4;
inline constexpr uint8_t kAudioIdleIntensity = 64;

void RenderFlow(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation);
void RenderWave(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation);
// One fading step of the lights a click lit.
void RenderReactive(std::span<LightRecord> lights, const LightingSettings& settings);
// A click: every light flares at a random position of the colour wheel.
void TriggerReactive(std::span<LightRecord> lights, std::minstd_rand& random);
void RenderSteadyColour(std::span<LightRecord> lights, const LightingSettings& settings, Rgb colour,
                        int intensity);

// ---- The mouse's engine ----------------------------------------------------------

class MouseLightingEngine {
public:
    // Starts every effect from its beginning (a new mode).
    void Restart(std::span<LightRecord> lights);
    // One frame of `settings.mode`. `dpiColour` is the active DPI stage's colour.
    // The user's own effects are not drawn here (the device plays their frames).
    void RenderFrame(const LightingSettings& settings, std::span<LightRecord> lights,
                     std::chrono::steady_clock::time_point now, Rgb dpiColour);
    AnimationState& Animation() { return animation_; }

private:
    AnimationState animation_{};
};

}  // namespace pinecrest::devices
