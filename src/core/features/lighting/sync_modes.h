#pragma once
// Synchronised lighting runs one of five shared effects on every device. Each
// family numbers its own lighting modes differently, so a device's mode is
// translated to the shared effect and back into every other family's mode.
#include <cstdint>
#include <optional>

#include "core/detection/family.h"

namespace pinecrest::features::lighting {

using detection::Family;

enum class SyncEffect : uint8_t { Breathing, Static, Blink, ColourCycle, Off };

inline constexpr SyncEffect kAllSyncEffects[] = {SyncEffect::Breathing, SyncEffect::Static, SyncEffect::Blink,
                                                 SyncEffect::ColourCycle, SyncEffect::Off};

// The shared effect `mode` of `family` stands for; none when the mode has no
// counterpart on the other devices and so cannot be synchronised.
std::optional<SyncEffect> SyncEffectOfMode(Family family, int mode);

// The mode of `family` that shows `effect`.
int ModeOfSyncEffect(Family family, SyncEffect effect);

// The mode `to` takes when a device of family `from` in `mode` is followed;
// none when that mode cannot be synchronised.
std::optional<int> SyncedMode(Family from, int mode, Family to);

}  // namespace pinecrest::features::lighting
