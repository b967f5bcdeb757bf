#pragma once
// The keyboard's macro memory image: a 16-byte header (0x55AA, total size,
// macro count), one 16-bit offset per macro, then each macro as a 4-byte
// header (event count) followed by its 4-byte events. Little-endian.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/macros/macro_event.h"

namespace pinecrest::devices {

inline constexpr uint16_t kMacroImageMagic = 0x55AA;
inline constexpr size_t kMacroImageHeaderSize = 16;
inline constexpr size_t kMacroHeaderSize = 4;
inline constexpr size_t kMacroEventSize = 4;
inline constexpr size_t kMacroCapacityUnit = 128;  // information byte 6 counts these

// 16 + 6 per macro + 4 per event.
size_t MacroImageSize(std::span<const std::vector<macros::MacroEvent>> macros);

// Image of `macros` in order. Empty when it would not fit 16-bit offsets.
std::vector<uint8_t> BuildMacroImage(std::span<const std::vector<macros::MacroEvent>> macros);

// 0 when `total` bytes fit `capacity`; otherwise the number of events to drop
// plus one.
int MacroOverflow(size_t total, size_t capacity);

}  // namespace pinecrest::devices
