/*
 * Base window built from a skin layout. Each window adds itself to a process-wide list that
 * ReloadTextOfAllWindows walks. Create loads the layout once, with CreateControl as the loader's
 * callback, and puts the root in a margin-free layout. It then binds notifications, applies texts
 * and scale, and calls InitWindow. The "windowinit" notification is queued from the event loop,
 * and resize notifications wait until it has gone out. Custom messages from any thread reach
 * HandleCustomMessage through DispatchMessage on the window's thread. ShowModal runs a nested
 * event loop that Close or the destructor quits.
 */
#include "ui/kit/window_base.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/kit/accessible_names.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"
#include "ui/kit/skin_loader.h"
#include "ui/kit/ui_scale.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {
namespace {

// A function-local static, so the list exists before the first window is built; each destructor
// removes its own window.
QList<CWindowBase*>& Windows() {
    static QList<CWindowBase*> windows;
    return windows;
}

// "textId" sets the text by widget kind: label text, button text, line-edit placeholder or
// group-box title; other kinds get no text. "tipId" sets the tooltip of any widget.
void ApplyTextId(QWidget* w) {
    const QVariant textId = w->property("textId");
    if (textId.isValid()) {
        const QString text = Skin::Instance().Text(textId.toString());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setText(text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setPlaceholderText(text);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            box->setTitle(text);
        }
    }
    const QVariant tipId = w->property("tipId");
    if (tipId.isValid()) w->setToolTip(Skin::Instance().Text(tipId.toString()));
}

// What a worker waits on while the UI thread handles its message.
struct HandOver {
    // Shared through a shared_ptr, so the state lives until both the waiting worker and the queued
    // handler are done with it.
    std::mutex mutex;
    std::condition_variable_any handled;
    bool done = false;
    // Set by a worker that stopped waiting; a handler that has not started yet then drops the
    // message.
    bool abandoned = false;
    // Written by the UI thread under the mutex, together with done.
    qintptr result = 0;
};

}  // namespace

CWindowBase::CWindowBase(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    Windows().append(this);
    InstallAccessibleNaming();
}

CWindowBase::~CWindowBase() {
    Windows().removeAll(this);
    if (modalLoop_) modalLoop_->quit();
}

bool CWindowBase::Create() {
    // A second call does not load again; it only reports whether the first call built a root.
    if (created_) return root_ != nullptr;
    created_ = true;
    setObjectName(GetWindowClassName());
    // Lets the subclass's CreateControl build the classes the layout names; the loader exists only
    // during this call.
    SkinLoader loader([this](const QString& className, QWidget* parent) { return CreateControl(className, parent); });
    root_ = loader.LoadLayout(GetSkinFile(), this);
    if (!root_) {
        UiTrace(QStringLiteral("%1: no layout %2").arg(GetWindowClassName(), GetSkinFile()));
        return false;
    }
    // FindControl also matches the root by name, and window notifications carry the root's name as
    // the sender name.
    if (root_->objectName().isEmpty()) root_->setObjectName(QStringLiteral("root"));
    // The layout's size at 96 dpi; ApplyScaledSize multiplies it by the current scale.
    baseSize_ = root_->size();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(root_);
    // The filter sees the root's resizes and the presses on each widget whose "dragArea" property
    // is true.
    root_->installEventFilter(this);
    for (QWidget* w : root_->findChildren<QWidget*>()) {
        if (w->property("dragArea").toBool()) w->installEventFilter(this);
    }
    BindNotifications(root_);
    ReloadText();
    OrderTabsVisually(root_);
    ApplyScale();
    // InitWindow runs last, so the subclass finds its controls bound, given their texts and
    // scaled.
    InitWindow();
    // A zero-delay timer delivers "windowinit" only once the event loop runs, after Create has
    // returned. initDelivered_ is set first, so resize notifications can follow it.
    QTimer::singleShot(0, this, [this] {
        initDelivered_ = true;
        TNotifyUI msg{QString::fromLatin1(notify::kWindowInit), root_, root_->objectName(), 0, 0};
        DeliverNotify(msg);
    });
    return true;
}

