#pragma once
// The headset's 21-byte settings block: one profile of its parameter memory.
// Written as 21 bytes at profile x 64, read back as 34 bytes at profile x 33
// (of which the first 21 are kept). On the device the mode byte is the mode's
// device value and the speed byte runs the other way (4 - speed level); the
// driver holds the page mode and the speed level.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pinecrest::devices {

inline constexpr std::size_t kHeadsetBlockBytes = 21;
inline constexpr std::size_t kHeadsetReadBytes = 34;
inline constexpr uint16_t kHeadsetWriteStride = 64;
inline constexpr uint16_t kHeadsetReadStride = 33;

using HeadsetBlock = std::array<uint8_t, kHeadsetBlockBytes>;

namespace headset_block {
inline constexpr std::size_t kActiveProfile = 0;
inline constexpr std::size_t kMode = 1;
inline constexpr std::size_t kBrightness = 2;
inline constexpr std::size_t kSpeed = 3;
inline constexpr std::size_t kColourful = 5;
inline constexpr std::size_t kRed = 6;
inline constexpr std::size_t kGreen = 7;
inline constexpr std::size_t kBlue = 8;
}  // namespace headset_block

inline constexpr uint8_t kHeadsetMaxLevel = 4;

// The block as the headset takes it. A page mode without a device value is
// sent as it is.
HeadsetBlock HeadsetBlockForDevice(const HeadsetBlock& held, const std::vector<int32_t>& modeValues);
// The block as read from the headset, turned into the driver's form.
HeadsetBlock HeadsetBlockFromDevice(const HeadsetBlock& read, const std::vector<int32_t>& modeValues);

}  // namespace pinecrest::devices
