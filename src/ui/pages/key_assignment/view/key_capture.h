#pragma once
// Key capture for the key edit on X11 (and any Qt platform that gives X key
// codes as native scan codes): while the edit has the focus the window grabs
// the keyboard, so keys the desktop would act on (Super, Alt+Tab where the
// window manager allows, Print) reach the page; each press is reported as a
// PC scan code and swallowed. The lock keys still reach the system, so their
// lights follow, and are reported as well.
//
// The grab ends when the edit loses the focus or is hidden, and when this
// object goes (it is the edit's child, so closing the window ends it too).
#include <QObject>
#include <QPointer>

#include "core/keycodes/key_capture_source.h"

class QWidget;

namespace pinecrest::ui {

class QtKeyCapture final : public QObject, public keycodes::KeyCaptureSource {
    Q_OBJECT
public:
    // Follows `edit`'s focus: capture runs while it has the focus and a
    // listener is set (SetListener).
    explicit QtKeyCapture(QWidget* edit);
    ~QtKeyCapture() override;

    // The one attached to `edit`, made on first use.
    static QtKeyCapture* Of(QWidget* edit);
    // Who hears captured keys while the edit has the focus.
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    bool Start(Listener listener) override;
    void Stop() override;
    bool IsCapturing() const override { return capturing_; }

    // A key event's PC scan code: what the page does with a press.
    static bool Translate(quint32 nativeScanCode, keycodes::CapturedKey& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> edit_;
    Listener listener_;
    bool capturing_ = false;
};

}  // namespace pinecrest::ui
