#include "core/devices/lighting/keyboard_glow.h"

namespace pinecrest::devices {

namespace {

uint8_t Down(uint8_t v, int by) { return static_cast<uint8_t>(v > by ? v - by : 0); }

}  // namespace

uint8_t StepKeyGlow(uint8_t v, int mode) {
    if (mode == 29) {
        // The audio bars fall quickly. Values of 16-44 carry one of the tested
        // bits yet are below the step: they go dark rather than wrapping round
        // to a bright value.
        if (v & 0x90) return Down(v, 45);
        if (v & 0x70) return Down(v, 35);
        return Down(v, 1);
    }
    if (v >= 128) return static_cast<uint8_t>(v - 40);
    if (v & 0x40) return static_cast<uint8_t>(v - 30);
    if (mode == 0) {
        if (v & 0x20) return static_cast<uint8_t>(v - 15);
        if (v > 16) return static_cast<uint8_t>(v - 8);
        return Down(v, 1);
    }
    if (v & 0x20) return static_cast<uint8_t>(v - 10);
    if (v >= 17) return static_cast<uint8_t>(v - 8);
    return Down(v, 1);
}

}  // namespace pinecrest::devices
