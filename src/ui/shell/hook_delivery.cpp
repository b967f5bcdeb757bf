/*
 * Forwards the input hook's keyboard and mouse events to the main window. Each event is sent as
 * the registered message named for its hook mode, with the raw keyboard or mouse message as wParam
 * and the record's address as lParam.
 */
#include "ui/shell/hook_delivery.h"

#include "ui/kit/window_base.h"
#include "ui/shell/hook_messages.h"

namespace pinecrest::ui {

namespace {

// Converts using the view's explicit length, so the view need not be null-terminated.
QString Name(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

}  // namespace

// window_ is a QPointer, so a window that has been destroyed reads as null and its later events
// are dropped.
WindowHookTarget::WindowHookTarget(CWindowBase* window) : window_(window) {}

void WindowHookTarget::DeliverKey(platform::HookMode mode, uint32_t message,
                                  const platform::KeyboardHookRecord& record) {
    const std::string_view name = platform::KeyHookMessageName(mode);
    // A mode with no message name, or a window that is gone, drops the event without sending
    // anything.
    if (!window_ || name.empty()) return;
    window_->SendMessage(HookMessageId(Name(name)), static_cast<qintptr>(message),
                         reinterpret_cast<qintptr>(&record));
}

void WindowHookTarget::DeliverMouse(platform::HookMode mode, uint32_t message,
                                    const platform::MouseHookRecord& record) {
    const std::string_view name = platform::MouseHookMessageName(mode);
    if (!window_ || name.empty()) return;
    window_->SendMessage(HookMessageId(Name(name)), static_cast<qintptr>(message),
                         reinterpret_cast<qintptr>(&record));
}

}  // namespace pinecrest::ui
