#pragma once
// The supported devices as a factory tool asks for them: a block of 256
// 32-bit integers (four constants, the number of family rows, then vendor ID,
// product ID and type code of every row) and the same rows in readable form.
// Both come from the detection tables, so they cannot disagree with what the
// program finds.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/detection/family.h"

namespace pinecrest::features::companion {

inline constexpr std::size_t kSupportedBlockSize = 256;
using SupportedBlock = std::array<int32_t, kSupportedBlockSize>;

SupportedBlock SupportedDeviceBlock();

struct SupportedDevice {
    uint32_t vendorId = 0;
    uint32_t productId = 0;
    uint32_t type = 0;        // detection type code
    detection::Family family = detection::Family::Keyboard;
    std::string familyWord;   // "keyboard", "mouse", "mousepad", "headset"
    std::string modelName;    // the model table's display name
};

std::vector<SupportedDevice> SupportedDeviceList();

// "keyboard", "mouse", "mousepad" or "headset".
const char* FamilyWord(detection::Family family);

}  // namespace pinecrest::features::companion
