#include "core/features/lighting/sync_modes.h"

#include <array>
#include <cstddef>

namespace pinecrest::features::lighting {
namespace {

// Each family's mode for every shared effect, in SyncEffect order. The
// translation back is the same table read the other way, so the two
// directions cannot disagree.
using EffectModes = std::array<int, std::size(kAllSyncEffects)>;

constexpr EffectModes kKeyboardModes{6, 5, 23, 40, 22};
constexpr EffectModes kMouseModes{2, 3, 4, 1, 10};
// The mouse pad and the headset share their numbering.
constexpr EffectModes kPadModes{2, 3, 4, 1, 8};

const EffectModes& ModesOf(Family family) {
    switch (family) {
        case Family::Keyboard:
            return kKeyboardModes;
        case Family::Mouse:
            return kMouseModes;
        case Family::MousePad:
        case Family::Headset:
            break;
    }
    return kPadModes;
}

}  // namespace

std::optional<SyncEffect> SyncEffectOfMode(Family family, int mode) {
    const EffectModes& modes = ModesOf(family);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i] == mode) return static_cast<SyncEffect>(i);
    }
    return std::nullopt;
}

int ModeOfSyncEffect(Family family, SyncEffect effect) {
    return ModesOf(family)[static_cast<std::size_t>(effect)];
}

std::optional<int> SyncedMode(Family from, int mode, Family to) {
    const std::optional<SyncEffect> effect = SyncEffectOfMode(from, mode);
    if (!effect) return std::nullopt;
    return ModeOfSyncEffect(to, *effect);
}

}  // namespace pinecrest::features::lighting
