#pragma once
// The overlay passes drawn over every keyboard frame, after the effect. Each
// pass is skipped outright while it has nothing to draw, and each one writes
// the same result when it runs twice over the same frame (the lighting thread
// runs the overlays on every pass, also between effect frames).
//
//  1. Key colour overrides: a light given a fixed colour (for instance the
//     keys a game or the lighting page picks out) shows it at the full level.
//  2. Press highlights: a pressed key shows the highlight colour, fading out
//     over kPressHighlightTime; the brighter of effect and highlight wins.
//  3. Marked key: one light (the key selected on a page) flashes white,
//     kMarkerHalfPeriod on, kMarkerHalfPeriod off.
//  4. Masked lights: lights switched off whatever the effect draws.
//  5. Brightness cap: no light is brighter than the cap (255 = no cap).
#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "core/devices/lighting/light_record.h"
#include "core/devices/lighting/rgb.h"

namespace pinecrest::devices {

inline constexpr std::chrono::milliseconds kPressHighlightTime{400};
inline constexpr std::chrono::milliseconds kMarkerHalfPeriod{250};

struct KeyboardOverlayState {
    using TimePoint = std::chrono::steady_clock::time_point;

    std::array<Rgb, kMaxLights> overrideColour{};
    std::array<uint8_t, kMaxLights> hasOverride{};
    int overrideCount = 0;

    bool highlightEnabled = false;
    Rgb highlightColour{255, 255, 255};
    std::array<TimePoint, kMaxLights> pressedAt{};
    std::array<uint8_t, kMaxLights> pressSeen{};
    TimePoint highlightsEndAt{};

    int markedPosition = -1;

    std::array<uint8_t, kMaxLights> masked{};
    int maskCount = 0;

    uint8_t brightnessCap = 255;

    void SetOverride(int position, Rgb colour);
    void ClearOverride(int position);
    void ClearOverrides();
    void SetMasked(int position, bool on);
    void NotePress(int position, TimePoint now);
    void ClearPresses();
};

void RunKeyboardOverlays(const KeyboardOverlayState& overlay, const LightingSettings& settings,
                         std::span<LightRecord> lights, std::chrono::steady_clock::time_point now);

}  // namespace pinecrest::devices