QWidget* CWindowBase::FindControl(const QString& name) const {
    if (!root_ || name.isEmpty()) return nullptr;
    // findChild searches descendants only, so the root itself is compared first.
    if (root_->objectName() == name) return root_;
    return root_->findChild<QWidget*>(name);
}

QWidget* CWindowBase::FindSubControlByName(QWidget* container, const QString& name) {
    return container && !name.isEmpty() ? container->findChild<QWidget*>(name) : nullptr;
}

void CWindowBase::SetTimer(QWidget* control, int id, int periodMs) {
    const auto key = std::make_pair(control, id);
    // operator[] adds a null entry for a new key, which gets its timer; for an existing key,
    // start() below restarts the timer with the new period.
    QTimer*& timer = timers_[key];
    if (!timer) {
        timer = new QTimer(this);
        // A QPointer, so a notification fired after the control is deleted carries a null sender
        // and an empty name.
        QPointer<QWidget> sender(control);
        connect(timer, &QTimer::timeout, this, [this, sender, id] {
            TNotifyUI msg{QString::fromLatin1(notify::kTimer), sender, sender ? sender->objectName() : QString(), id, 0};
            DeliverNotify(msg);
        });
    }
    timer->start(periodMs);
}

void CWindowBase::KillTimer(QWidget* control, int id) {
    auto found = timers_.find(std::make_pair(control, id));
    if (found == timers_.end()) return;
    found->second->stop();
    // deleteLater lets KillTimer be called from this timer's own timeout notification without
    // deleting the timer while it is still emitting.
    found->second->deleteLater();
    timers_.erase(found);
}

bool CWindowBase::HasTimer(QWidget* control, int id) const {
    auto found = timers_.find(std::make_pair(control, id));
    return found != timers_.end() && found->second->isActive();
}

qintptr CWindowBase::DispatchMessage(unsigned msg, qintptr wParam, qintptr lParam) {
    bool handled = false;
    // The handled flag is dropped; the caller sees only the handler's return value.
    return HandleCustomMessage(msg, wParam, lParam, handled);
}

qintptr CWindowBase::SendMessage(unsigned msg, qintptr wParam, qintptr lParam) {
    // On the window's thread the handler runs directly; a blocking queued call from that thread
    // would wait on itself. Elsewhere the caller blocks until the lambda has run, which is why it
    // can capture locals by reference.
    if (QThread::currentThread() == thread()) return DispatchMessage(msg, wParam, lParam);
    qintptr result = 0;
    QMetaObject::invokeMethod(
        this, [&] { result = DispatchMessage(msg, wParam, lParam); }, Qt::BlockingQueuedConnection);
    return result;
}

