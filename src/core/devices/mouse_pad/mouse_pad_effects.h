#pragma once
// The mouse pad's lighting modes on screen and its own effects. Its 15 lights
// run round the pad's edge as one strip; the centre of the strip is the middle
// of the far edge.
//
// Page modes (the pad's preset numbering):
//   0 flow, 1 spectrum, 2 breathing, 3 static, 4 blink: as the mouse's
//   5 user effect  the frames of the profile's own effect in turn; dark without any
//   6 ripple       a ring of light leaves the centre (direction clear: comes in
//                  from the ends) with a fading wake; each new ring takes the next
//                  wheel colour when colourful
//   7 mirror wave  the colour wheel laid out from the centre to both ends alike,
//                  turning outwards (or inwards)
//   8 off
#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "core/devices/lighting/light_record.h"

namespace pinecrest::devices {

enum class PadEffect : uint8_t { Flow, Spectrum, Breathing, Static, Blink, UserEffect, Ripple, MirrorWave, Off };

inline constexpr std::array<PadEffect, 9> kPadModeEffects{
    PadEffect::Flow,       PadEffect::Spectrum, PadEffect::Breathing,  PadEffect::Static, PadEffect::Blink,
    PadEffect::UserEffect, PadEffect::Ripple,   PadEffect::MirrorWave, PadEffect::Off,
};

inline constexpr int kRippleWake = 3;

PadEffect PadEffectOfMode(int mode);
int PadRenderThreshold(PadEffect effect, int speed);

void RenderRipple(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation);
void RenderMirrorWave(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation);

class PadLightingEngine {
public:
    void Restart() { animation_ = AnimationState{}; }
    // One frame of `settings.mode`; the user effect is drawn by the device.
    void RenderFrame(const LightingSettings& settings, std::span<LightRecord> lights,
                     std::chrono::steady_clock::time_point now);
    AnimationState& Animation() { return animation_; }

private:
    AnimationState animation_{};
};

}  // namespace pinecrest::devices
