/*
 * One colour as 8-bit red, green and blue, compared member by member.
 */
#pragma once
#include <cstdint>

namespace pinecrest::devices {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace pinecrest::devices
