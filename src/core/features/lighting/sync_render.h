#pragma once
// The five shared effects of synchronised lighting, rendered as one colour
// and brightness per step: every light of every synchronised device shows the
// same thing, so one value per frame is all there is to compute.
#include <chrono>
#include <cstdint>

#include "core/features/lighting/sync_modes.h"

namespace pinecrest::features::lighting {

// The effect every synchronised device shows; taken from the device the user
// started synchronisation on.
struct SyncParameters {
    SyncEffect effect = SyncEffect::Static;
    uint8_t brightness = 4;  // level 0-4
    uint8_t speed = 2;       // level 0-4
    uint8_t direction = 0;
    uint8_t colourful = 0;
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    friend bool operator==(const SyncParameters&, const SyncParameters&) = default;
};

// The renderers' animation state between steps.
struct SyncRenderState {
    uint8_t breathingPhase = 0;
    uint8_t breathingColour = 0;
    uint8_t blinkOn = 0;
    uint8_t blinkColour = 0;
    std::chrono::steady_clock::time_point lastBlinkToggle{};
    uint8_t spectrumPhase = 0;
};

// One frame: the colour and brightness byte of every light.
struct SyncColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t brightness = 0;
    friend bool operator==(const SyncColour&, const SyncColour&) = default;
};

// Milliseconds between two effect steps at speed level 0-4 (8, 6, 4, 2, 1);
// levels out of range count as the nearest one.
int SyncStepMs(int speedLevel);

// Renders the next step of `p.effect` and advances `state`.
SyncColour RenderSyncStep(const SyncParameters& p, SyncRenderState& state, std::chrono::steady_clock::time_point now);

}  // namespace pinecrest::features::lighting
