/*
 * Computes one frame of the synchronised effect from the shared parameters and a caller-owned
 * SyncRenderState, which RenderSyncStep reads and advances on every call. Breathing and colour
 * cycling move one phase step per call, so their speed comes from how often the caller steps
 * (SyncStepMs). Blinking instead measures elapsed time against `now`.
 */
#include "core/features/lighting/sync_render.h"

#include <algorithm>
#include <array>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::features::lighting {
namespace {

namespace dv = devices;

constexpr std::array<int, 5> kStepMs{8, 6, 4, 2, 1};
constexpr int kBlinkColourStep = 14;
constexpr int kBlinkUnitMs = 200;

// Levels past the end of the table read as its last entry, so a level of 9 shows the same as the
// highest level.
uint8_t LevelValue(uint8_t level) {
    return dv::kBrightnessLevels[std::min<std::size_t>(level, dv::kBrightnessLevels.size() - 1)];
}

SyncColour Wheel(uint8_t index, uint8_t brightness) {
    const dv::Rgb c = dv::kColourWheel[index % dv::kWheelSteps];
    return {c.red, c.green, c.blue, brightness};
}

SyncColour Fixed(const SyncParameters& p, uint8_t brightness) { return {p.red, p.green, p.blue, brightness}; }

}  // namespace

int SyncStepMs(int speedLevel) { return kStepMs[static_cast<std::size_t>(std::clamp(speedLevel, 0, 4))]; }

SyncColour RenderSyncStep(const SyncParameters& p, SyncRenderState& s, std::chrono::steady_clock::time_point now) {
    const uint8_t level = LevelValue(p.brightness);
    switch (p.effect) {
        case SyncEffect::Breathing: {
            s.breathingPhase = dv::StepPhase(p.direction != 0, 128, s.breathingPhase, 1);
            // A new colour once per breath, while the light is at its
            // darkest. (Counting both dark steps would skip every other
            // colour of the wheel.)
            if (p.colourful && s.breathingPhase == 0)
                s.breathingColour = dv::StepPhase(true, 192, s.breathingColour, 16);
            // The product is taken in int before the division, so it cannot wrap in uint8_t; a
            // level value of 200 at a curve entry of 128 gives 200 * 128 / 256 = 100.
            const auto brightness = static_cast<uint8_t>(level * dv::kBreathingCurve[s.breathingPhase] / 256);
            return p.colourful ? Wheel(s.breathingColour, brightness) : Fixed(p, brightness);
        }
        case SyncEffect::Static:
            return Fixed(p, level);
        case SyncEffect::Blink: {
            // Speed level 2 gives 4 ms steps, so the light toggles every 4 * 200 = 800 ms.
            const auto period = std::chrono::milliseconds(SyncStepMs(p.speed) * kBlinkUnitMs);
            if (now - s.lastBlinkToggle >= period) {
                s.blinkOn = s.blinkOn ? 0 : 1;
                s.lastBlinkToggle = now;
                const int next = s.blinkColour + kBlinkColourStep;
                // The colour wraps to 0 instead of to the remainder, so every round restarts at
                // the first wheel entry.
                s.blinkColour = static_cast<uint8_t>(next >= static_cast<int>(dv::kWheelSteps) ? 0 : next);
            }
            // The dark half of a blink, like Off, is all zeros, brightness included.
            if (!s.blinkOn) return {};
            return p.colourful ? Wheel(s.blinkColour, level) : Fixed(p, level);
        }
        case SyncEffect::ColourCycle:
            s.spectrumPhase = dv::StepPhase(true, 192, s.spectrumPhase, 1);
            return Wheel(s.spectrumPhase, level);
        case SyncEffect::Off:
            break;
    }
    return {};
}

}  // namespace pinecrest::features::lighting
