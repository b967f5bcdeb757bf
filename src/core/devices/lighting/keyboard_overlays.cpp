/*
 * Holds the per-light overlay data (overrides, press times, masks) plus counters that let
 * RunKeyboardOverlays skip empty passes, and draws the passes in a fixed order. Order matters:
 * masking comes after the marker, so a masked marked key stays dark, and the cap comes last, so it
 * bounds every pass.
 */
#include "core/devices/lighting/keyboard_overlays.h"

#include <algorithm>

#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

namespace {

bool InRange(int position) { return position >= 0 && position < kMaxLights; }

void Paint(LightRecord& light, Rgb colour, uint8_t brightness) {
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    light.brightness = brightness;
}

}  // namespace

void KeyboardOverlayState::SetOverride(int position, Rgb colour) {
    if (!InRange(position)) return;
    const auto i = static_cast<std::size_t>(position);
    // Only a newly set light bumps the count, so setting the same key twice leaves it at 1. The
    // count must track hasOverride because the pass is skipped at 0.
    if (!hasOverride[i]) ++overrideCount;
    hasOverride[i] = 1;
    overrideColour[i] = colour;
}

void KeyboardOverlayState::ClearOverride(int position) {
    if (!InRange(position)) return;
    const auto i = static_cast<std::size_t>(position);
    if (hasOverride[i]) --overrideCount;
    hasOverride[i] = 0;
}

void KeyboardOverlayState::ClearOverrides() {
    hasOverride.fill(0);
    overrideCount = 0;
}

void KeyboardOverlayState::SetMasked(int position, bool on) {
    if (!InRange(position)) return;
    const auto i = static_cast<std::size_t>(position);
    // The count changes only on a real transition, so masking a key twice counts it once.
    if (masked[i] != on) maskCount += on ? 1 : -1;
    masked[i] = on ? 1 : 0;
}

void KeyboardOverlayState::NotePress(int position, TimePoint now) {
    if (!highlightEnabled || !InRange(position)) return;
    const auto i = static_cast<std::size_t>(position);
    pressedAt[i] = now;
    pressSeen[i] = 1;
    // highlightsEndAt only grows: presses at t and t+100 ms keep highlights running until t+500
    // ms.
    highlightsEndAt = std::max(highlightsEndAt, now + kPressHighlightTime);
}

void KeyboardOverlayState::ClearPresses() {
    pressSeen.fill(0);
    // Resetting to the epoch makes the pass's time check fail at once.
    highlightsEndAt = {};
}

void RunKeyboardOverlays(const KeyboardOverlayState& overlay, const LightingSettings& settings,
                         std::span<LightRecord> lights, std::chrono::steady_clock::time_point now) {
    const std::size_t count = std::min<std::size_t>(lights.size(), kMaxLights);
    const uint8_t level = LevelBrightness(settings.brightness);

    if (overlay.overrideCount > 0) {
        for (std::size_t i = 0; i < count; ++i)
            if (overlay.hasOverride[i]) Paint(lights[i], overlay.overrideColour[i], level);
    }

    if (overlay.highlightEnabled && now < overlay.highlightsEndAt) {
        const auto span = kPressHighlightTime.count();
        for (std::size_t i = 0; i < count; ++i) {
            if (!overlay.pressSeen[i]) continue;
            const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(now - overlay.pressedAt[i]).count();
            // A negative age, from a press stamped later than `now`, is skipped.
            if (age < 0 || age >= span) continue;
            // Example: age 100 ms of 400 gives 255 - 63 = 192; at level 200 that is 200*192/256 =
            // 150. The highlight paints only if it is at least the effect's brightness.
            const auto intensity = static_cast<int>(255 - 255 * age / span);
            const auto brightness = static_cast<uint8_t>(level * intensity / 256);
            if (brightness >= lights[i].brightness) Paint(lights[i], overlay.highlightColour, brightness);
        }
    }

    if (overlay.markedPosition >= 0 && static_cast<std::size_t>(overlay.markedPosition) < count) {
        // The phase counts from the clock's epoch, not from when the key was marked. 1,100 ms
        // gives 4 halves (on); 1,300 ms gives 5 (off, black at brightness 0).
        const auto halves = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) /
                            kMarkerHalfPeriod;
        const bool on = halves % 2 == 0;
        Paint(lights[static_cast<std::size_t>(overlay.markedPosition)], on ? Rgb{255, 255, 255} : Rgb{},
              on ? level : 0);
    }

    if (overlay.maskCount > 0) {
        for (std::size_t i = 0; i < count; ++i)
            if (overlay.masked[i]) Paint(lights[i], Rgb{}, 0);
    }

    if (overlay.brightnessCap < 255) {
        for (std::size_t i = 0; i < count; ++i)
            lights[i].brightness = std::min(lights[i].brightness, overlay.brightnessCap);
    }
}

}  // namespace pinecrest::devices
