#pragma once
// The kinds of simulated device that can be plugged into the simulated bus.
#include <optional>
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

// "keyboard", "keyboard receiver", "mouse", "mouse receiver", "mouse pad", "headset".
std::string_view SimDeviceKindName(SimDeviceKind kind);
// The kind with that name (also accepted: "keyboard-receiver", "mouse-receiver",
// "mousepad"); nothing for an unknown name.
std::optional<SimDeviceKind> ParseSimDeviceKind(std::string_view name);

}  // namespace pinecrest::sim
