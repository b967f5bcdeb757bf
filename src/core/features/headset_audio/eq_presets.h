#pragma once
// The headset's twelve built-in equaliser presets: the gains of bands 0-9 that
// choosing a preset sends to the driver and stores in the profile.
#include <array>
#include <cstdint>
#include <optional>

namespace pinecrest::features::headset_audio {

inline constexpr std::size_t kBandCount = 10;
using Bands = std::array<int32_t, kBandCount>;

inline constexpr int32_t kFirstBuiltInPreset = 1;
inline constexpr int32_t kLastBuiltInPreset = 12;
// The option that stands for the user's own presets.
inline constexpr int32_t kUserPresetType = 13;
inline constexpr std::size_t kMaxUserPresets = 20;

// Gains of built-in preset `eqType` (1-12); nothing for any other number.
std::optional<Bands> BuiltInPresetBands(int32_t eqType);

}  // namespace pinecrest::features::headset_audio
