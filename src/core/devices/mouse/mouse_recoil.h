#pragma once
// The mouse's recoil patterns: four patterns of macro events, kept as files in
// the mouse's data folder and sent to the mouse as one image beside its macros.
//
// Image (little-endian): a 16-byte header (0x55AA, total size, pattern count 4,
// zeros), four 16-bit pattern offsets from the start of the image, then each
// pattern as a 4-byte header (event count, two zeros) and its 4-byte events.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/macros/macro_event.h"

namespace pinecrest::devices {

inline constexpr size_t kRecoilPatterns = 4;
inline constexpr uint16_t kRecoilImageMagic = 0x55AA;
inline constexpr size_t kRecoilImageHeaderSize = 16;
inline constexpr size_t kRecoilPatternHeaderSize = 4;
inline constexpr size_t kRecoilEventSize = 4;

using RecoilPatterns = std::array<std::vector<macros::MacroEvent>, kRecoilPatterns>;

// 40 + 4 x all events.
size_t RecoilImageSize(const RecoilPatterns& patterns);
// Empty when the image would not fit its 16-bit sizes.
std::vector<uint8_t> BuildRecoilImage(const RecoilPatterns& patterns);

// "ShootData_" n ".Shoot"; n is 0-3.
std::string RecoilFileName(size_t pattern);
// The events of pattern `pattern` in `folder`; a missing or unreadable file, or
// one without an "Events" array, is an empty pattern.
std::vector<macros::MacroEvent> LoadRecoilPattern(const std::filesystem::path& folder, size_t pattern);
RecoilPatterns LoadRecoilPatterns(const std::filesystem::path& folder);
// Writes the pattern's file (whole, replacing the old one). False when it
// could not be written or `pattern` is not 0-3.
bool SaveRecoilPattern(const std::filesystem::path& folder, size_t pattern,
                       std::span<const macros::MacroEvent> events);

}  // namespace pinecrest::devices
