#pragma once
// The input hook's messages to the main window, registered by name once per
// process, and what the window does with them: key capture and macro steps go
// to the current keyboard's or mouse's pages; other families ignore them.
#include <QString>

namespace pinecrest::ui {

enum class HookTarget {
    Ignored,      // not a hook message we act on, or no device that takes it
    KeyCapture,   // the key assignment editor's key capture
    MacroEditor,  // a step for the macro editor
};

// The registered id of a hook message name ("WM_HOOK_KEY_SINGLEKEY_MSG", ...).
unsigned HookMessageId(const QString& name);
// The name of a registered hook message id, or empty.
QString HookMessageName(unsigned id);

// Where a hook message goes for a current device of `familyType` (0: none).
HookTarget HookTargetOf(const QString& name, int familyType);

}  // namespace pinecrest::ui
