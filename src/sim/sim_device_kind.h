#pragma once
// The kinds of simulated device that can be plugged into the simulated bus.
#include <string_view>

namespace pinecrest::sim {

enum class SimDeviceKind {
    KeyboardWired,     // the keyboard on its cable
    KeyboardReceiver,  // the keyboard's 2.4 GHz receiver (its own VID/PID)
    MouseWired,        // the mouse on its cable
    MouseReceiver,     // the mouse's 2.4 GHz receiver
    MousePad,
    Headset,
};

std::string_view SimDeviceKindName(SimDeviceKind kind);

}  // namespace pinecrest::sim
