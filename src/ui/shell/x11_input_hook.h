#pragma once
// The input hook on an X11 desktop: XInput 2 raw key and button events
// selected on the root window, so events are seen whichever window they go
// to. While it runs the keyboard is grabbed by the main window, so keys act
// on no other window, and the application's own controls drop them too. The
// lock keys keep working: their state lives in the X server.
//
// Raw events reach the UI thread through Qt's native event filter; each is
// delivered there at once and nothing of it is kept.
#include <QAbstractNativeEventFilter>

#include <chrono>
#include <cstdint>

#include <QObject>
#include <QPointer>

#include "core/platform/input_hook.h"

class QWidget;

namespace pinecrest::ui {

class X11InputHook final : public QObject, public QAbstractNativeEventFilter, public platform::IInputHook {
    Q_OBJECT
public:
    // `grabber`: the window that takes the keyboard while recording.
    explicit X11InputHook(QWidget* grabber);
    ~X11InputHook() override;

    // Whether this process talks to an X server with XInput 2.
    static bool Available();

    bool Start(platform::HookMode mode, platform::IHookTarget& target) override;
    void Stop() override;
    bool Running() const override { return target_ != nullptr; }
    bool SeesWholeDesktop() const override { return true; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SelectRawEvents(bool on);

    QPointer<QWidget> grabber_;
    platform::HookMode mode_ = platform::HookMode::MacroAppend;
    platform::IHookTarget* target_ = nullptr;
    int opcode_ = -1;
    // Events are timed by the X server's clock (milliseconds), placed on the
    // steady clock by the first event's arrival: the pauses between events
    // are the server's, whatever the time the application takes to see them.
    bool anchored_ = false;
    uint32_t anchorServerMs_ = 0;
    std::chrono::steady_clock::time_point anchor_{};
};

}  // namespace pinecrest::ui