qintptr CWindowBase::SendMessageFromWorker(unsigned msg, qintptr wParam, qintptr lParam, std::stop_token stop) {
    if (QThread::currentThread() == thread()) return DispatchMessage(msg, wParam, lParam);
    auto state = std::make_shared<HandOver>();
    QMetaObject::invokeMethod(
        this,
        [this, state, msg, wParam, lParam] {
            {
                std::lock_guard lock(state->mutex);
                // Checked under the mutex: once the worker has given up, the message is dropped
                // without running.
                if (state->abandoned) return;
            }
            const qintptr result = DispatchMessage(msg, wParam, lParam);
            std::lock_guard lock(state->mutex);
            state->result = result;
            state->done = true;
            state->handled.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    // condition_variable_any returns when done becomes true or when stop is requested, whichever
    // comes first.
    state->handled.wait(lock, stop, [&] { return state->done; });
    if (!state->done) {
        // Set under the lock. A handler that has not yet started will skip the message; one
        // already running writes a result that nobody reads.
        state->abandoned = true;
        return 0;
    }
    return state->result;
}

void CWindowBase::PostMessage(unsigned msg, qintptr wParam, qintptr lParam) {
    // Fire and forget: the handler's result is dropped.
    QMetaObject::invokeMethod(
        this, [this, msg, wParam, lParam] { DispatchMessage(msg, wParam, lParam); }, Qt::QueuedConnection);
}

int CWindowBase::ShowModal() {
    // While running, whether from ShowModal or Open, another ShowModal returns 0 at once without a
    // second loop.
    if (running_) return 0;
    running_ = true;
    result_ = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    // Close and the destructor quit this local loop through modalLoop_; the QPointer turns null
    // when the loop is destroyed.
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    return result_;
}

void CWindowBase::Open() {
    // The caller is not blocked; because running_ is true, the later Close emits Closed with the
    // result.
    running_ = true;
    result_ = 0;
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

bool CWindowBase::Close(int result) {
    if (!CanClose()) {
        UiTrace(QStringLiteral("%1: close refused").arg(GetWindowClassName()));
        return false;
    }
    result_ = result;
    // Closed goes out only when the window was running, so closing a window that was never run
    // sends no signal.
    const bool wasRunning = running_;
    running_ = false;
    hide();
    if (modalLoop_) modalLoop_->quit();
    if (wasRunning) emit Closed(result);
    return true;
}

void CWindowBase::SetDpi(int dpi) {
    // Example: SetDpi(100) is not in the supported list, so it logs DpiErrorTrace and uses 96.
    dpi_ = SupportedScaleOr96(dpi, DpiErrorTrace());
    ApplyScale();
}

void CWindowBase::ApplyScale() {
    if (!root_) return;
    // Setting a style sheet polishes every widget of the window again (all
    // the device pages too), even when it is the same sheet: the window is
    // fitted to its monitor several times during start-up at one scale.
    const QString sheet = Skin::Instance().StyleSheet(dpi_);
    if (styleSheet() != sheet) setStyleSheet(sheet);
    // ScaleWidgetTree works from the base values stored on the first scale, so repeated calls at
    // different scales do not compound.
    ScaleWidgetTree(root_, dpi_);
    ApplyScaledSize();
}

// Example: a 400x300 layout at 120 dpi gives (48000+48)/96 = 500 by (36000+48)/96 = 375.
void CWindowBase::ApplyScaledSize() { resize(Scaled(baseSize_, dpi_)); }

void CWindowBase::ReloadText() {
    if (!root_) return;
    ApplyTextId(root_);
    for (QWidget* w : root_->findChildren<QWidget*>()) ApplyTextId(w);
    // Names made of texts (and of labels' texts) follow the language.
    NameControls(root_);
}

void CWindowBase::ReloadTextOfAllWindows() {
    // Reaches every live window, because constructors add themselves to the list and destructors
    // remove themselves.
    for (CWindowBase* window : Windows()) window->ReloadText();
}

void CWindowBase::SetTextId(QWidget* control, const QString& textId) {
    if (!control) return;
    // Stored as a property, so a later ReloadText applies the text again in the new language.
    control->setProperty("textId", textId);
    ApplyTextId(control);
    NameControl(control);
}

void CWindowBase::DeliverNotify(TNotifyUI& msg) { Notify(msg); }

void CWindowBase::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Escape with any modifier goes on to QWidget's default handling.
    if (key == Qt::Key_Escape && ClosesOnEscape() && event->modifiers() == Qt::NoModifier) {
        OnSystemClose();
        return;
    }
    // Buttons outside a dialog ignore Enter; here it activates them as Space does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // Only this window's focused button is clicked. A disabled or hidden button, or a held
        // (auto-repeating) key, falls through to default handling.
        auto* button = qobject_cast<QAbstractButton*>(focusWidget());
        if (button && button->isEnabled() && button->isVisible()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void CWindowBase::closeEvent(QCloseEvent* event) {
    // Close() hides the window; only a request from outside lands here.
    event->ignore();
    OnSystemClose();
}

bool CWindowBase::eventFilter(QObject* watched, QEvent* event) {
    // Root resizes are reported only after "windowinit", with the window's width and height in
    // wParam and lParam.
    if (event->type() == QEvent::Resize && watched == root_ && initDelivered_) {
        TNotifyUI msg{QString::fromLatin1(notify::kWindowSize), root_, root_->objectName(), width(), height()};
        DeliverNotify(msg);
    } else if (event->type() == QEvent::MouseButtonPress && watched->property("dragArea").toBool()) {
        // Frameless windows move by their caption area.
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && windowHandle()) {
            // The window system takes over the move. Returning true consumes the press, so the
            // drag-area widget does not handle it too.
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pinecrest::ui
