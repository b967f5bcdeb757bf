#pragma once
// The input hook's events as the main window's hook messages: each event is
// sent (synchronously, on the UI thread) as the registered message of its
// mode, with the keyboard or mouse message as wParam and the event record's
// address as lParam. The record is valid only while the message is handled.
#include <QPointer>

#include "core/platform/input_hook.h"

namespace pinecrest::ui {

class CWindowBase;

class WindowHookTarget final : public platform::IHookTarget {
public:
    explicit WindowHookTarget(CWindowBase* window);
    void DeliverKey(platform::HookMode mode, uint32_t message, const platform::KeyboardHookRecord& record) override;
    void DeliverMouse(platform::HookMode mode, uint32_t message, const platform::MouseHookRecord& record) override;

private:
    QPointer<CWindowBase> window_;
};

}  // namespace pinecrest::ui
