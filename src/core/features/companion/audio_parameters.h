#pragma once
// Parameters an audio-capture program gives the keyboard's audio-reactive
// lighting: up to six bytes, each one value; missing ones are 0.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace pinecrest::features::companion {

inline constexpr std::size_t kAudioParameterBytes = 6;

// The six values; nothing for more than six bytes or none at all.
std::optional<std::array<int32_t, kAudioParameterBytes>> AudioParametersOf(std::span<const uint8_t> bytes);

}  // namespace pinecrest::features::companion
