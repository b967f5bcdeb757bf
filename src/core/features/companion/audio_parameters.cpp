/*
 * Widens one to six parameter bytes into a zero-filled array of six 32-bit values: bytes {7, 9}
 * give {7, 9, 0, 0, 0, 0}, and empty or longer input gives nothing.
 */
#include "core/features/companion/audio_parameters.h"

namespace pinecrest::features::companion {

std::optional<std::array<int32_t, kAudioParameterBytes>> AudioParametersOf(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kAudioParameterBytes) return std::nullopt;
    std::array<int32_t, kAudioParameterBytes> values{};
    for (std::size_t i = 0; i < bytes.size(); ++i) values[i] = bytes[i];
    return values;
}

}  // namespace pinecrest::features::companion
