#pragma once
// Collection paths of the system backend. One hidraw node serves a whole USB
// interface; the rest of the program expects one path per top-level
// collection, so the path names the node and the collection:
//   hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw3
// An interface with a single top-level collection gets no "&col" field.
#include <cstdint>
#include <string>

namespace pinecrest::hid {

struct HidPathParts {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint8_t interfaceNumber = 0;
    uint8_t collection = 0;  // 1-based; 0 when the path carries no "&col"
    std::string node;        // "/dev/hidrawN"
};

std::string FormatHidPath(const HidPathParts& parts);

// False unless the path has the fields above and names a hidraw node
// ("/dev/hidraw" and decimal digits only), so a path from elsewhere can never
// make the backend open an arbitrary file.
bool ParseHidPath(const std::string& path, HidPathParts& parts);

// "hidrawN" for "/dev/hidrawN" (the name under /sys/class/hidraw).
std::string NodeName(const std::string& node);

}  // namespace pinecrest::hid
