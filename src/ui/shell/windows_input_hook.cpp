// The input hook on Windows: the system's low-level keyboard and mouse hooks,
// installed on the UI thread, which calls them while it pumps messages. Each
// event is delivered at once; every key but the lock keys is swallowed.
// Built on Windows only.
#if defined(_WIN32)
#include <windows.h>

#include <memory>

#include "core/platform/input_hook.h"

namespace pinecrest::ui {

namespace {

// The hook procedures have no context pointer: the one running hook.
class WindowsInputHook;
WindowsInputHook* g_running = nullptr;

class WindowsInputHook final : public platform::IInputHook {
public:
    ~WindowsInputHook() override { Stop(); }

    // Stop runs first, so a second Start replaces the earlier hooks and target. Only a failed
    // keyboard hook makes Start return false.
    bool Start(platform::HookMode mode, platform::IHookTarget& target) override {
        Stop();
        HINSTANCE module = GetModuleHandleW(nullptr);
        keyboard_ = SetWindowsHookExW(WH_KEYBOARD_LL, &KeyboardProc, module, 0);
        if (!keyboard_) return false;
        mouse_ = SetWindowsHookExW(WH_MOUSE_LL, &MouseProc, module, 0);
        mode_ = mode;
        target_ = &target;
        // The static hook procedures reach this object only through g_running. A Start on another
        // object points it there instead, and Stop clears it only while it still points here.
        g_running = this;
        return true;
    }
    void Stop() override {
        if (keyboard_) UnhookWindowsHookEx(keyboard_);
        if (mouse_) UnhookWindowsHookEx(mouse_);
        keyboard_ = mouse_ = nullptr;
        target_ = nullptr;
        if (g_running == this) g_running = nullptr;
    }
    // target_ is set only by a successful Start and cleared by Stop, so it marks a running hook.
    bool Running() const override { return target_ != nullptr; }
    bool SeesWholeDesktop() const override { return true; }

private:
    static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
        // Events that are not HC_ACTION, or that arrive with no running target, are passed
        // unchanged to the next hook.
        if (code != HC_ACTION || !g_running || !g_running->target_) return CallNextHookEx(nullptr, code, wParam, lParam);
        const auto* raw = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        platform::KeyboardHookRecord record;
        record.virtualKey = raw->vkCode;
        record.scanCode = raw->scanCode;
        // Only the extended-key bit of the system flags is kept, as kExtendedKeyFlag. Whether the
        // key went down or up travels separately in wParam.
        record.flags = raw->flags & LLKHF_EXTENDED ? platform::kExtendedKeyFlag : 0;
        record.time = std::chrono::steady_clock::now();
        const DWORD vk = raw->vkCode;
        g_running->target_->DeliverKey(g_running->mode_, static_cast<uint32_t>(wParam), record);
        // Caps Lock, Num Lock and Scroll Lock go on to the system so their lock state still
        // changes. Returning 1 keeps every other key from reaching any window.
        if (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL) return CallNextHookEx(nullptr, code, wParam, lParam);
        return 1;
    }
    static LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && g_running && g_running->target_) {
            const auto* raw = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
            platform::MouseHookRecord record;
            record.x = raw->pt.x;
            record.y = raw->pt.y;
            record.mouseData = raw->mouseData;
            record.time = std::chrono::steady_clock::now();
            // Mouse events are only observed: each one is passed on to the next hook after
            // delivery.
            g_running->target_->DeliverMouse(g_running->mode_, static_cast<uint32_t>(wParam), record);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK keyboard_ = nullptr;
    HHOOK mouse_ = nullptr;
    platform::HookMode mode_ = platform::HookMode::MacroAppend;
    platform::IHookTarget* target_ = nullptr;
};

}  // namespace

std::unique_ptr<platform::IInputHook> MakeWindowsInputHook() { return std::make_unique<WindowsInputHook>(); }

}  // namespace pinecrest::ui
#endif
