/*
 * Grabs the keyboard for a key edit while that edit has the focus, and turns each native key press
 * into a PC scan code for a listener. Of finds the single filter object among the edit's direct
 * children by its object name, or makes one. FocusIn restarts capture through Start with the
 * stored listener, and FocusOut or Hide ends it through Stop. While capturing, shortcut overrides
 * are accepted and key events are consumed, except known lock keys, which are passed on.
 */
#include "ui/pages/key_assignment/view/key_capture.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "core/keycodes/evdev_scan_codes.h"

namespace pinecrest::ui {

namespace {

constexpr char kCaptureName[] = "pc_key_capture";

}  // namespace

// Making the edit the parent ties this object's lifetime to the edit. The object name set here is
// what Of searches for.
QtKeyCapture::QtKeyCapture(QWidget* edit) : QObject(edit), edit_(edit) {
    setObjectName(QLatin1String(kCaptureName));
    if (edit) edit->installEventFilter(this);
}

QtKeyCapture::~QtKeyCapture() { Stop(); }

QtKeyCapture* QtKeyCapture::Of(QWidget* edit) {
    if (!edit) return nullptr;
    // Only direct children are searched, so a capture attached to a nested widget is not reused
    // for its parent.
    if (auto* existing = edit->findChild<QtKeyCapture*>(QLatin1String(kCaptureName), Qt::FindDirectChildrenOnly))
        return existing;
    return new QtKeyCapture(edit);
}

bool QtKeyCapture::Start(Listener listener) {
    // An empty listener keeps the one already set. This is how FocusIn can call Start({}) and
    // still report to the same listener.
    if (listener) listener_ = std::move(listener);
    if (!edit_ || !listener_) return false;
    // grabKeyboard runs once per capture. Further Start calls while capturing only answer true.
    if (!capturing_) {
        edit_->grabKeyboard();
        capturing_ = true;
    }
    return true;
}

void QtKeyCapture::Stop() {
    // Stop can be called any number of times, so a FocusOut followed by the destructor releases
    // the grab only once.
    if (!capturing_) return;
    capturing_ = false;
    // edit_ is a QPointer, so an edit already destroyed gives null and the release is skipped.
    if (edit_) edit_->releaseKeyboard();
}

bool QtKeyCapture::Translate(quint32 nativeScanCode, keycodes::CapturedKey& key) {
    // A code the X11 table does not know gives false and leaves key untouched.
    const auto scan = keycodes::ScanCodeFromX11(nativeScanCode);
    if (!scan) return false;
    key = {scan->makeCode, scan->extended};
    return true;
}

bool QtKeyCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            if (listener_) Start({});
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            Stop();
            break;
        case QEvent::ShortcutOverride:
            // Keep window shortcuts from taking keys meant for the editor.
            if (capturing_) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (!capturing_) break;
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            keycodes::CapturedKey key;
            const bool known = Translate(keyEvent->nativeScanCode(), key);
            // Only first presses reach the listener. Releases and auto-repeats are still swallowed
            // by the return below.
            if (event->type() == QEvent::KeyPress && known && !keyEvent->isAutoRepeat() && listener_) listener_(key);
            // While capturing, every key event is consumed, unknown codes included. Only a known
            // lock key returns false, so the edit and the system still get it.
            return !(known && keycodes::IsLockKey(key.makeCode, key.extended));
        }
        default:
            break;
    }
    return false;
}

}  // namespace pinecrest::ui
