#pragma once
// The headset's own lighting effects (modes 0, 6 and 7); the other modes use
// the base renderers. Each call draws one frame into the light records and
// advances the animation state; none of them allocates.
//
// Mode 0 runs a colour or a brightness wave along the lights. Modes 6 and 7
// send a glow along a wave buffer: every second frame the lights under set
// cells flare to full glow and the buffer rotates one cell, and every frame
// each glow decays one step. Mode 6 walks one cell per light over 23 cells
// (13 lit, 10 dark), in the direction flag's direction; mode 7 walks the
// other way over 8 cells, one per pair of lights (1, 14), (2, 13) ... (7, 8)
// drawn alike, the eighth cell a dark pause. Lights of no pair stay dark.
#include <array>
#include <cstdint>
#include <span>

#include "core/devices/headset/headset_light_report.h"
#include "core/devices/lighting/light_record.h"

namespace pinecrest::devices {

inline constexpr std::size_t kHeadsetWaveCells = 23;
inline constexpr std::size_t kHeadsetPairWaveCells = 8;

// Light pairs of mode 7; a member beyond the device's lights is skipped.
inline constexpr std::array<std::array<int, 2>, 7> kHeadsetLightPairs{
    {{1, 14}, {2, 13}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}}};

struct HeadsetGlowState {
    std::array<uint8_t, kHeadsetLights> glow{};
    std::array<uint8_t, kHeadsetWaveCells> wave{};
    uint32_t frames = 0;
    int waveMode = -1;  // the mode the wave was laid out for
};

void RenderHeadsetFlow(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation);
void RenderHeadsetWave(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation,
                       HeadsetGlowState& glow);
void RenderHeadsetPairs(std::span<LightRecord> lights, const LightingSettings& settings, AnimationState& animation,
                        HeadsetGlowState& glow);

}  // namespace pinecrest::devices
