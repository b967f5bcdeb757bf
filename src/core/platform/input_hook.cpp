/*
 * Maps each hook mode to the name of the window message that carries its keyboard or mouse events.
 */
#include "core/platform/input_hook.h"

namespace pinecrest::platform {

std::string_view KeyHookMessageName(HookMode mode) {
    switch (mode) {
        case HookMode::KeyCapture: return "WM_HOOK_KEY_SINGLEKEY_MSG";
        case HookMode::MacroAppend: return "WM_HOOK_KEY_KBMACRO_MSG";
        case HookMode::MacroBefore: return "WM_HOOK_KEY_KBMACROPREVIOUS_MSG";
        case HookMode::MacroAfter: return "WM_HOOK_KEY_KBMACROLATER_MSG";
        case HookMode::MacroReplace: return "WM_HOOK_KEY_KBMACROSINGLE_MSG";
    }
    // Reached only for a value outside the enum, which also gets an empty name.
    return {};
}

std::string_view MouseHookMessageName(HookMode mode) {
    switch (mode) {
        case HookMode::MacroAppend: return "WM_HOOK_KEY_MSMACRO_MSG";
        case HookMode::MacroBefore: return "WM_HOOK_KEY_MSMACROPREVIOUS_MSG";
        case HookMode::MacroAfter: return "WM_HOOK_KEY_MSMACROLATER_MSG";
        case HookMode::MacroReplace: return "WM_HOOK_KEY_MSMACROSINGLE_MSG";
        // Key capture sends no mouse message, so it falls through to the empty name.
        case HookMode::KeyCapture: break;
    }
    return {};
}

}  // namespace pinecrest::platform
