/*
 * Shared frame renderers that give every light record in the span one colour and brightness per
 * call, keeping their progress in the caller's AnimationState between frames. The breathing
 * renderers step a phase in [0, 128) through kBreathingCurve and change colour on the frame the
 * phase lands on 0. The spectrum renderer walks the colour wheel. The blink renderers toggle
 * blinkOn on a wall-clock period from BlinkDue and move their colour only on a toggle.
 * RenderStatic and RenderOff keep no state.
 */
#include "core/devices/lighting/base_renderers.h"

#include <algorithm>

#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

namespace {

// Writes the same colour and brightness into every record; an empty span is left as it is.
void Fill(std::span<LightRecord> lights, Rgb colour, uint8_t brightness) {
    for (LightRecord& light : lights) {
        light.red = colour.red;
        light.green = colour.green;
        light.blue = colour.blue;
        light.brightness = brightness;
    }
}

Rgb FixedColour(const LightingSettings& settings) {
    return {settings.red, settings.green, settings.blue};
}

// Speeds above 4 share entry 4 of kBlinkPeriods; the period is that entry times kBlinkUnitMs.
std::chrono::milliseconds BlinkPeriod(const LightingSettings& settings) {
    const int speed = std::min<int>(settings.speed, 4);
    return std::chrono::milliseconds(kBlinkPeriods[static_cast<std::size_t>(speed)] * kBlinkUnitMs);
}

// Toggles the blink state when its period has passed; returns true when it did.
bool BlinkDue(const LightingSettings& settings, AnimationState& animation,
              std::chrono::steady_clock::time_point now) {
    // At most one toggle happens per call, and the next period counts from this frame rather than
    // from the missed deadline, so slow frames stretch the blink.
    if (now - animation.lastBlinkToggle < BlinkPeriod(settings)) return false;
    animation.blinkOn = animation.blinkOn ? 0 : 1;
    animation.lastBlinkToggle = now;
    return true;
}

}  // namespace

// Example with limit 128 and step 1: forwards, 127 becomes 0; backwards, 0 goes to -1 and becomes
// 127, and a phase already at or above the limit also becomes 127.
uint8_t StepPhase(bool forwards, int limit, int phase, int step) {
    if (forwards) {
        const int next = phase + step;
        return static_cast<uint8_t>(next >= limit ? 0 : next);
    }
    const int next = phase - step;
    return static_cast<uint8_t>(next < 0 || next >= limit ? limit - step : next);
}

// Dividing by 256 means intensity 255 lands just under the level's brightness and 0 gives 0; for
// example, a level of 200 at intensity 128 gives 100.
uint8_t ScaledBrightness(const LightingSettings& settings, int intensity) {
    return static_cast<uint8_t>(LevelBrightness(settings.brightness) * intensity / 256);
}

void RenderBreathing(std::span<LightRecord> lights, const LightingSettings& settings,
                     AnimationState& animation) {
    animation.phase = StepPhase(settings.direction != 0, 128, animation.phase, 1);
    if (animation.phase == 0) {
        // The colour index moves 16 wheel steps per breath and restarts at 0 once it passes
        // kWheelSteps; the lookup below clamps it to kWheelSteps.
        const int next = animation.colourIndex + 16;
        animation.colourIndex = static_cast<uint8_t>(next > static_cast<int>(kWheelSteps) ? 0 : next);
    }
    const Rgb colour = settings.colourful ? kColourWheel[std::min<std::size_t>(animation.colourIndex, kWheelSteps)]
                                          : FixedColour(settings);
    Fill(lights, colour, ScaledBrightness(settings, kBreathingCurve[animation.phase % 128]));
}

void RenderBreathingCycle(std::span<LightRecord> lights, const LightingSettings& settings,
                          AnimationState& animation) {
    animation.phase = StepPhase(settings.direction != 0, 128, animation.phase, 1);
    if (animation.phase == 0) {
        // Cycles the index through 0, 1, 2, 3 of kFourColours, one colour per breath.
        const int next = animation.colourIndex + 1;
        animation.colourIndex = static_cast<uint8_t>(next > 3 ? 0 : next);
    }
    Fill(lights, kFourColours[animation.colourIndex % 4],
         ScaledBrightness(settings, kBreathingCurve[animation.phase % 128]));
}

void RenderStatic(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState&) {
    Fill(lights, FixedColour(settings), LevelBrightness(settings.brightness));
}

void RenderSpectrum(std::span<LightRecord> lights, const LightingSettings& settings,
                    AnimationState& animation) {
    animation.phase = StepPhase(settings.direction != 0, kWheelSteps, animation.phase, 1);
    Fill(lights, WheelColour(animation.phase), LevelBrightness(settings.brightness));
}

void RenderBlink(std::span<LightRecord> lights, const LightingSettings& settings,
                 AnimationState& animation, std::chrono::steady_clock::time_point now) {
    // The wheel position moves 16 on every toggle, including the one that turns the lights off, so
    // each lit stretch is 32 steps on from the one before it.
    if (BlinkDue(settings, animation, now)) {
        const int next = animation.phase + 16;
        animation.phase = static_cast<uint8_t>(next >= static_cast<int>(kWheelSteps) ? 0 : next);
    }
    // In the off half of the blink every record is black at brightness 0.
    if (!animation.blinkOn) {
        Fill(lights, Rgb{}, 0);
        return;
    }
    const Rgb colour = settings.colourful ? WheelColour(animation.phase) : FixedColour(settings);
    Fill(lights, colour, LevelBrightness(settings.brightness));
}

void RenderBlinkCycle(std::span<LightRecord> lights, const LightingSettings& settings,
                      AnimationState& animation, std::chrono::steady_clock::time_point now) {
    // The colour index moves on every toggle, whether the lights go on or off, and wraps after 3.
    if (BlinkDue(settings, animation, now)) {
        const int next = animation.phase + 1;
        animation.phase = static_cast<uint8_t>(next > 3 ? 0 : next);
    }
    if (!animation.blinkOn) {
        Fill(lights, Rgb{}, 0);
        return;
    }
    Fill(lights, kFourColours[animation.phase % 4], LevelBrightness(settings.brightness));
}

// Clears every record to a value-initialised LightRecord and leaves the animation state alone.
void RenderOff(std::span<LightRecord> lights) {
    std::fill(lights.begin(), lights.end(), LightRecord{});
}

}  // namespace pinecrest::devices
