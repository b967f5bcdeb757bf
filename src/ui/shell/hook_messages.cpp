/*
 * Maps hook message names to their registered window message ids and back. It also decides which
 * editor a hook message goes to, given the current device's family type.
 */
#include "ui/shell/hook_messages.h"

#include <array>

#include "ui/kit/message_registry.h"

namespace pinecrest::ui {
namespace {

// The only names HookMessageName recognises; an id registered under any other name maps to an
// empty string.
constexpr std::array<const char*, 10> kHookNames{
    "WM_HOOK_KEY_SINGLEKEY_MSG",       "WM_HOOK_KEY_KBMACRO_MSG",         "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
    "WM_HOOK_KEY_KBMACROLATER_MSG",    "WM_HOOK_KEY_KBMACROSINGLE_MSG",   "WM_HOOK_KEY_MSMACRO_MSG",
    "WM_HOOK_KEY_MSMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG",    "WM_HOOK_KEY_MSMACROSINGLE_MSG",
    "WM_HOOK_KEY_HITKEY_MSG",
};

}  // namespace

unsigned HookMessageId(const QString& name) { return RegisterWindowMessage(name); }

QString HookMessageName(unsigned id) {
    for (const char* name : kHookNames) {
        // Each call asks the registry again for each name's id and compares, so one lookup costs
        // up to ten registry calls; the first match wins.
        if (RegisterWindowMessage(QLatin1String(name)) == id) return QLatin1String(name);
    }
    return {};
}

HookTarget HookTargetOf(const QString& name, int familyType) {
    // Only the keyboard and the mouse have key and macro pages.
    if (familyType != 1 && familyType != 2) return HookTarget::Ignored;
    if (name == QLatin1String("WM_HOOK_KEY_SINGLEKEY_MSG")) return HookTarget::KeyCapture;
    // Reached only for families 1 and 2. The single-key message goes to key capture, and an empty
    // name or the hit-key message is dropped. Every other name goes to the macro editor, including
    // a name that is not in kHookNames.
    if (name.isEmpty() || name == QLatin1String("WM_HOOK_KEY_HITKEY_MSG")) return HookTarget::Ignored;
    return HookTarget::MacroEditor;
}

}  // namespace pinecrest::ui
