#pragma once
// The key-press ripple: a press puts a wave front on the pressed cell of the
// key matrix in four copies that spread outwards as a diamond, one column and
// one row per step.
#include "core/devices/lighting/keyboard_effect_state.h"

namespace pinecrest::devices {

// Sets the fronts at `position`'s cell; positions outside the matrix start nothing.
void StartRipple(KeyboardEffectState& state, int position);
// Turns the fronts into light: glow 255 (and a random hue when `colourful`).
void LightRippleFronts(KeyboardEffectState& state, bool colourful);
// Moves every front one column outwards and one row up or down.
void SpreadRipple(KeyboardEffectState& state);
// Moves the left and right fronts one column sideways without changing rows
// and drops the others.
void SpreadRippleSideways(KeyboardEffectState& state);

}  // namespace pinecrest::devices
