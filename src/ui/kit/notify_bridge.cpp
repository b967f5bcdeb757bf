/*
 * Connects Qt widget signals to window notifications. BindNotifications walks a control and its
 * subtree, and BindOne wires each widget once according to its kind. Every handler ends in
 * EmitNotify, which climbs the parent chain to the nearest CWindowBase and hands it a TNotifyUI
 * carrying the sender's object name. One shared event filter adds setfocus and killfocus for
 * combos and line edits. A control with no CWindowBase above it sends nothing.
 */
#include "ui/kit/notify_bridge.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

#include "ui/kit/notify.h"
#include "ui/kit/window_base.h"

namespace pinecrest::ui {
namespace {

// Dynamic property that marks a bound widget. Without it, binding the same tree again would
// connect every handler twice and send each notification twice.
constexpr char kBound[] = "_pcNotifyBound";

// One filter for the whole process: focus changes of bound controls.
class FocusNotifier : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                EmitNotify(widget, event->type() == QEvent::FocusIn ? notify::kSetFocus : notify::kKillFocus);
            }
        }
        // Returning false lets the focus event reach the widget as usual.
        return false;
    }
};

FocusNotifier& Focus() {
    static FocusNotifier notifier;
    return notifier;
}

void BindOne(QWidget* w) {
    if (w->property(kBound).toBool()) return;
    w->setProperty(kBound, true);
    // The casts are tried in this order, and only the first match is wired.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Each connection uses the control as its context, so it ends when the control is
        // destroyed.
        QObject::connect(button, &QAbstractButton::clicked, button, [button] { EmitNotify(button, notify::kClick); });
        if (button->isCheckable()) {
            QObject::connect(button, &QAbstractButton::toggled, button,
                             [button](bool on) { EmitNotify(button, notify::kSelectChanged, on ? 1 : 0); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QObject::connect(combo, &QComboBox::activated, combo,
                         [combo](int index) { EmitNotify(combo, notify::kItemSelect, index); });
        combo->installEventFilter(&Focus());
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // currentRowChanged reports -1 when the list has no current row, and the window gets that
        // -1 as wParam.
        QObject::connect(list, &QListWidget::currentRowChanged, list,
                         [list](int row) { EmitNotify(list, notify::kItemSelect, row); });
        QObject::connect(list, &QListWidget::itemClicked, list,
                         [list](QListWidgetItem* item) { EmitNotify(list, notify::kItemClick, list->row(item)); });
        QObject::connect(list, &QListWidget::itemActivated, list,
                         [list](QListWidgetItem* item) { EmitNotify(list, notify::kItemActivate, list->row(item)); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [list](QListWidgetItem* item) { EmitNotify(list, notify::kDoubleClick, list->row(item)); });
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        // Dragging reports every position; the value counts once the handle
        // is let go (or when it moved without a drag: keys, page clicks).
        QObject::connect(slider, &QAbstractSlider::sliderMoved, slider,
                         [slider](int value) { EmitNotify(slider, notify::kMoveValueChanged, value); });
        QObject::connect(slider, &QAbstractSlider::sliderReleased, slider,
                         [slider] { EmitNotify(slider, notify::kValueChanged, slider->value()); });
        QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [slider](int value) {
            // While the handle is held, valueChanged is skipped. A drag therefore gives one
            // valuechanged, from sliderReleased, instead of one per step.
            if (!slider->isSliderDown()) EmitNotify(slider, notify::kValueChanged, value);
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { EmitNotify(edit, notify::kTextChanged); });
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] { EmitNotify(edit, notify::kReturn); });
        edit->installEventFilter(&Focus());
    }
}

}  // namespace

void BindNotifications(QWidget* control) {
    if (!control) return;
    BindOne(control);
    // findChildren searches recursively, so nested controls are bound too.
    for (QWidget* child : control->findChildren<QWidget*>()) BindOne(child);
}

CWindowBase* OwningWindow(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (auto* window = qobject_cast<CWindowBase*>(w)) return window;
    }
    return nullptr;
}

void EmitNotify(QWidget* sender, const char* type, qintptr wParam, qintptr lParam) {
    CWindowBase* window = OwningWindow(sender);
    if (!window) return;
    // The sender's name is copied now, so From() still works after the sender is destroyed and
    // pSender has become null.
    TNotifyUI msg{QString::fromLatin1(type), sender, sender ? sender->objectName() : QString(), wParam, lParam};
    window->DeliverNotify(msg);
}

}  // namespace pinecrest::ui
