#pragma once
// The input hook where the desktop's input cannot be seen (Wayland, or no X
// server): the key and mouse button events of the application's own windows
// only. Keys typed while it runs act on none of the application's controls.
#include <QObject>
#include <QPointer>

#include "core/platform/input_hook.h"

namespace pinecrest::ui {

class OwnWindowInputHook final : public QObject, public platform::IInputHook {
    Q_OBJECT
public:
    OwnWindowInputHook() = default;
    ~OwnWindowInputHook() override { Stop(); }

    bool Start(platform::HookMode mode, platform::IHookTarget& target) override;
    void Stop() override;
    bool Running() const override { return target_ != nullptr; }
    bool SeesWholeDesktop() const override { return false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::HookMode mode_ = platform::HookMode::MacroAppend;
    platform::IHookTarget* target_ = nullptr;
};

}  // namespace pinecrest::ui
