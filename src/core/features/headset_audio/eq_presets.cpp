/*
 * Maps a built-in preset number to its row in the profile's preset table, so preset 1 reads row 0
 * and preset 12 reads row 11.
 */
#include "core/features/headset_audio/eq_presets.h"

#include "core/profiles/headset_eq_presets.h"

namespace pinecrest::features::headset_audio {

std::optional<Bands> BuiltInPresetBands(int32_t eqType) {
    if (eqType < kFirstBuiltInPreset || eqType > kLastBuiltInPreset) return std::nullopt;
    return profiles::kBuiltInEqPresets[static_cast<std::size_t>(eqType - kFirstBuiltInPreset)];
}

}  // namespace pinecrest::features::headset_audio
