#pragma once
// The lighting renderers every device family shares. Each call draws one frame
// into the light records (colour, then brightness) and advances the animation
// state; none of them allocates.
#include <chrono>
#include <cstdint>
#include <span>

#include "core/devices/lighting/light_record.h"

namespace pinecrest::devices {

// Moves `phase` by `step` within [0, limit): forwards it wraps to 0 on
// reaching the limit, backwards it wraps to limit - step on leaving the range.
uint8_t StepPhase(bool forwards, int limit, int phase, int step);

void RenderBreathing(std::span<LightRecord> lights, const LightingSettings& settings,
                     AnimationState& animation);
void RenderBreathingCycle(std::span<LightRecord> lights, const LightingSettings& settings,
                          AnimationState& animation);
void RenderStatic(std::span<LightRecord> lights, const LightingSettings& settings,
                  AnimationState& animation);
void RenderSpectrum(std::span<LightRecord> lights, const LightingSettings& settings,
                    AnimationState& animation);
void RenderBlink(std::span<LightRecord> lights, const LightingSettings& settings,
                 AnimationState& animation, std::chrono::steady_clock::time_point now);
void RenderBlinkCycle(std::span<LightRecord> lights, const LightingSettings& settings,
                      AnimationState& animation, std::chrono::steady_clock::time_point now);
void RenderOff(std::span<LightRecord> lights);

// Brightness byte of `intensity` (0-255) at the settings' brightness level.
uint8_t ScaledBrightness(const LightingSettings& settings, int intensity);

}  // namespace pinecrest::devices
