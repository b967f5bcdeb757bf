#pragma once
// The per-key colours of the host-driven modes, and the lit mask of the
// custom mode, both addressed by the keyboard's key slots.
#include <array>
#include <cstdint>
#include <span>

#include "core/devices/keyboard/keyboard_key_maps.h"
#include "core/devices/lighting/light_record.h"

namespace pinecrest::devices {

inline constexpr size_t kColourStreamBytes = 3 * kMaxLights;  // 3 per slot
inline constexpr size_t kLightMaskBytes = 21;

// Puts each light's red, green, blue (each scaled by its brightness / 256) at
// 3 x slot of `out` for every position `slots` maps. Allocates nothing.
void FillColourStream(std::span<const LightRecord> lights, const KeyMap& slots, std::span<uint8_t> out);

// Sets bit (slot / 21) of byte (slot mod 21) for every lit light.
void BuildLightMask(std::span<const LightRecord> lights, const KeyMap& slots,
                    std::array<uint8_t, kLightMaskBytes>& mask);

}  // namespace pinecrest::devices
