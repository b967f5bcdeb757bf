/*
 * Installs an application-wide event filter that turns key and mouse-button events of the
 * process's own windows into hook records for the target given to Start, tagged with Start's mode.
 * Start first calls Stop, so the earlier target is dropped and only the new one gets records.
 * While the filter runs, keys are consumed whether reported or not, so no control sees them; mouse
 * events are reported and then passed on to their widgets.
 */
#include "ui/shell/own_window_input_hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/keycodes/evdev_scan_codes.h"

namespace pinecrest::ui {

namespace {

// Returns 0 for any other button, which the caller takes as "not reported". mouseData is zeroed
// first so a value from an earlier call never carries over. Back and forward share one down/up
// pair and differ only by 1 or 2 in the high 16 bits of mouseData.
uint32_t MouseMessage(Qt::MouseButton button, bool down, uint32_t& mouseData) {
    mouseData = 0;
    switch (button) {
        case Qt::LeftButton: return down ? 0x0201 : 0x0202;
        case Qt::RightButton: return down ? 0x0204 : 0x0205;
        case Qt::MiddleButton: return down ? 0x0207 : 0x0208;
        case Qt::BackButton: mouseData = 1u << 16; return down ? 0x020B : 0x020C;
        case Qt::ForwardButton: mouseData = 2u << 16; return down ? 0x020B : 0x020C;
        default: return 0;
    }
}

}  // namespace

// Always succeeds; the record mode and target stay until the next Start or Stop.
bool OwnWindowInputHook::Start(platform::HookMode mode, platform::IHookTarget& target) {
    Stop();
    mode_ = mode;
    target_ = &target;
    qApp->installEventFilter(this);
    return true;
}

void OwnWindowInputHook::Stop() {
    // target_ is also the running flag, so a second Stop, or the destructor after Stop, does
    // nothing; qApp is checked because the application object may already be gone.
    if (!target_) return;
    target_ = nullptr;
    if (qApp) qApp->removeEventFilter(this);
}

bool OwnWindowInputHook::eventFilter(QObject* watched, QEvent* event) {
    // Each event reaches the filter once per receiver on its way up; only its
    // window (the first receiver, a QWindow) reports it.
    const bool atWindow = watched && watched->isWindowType();
    switch (event->type()) {
        // Accepting and consuming the override stops any shortcut from firing; the key then
        // arrives as KeyPress and is consumed below.
        case QEvent::ShortcutOverride:
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto scan = keycodes::ScanCodeFromX11(key->nativeScanCode());
            // Keys with no mapped scan code, auto-repeats and copies at non-window receivers are
            // not reported, but still consumed at the return below.
            if (atWindow && target_ && scan && !key->isAutoRepeat()) {
                platform::KeyboardHookRecord record;
                record.virtualKey = key->nativeVirtualKey();
                record.scanCode = scan->makeCode;
                record.flags = scan->extended ? platform::kExtendedKeyFlag : 0;
                record.time = std::chrono::steady_clock::now();
                const uint32_t message =
                    event->type() == QEvent::KeyPress ? platform::kKeyDownMessage : platform::kKeyUpMessage;
                target_->DeliverKey(mode_, message, record);
            }
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            // break, not return true: mouse events must still reach their widgets.
            if (!atWindow || !target_) break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            platform::MouseHookRecord record;
            const uint32_t message =
                MouseMessage(mouse->button(), event->type() == QEvent::MouseButtonPress, record.mouseData);
            if (message == 0) break;
            const QPoint at = mouse->globalPosition().toPoint();
            record.x = at.x();
            record.y = at.y();
            record.time = std::chrono::steady_clock::now();
            target_->DeliverMouse(mode_, message, record);
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace pinecrest::ui
