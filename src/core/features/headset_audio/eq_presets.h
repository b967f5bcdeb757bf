#pragma once
// The page's view of the equaliser presets: the twelve built-in ones (their
// gains are kept with the profile records) and the user's own.
#include <array>
#include <cstdint>
#include <optional>

#include "core/profiles/headset_eq_presets.h"

namespace pinecrest::features::headset_audio {

inline constexpr std::size_t kBandCount = profiles::kEqBandCount;
using Bands = profiles::EqBands;

inline constexpr int32_t kFirstBuiltInPreset = 1;
inline constexpr int32_t kLastBuiltInPreset = 12;
// The option that stands for the user's own presets.
inline constexpr int32_t kUserPresetType = 13;
inline constexpr std::size_t kMaxUserPresets = 20;

// Gains of built-in preset `eqType` (1-12); nothing for any other number.
std::optional<Bands> BuiltInPresetBands(int32_t eqType);

}  // namespace pinecrest::features::headset_audio
