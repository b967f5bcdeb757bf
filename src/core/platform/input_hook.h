#pragma once
// The input hook: keyboard and mouse button events from wherever they happen
// on the desktop, for macro recording. While it runs for recording, key
// presses go to no other window (the lock keys still reach the system).
//
// Events are delivered on the UI thread, one synchronous call each, to the
// target given to Start. The record passed along lives only for that call:
// whoever needs something of it later copies the fields, never the pointer.
#include <chrono>
#include <cstdint>
#include <string_view>

namespace pinecrest::platform {

// One mode at a time (the values are the hook's mode bits).
enum class HookMode : uint32_t {
    KeyCapture = 1,
    MacroAppend = 4,   // steps appended
    MacroBefore = 8,   // steps inserted before the selected step
    MacroAfter = 16,   // steps inserted after the selected step
    MacroReplace = 32, // the selected step replaced
};

// Keyboard messages (the record's message).
inline constexpr uint32_t kKeyDownMessage = 0x0100, kKeyUpMessage = 0x0101;
inline constexpr uint32_t kSysKeyDownMessage = 0x0104, kSysKeyUpMessage = 0x0105;
inline constexpr uint32_t kExtendedKeyFlag = 0x01;

struct KeyboardHookRecord {
    uint32_t virtualKey = 0;
    uint32_t scanCode = 0;  // set-1 make code
    uint32_t flags = 0;     // kExtendedKeyFlag
    std::chrono::steady_clock::time_point time{};
};

// Mouse messages: 0x0201 / 0x0202 left, 0x0204 / 0x0205 right, 0x0207 /
// 0x0208 middle, 0x020B / 0x020C extra buttons (high word of mouseData: 1
// back, 2 forward).
struct MouseHookRecord {
    int32_t x = 0, y = 0;  // cursor position on the desktop
    uint32_t mouseData = 0;
    std::chrono::steady_clock::time_point time{};
};

class IHookTarget {
public:
    virtual void DeliverKey(HookMode mode, uint32_t message, const KeyboardHookRecord& record) = 0;
    virtual void DeliverMouse(HookMode mode, uint32_t message, const MouseHookRecord& record) = 0;

protected:
    ~IHookTarget() = default;
};

class IInputHook {
public:
    virtual ~IInputHook() = default;
    // Replaces a hook that runs. False when the platform refused; nothing is
    // delivered then.
    virtual bool Start(HookMode mode, IHookTarget& target) = 0;
    // Safe when not running; nothing is delivered after it returns.
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
    // False when only the application's own window is seen.
    virtual bool SeesWholeDesktop() const = 0;
};

// The names the main window knows the messages of a mode by
// ("WM_HOOK_KEY_KBMACRO_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG", ...); empty
// for a mode that sends none.
std::string_view KeyHookMessageName(HookMode mode);
std::string_view MouseHookMessageName(HookMode mode);

}  // namespace pinecrest::platform
