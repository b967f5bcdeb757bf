#pragma once
// Where captured key presses come from. The key editor asks for capture while
// its key edit has the focus; the platform (an X11 keyboard grab, a Windows
// low-level hook) reports each press as a PC scan code and swallows it, so
// keys the desktop would act on reach the editor instead.
#include <cstdint>
#include <functional>

namespace pinecrest::keycodes {

struct CapturedKey {
    uint8_t makeCode = 0;
    bool extended = false;
};

class KeyCaptureSource {
public:
    using Listener = std::function<void(const CapturedKey&)>;
    virtual ~KeyCaptureSource() = default;
    // Starts reporting presses to `listener`; false when the platform refused
    // (another program holds the keyboard), and nothing is reported then.
    virtual bool Start(Listener listener) = 0;
    // Ends capture; safe to call when not capturing.
    virtual void Stop() = 0;
    virtual bool IsCapturing() const = 0;
};

}  // namespace pinecrest::keycodes
