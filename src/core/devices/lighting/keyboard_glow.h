#pragma once
// Glow decay of the keyboard's key-lit effects: one step per frame, fast while
// a key is bright and slow near dark, so lit keys fade with a soft tail.
#include <cstdint>

namespace pinecrest::devices {

// One decay step of glow `v` under the rule set of `mode` (0, 29, or any
// other mode).
uint8_t StepKeyGlow(uint8_t v, int mode);

}  // namespace pinecrest::devices
