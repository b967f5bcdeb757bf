/*
 * Gives the program's interactive controls accessible names and a Tab order that follows their
 * place on screen. An application-wide event filter names each widget when it is polished or its
 * tooltip changes. It also queues the widget's window for a Tab-order pass, which runs once per
 * window on the next event-loop turn through a zero-interval timer. Names come from a fixed chain
 * of sources, and the first one that yields text wins. A stored property remembers the name last
 * set here, so names set by other code are kept.
 */
#include "ui/kit/accessible_names.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include "ui/kit/control_name.h"
#include "ui/kit/skin.h"

namespace pinecrest::ui {
namespace {

// The name this module gave a control last; a different accessible name was
// set by the code and is left alone.
constexpr char kAutoName[] = "_pcA11yAutoName";
// Language texts under this prefix name a control by its object name, or by the prefix part of a
// split name, with %1 filled by the index plus one.
constexpr char kAutoPrefix[] = "a11y_";

QString LanguageText(const QString& id) {
    const LanguageTexts& texts = Skin::Instance().Texts();
    return texts.Has(id) ? texts.Text(id) : QString();
}

// Walks up to the window: a widget inside a spin box, combo, item view or text edit is part of
// that control and is not named or ordered on its own.
bool IsPartOfCompound(const QWidget* widget) {
    for (const QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p)) {
            return true;
        }
    }
    return false;
}

// Where the name comes from; a button's own text is read by Qt itself.
struct Naming {
    QString name;
    // Set when the name is a button's text: NameControl then clears the accessible name rather
    // than copying text that Qt already reads from the button.
    bool liveText = false;
    QLabel* label = nullptr;  // the label in the row the name was taken from
};

// Keeps the text before the first line break, trimmed; a tooltip "Speed\nHigher is faster" gives
// "Speed".
QString FirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return (end < 0 ? text : text.left(end)).trimmed();
}

// The label just before `widget` in the layout that holds it (spacers skipped).
QLabel* PrecedingLabel(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent || !parent->layout()) return {};
    // Nested layouts: find the one holding the widget.
    QList<QLayout*> pending{parent->layout()};
    while (!pending.isEmpty()) {
        QLayout* layout = pending.takeFirst();
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->layout()) pending.append(item->layout());
            if (item->widget() != widget) continue;
            // Only the nearest non-spacer item counts; if it is a widget other than a label, or a
            // layout, the result is null.
            for (int j = i - 1; j >= 0; --j) {
                QLayoutItem* before = layout->itemAt(j);
                if (before->spacerItem()) continue;
                return qobject_cast<QLabel*>(before->widget());
            }
            return nullptr;
        }
    }
    return nullptr;
}

Naming NamingOf(const QWidget* widget) {
    const QVariant nameId = widget->property("nameId");
    if (nameId.isValid()) {
        const QString text = LanguageText(nameId.toString());
        if (!text.isEmpty()) return {text};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (!button->text().trimmed().isEmpty()) return {QString(button->text()).remove(QLatin1Char('&')), true};
    }
    const QVariant legend = widget->property("legend");
    if (legend.isValid() && !legend.toString().trimmed().isEmpty()) return {legend.toString().trimmed()};
    if (const auto* box = qobject_cast<const QGroupBox*>(widget); box && !box->title().isEmpty()) return {box->title()};
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget); edit && !edit->placeholderText().isEmpty())
        return {edit->placeholderText()};
    if (const QString tip = FirstLine(widget->toolTip()); !tip.isEmpty()) return {tip};
    const QVariant nameFrom = widget->property("nameFrom");
    if (nameFrom.isValid() && widget->parentWidget()) {
        const auto* label = widget->parentWidget()->findChild<QLabel*>(nameFrom.toString());
        const QString shown = label ? FirstLine(label->text()) : QString();
        if (!shown.isEmpty()) {
            const QString format = LanguageText(widget->property("nameFormatId").toString());
            return {format.contains(QLatin1String("%1")) ? format.arg(shown) : shown};
        }
    }
    const QString objectName = widget->objectName();
    if (!objectName.isEmpty()) {
        if (QString text = LanguageText(QLatin1String(kAutoPrefix) + objectName); !text.isEmpty()) return {text};
        SplitName split;
        if (SplitControlName(objectName, split)) {
            const QString format = LanguageText(QLatin1String(kAutoPrefix) + split.prefix);
            // For example, a split name with index 2 and the format "Slot %1" gives "Slot 3"; a
            // format without %1 is used unchanged.
            if (!format.isEmpty()) return {format.contains(QLatin1String("%1")) ? format.arg(split.index + 1) : format};
        }
    }
    QLabel* label = PrecedingLabel(widget);
    // The preceding label is the last resort; it is returned as well so NameControl can make it
    // the control's buddy. The name is empty when there is no such label.
    return {label ? FirstLine(label->text()) : QString(), false, label};
}

// Whether Tab should not descend into the control's children.
bool IsLeafControl(const QWidget* widget) {
    // A checkable group box takes focus itself, yet Tab still reaches its children.
    return IsInteractiveControl(widget) && !qobject_cast<const QGroupBox*>(widget);
}

void AppendLayoutWidgets(QLayout* layout, QList<QWidget*>& out) {
    QList<QLayoutItem*> items;
    for (int i = 0; i < layout->count(); ++i) items.append(layout->itemAt(i));
    // A reversed box layout shows its items in the opposite order of their indices, so the list is
    // reversed to match what the user sees.
    if (const auto* box = qobject_cast<QBoxLayout*>(layout)) {
        if (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop)
            std::reverse(items.begin(), items.end());
    }
    for (QLayoutItem* item : items) {
        if (QWidget* w = item->widget()) out.append(w);
        else if (QLayout* nested = item->layout()) AppendLayoutWidgets(nested, out);
    }
}

// Freely placed children in reading order: rows from the top (a child whose
// middle lies within the row's first child belongs to that row), left to
// right within a row.
void SortByRows(QList<QWidget*>& widgets) {
    std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().center().y() < b->geometry().center().y();
    });
    QList<QWidget*> sorted;
    qsizetype start = 0;
    while (start < widgets.size()) {
        const QRect first = widgets[start]->geometry();
        qsizetype end = start + 1;
        while (end < widgets.size() && widgets[end]->geometry().center().y() <= first.bottom()) ++end;
        QList<QWidget*> row = widgets.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(),
                         [](const QWidget* a, const QWidget* b) { return a->geometry().x() < b->geometry().x(); });
        sorted.append(row);
        start = end;
    }
    widgets = sorted;
}

void CollectInOrder(QWidget* widget, QList<QWidget*>& out) {
    // A control is collected before its children, and a leaf control ends the descent so its inner
    // parts are never visited.
    if (IsInteractiveControl(widget)) out.append(widget);
    if (IsLeafControl(widget)) return;
    QList<QWidget*> children;
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow()) children.append(w);
    }
    QList<QWidget*> ordered;
    if (widget->layout()) AppendLayoutWidgets(widget->layout(), ordered);
    QList<QWidget*> rest;
    for (QWidget* w : children) {
        if (!ordered.contains(w)) rest.append(w);
    }
    SortByRows(rest);
    for (QWidget* w : ordered) {
        // Only this widget's direct children are descended into here; children outside the layout
        // follow after, in row order.
        if (w->parentWidget() == widget) CollectInOrder(w, out);
    }
    for (QWidget* w : rest) CollectInOrder(w, out);
}

// Keeps names and Tab order up to date as controls appear and change.
class NamingWatcher : public QObject {
public:
    explicit NamingWatcher(QObject* parent) : QObject(parent) {
        flush_.setSingleShot(true);
        flush_.setInterval(0);
        connect(&flush_, &QTimer::timeout, this, [this] {
            // Taken out before the loop, so windows queued meanwhile wait for the next timer run;
            // windows deleted since they were queued are skipped.
            const auto windows = std::move(pending_);
            pending_.clear();
            for (const QPointer<QWidget>& window : windows) {
                if (window) OrderTabsVisually(window);
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Only polishing and tooltip changes matter, since the tooltip is one source of names;
        // every event is still passed on.
        if (type != QEvent::Polish && type != QEvent::ToolTipChange) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        NameControl(widget);
        if (type == QEvent::Polish) ScheduleOrder(widget->window());
        return false;
    }

private:
    void ScheduleOrder(QWidget* window) {
        // Only the program's own windows; menus and popups keep Qt's order.
        if (!window || !window->inherits("pinecrest::ui::CWindowBase")) return;
        // A window already waiting is not queued twice, and restarting the timer merges many
        // polishes in one turn into one pass per window.
        for (const QPointer<QWidget>& p : pending_) {
            if (p == window) return;
        }
        pending_.append(window);
        flush_.start();
    }

    QList<QPointer<QWidget>> pending_;
    QTimer flush_;
};

}  // namespace

bool IsInteractiveControl(const QWidget* widget) {
    if (!widget || widget->isWindow() || IsPartOfCompound(widget)) return false;
    if (qobject_cast<const QScrollBar*>(widget)) return false;  // operated with the content's keys
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->isCheckable();
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
        qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
        qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QTabBar*>(widget)) {
        return true;
    }
    // Controls of the program's own that take the keyboard.
    if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget)) return false;
    // A label or scroll area is never counted, even when it takes Tab focus; any other widget
    // counts when its focus policy includes Tab.
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

QString AutomaticAccessibleName(const QWidget* widget) { return widget ? NamingOf(widget).name : QString(); }

void NameControl(QWidget* widget) {
    if (!IsInteractiveControl(widget)) return;
    const QString current = widget->accessibleName();
    const QString ours = widget->property(kAutoName).toString();
    if (!current.isEmpty() && current != ours) {
        // A layout may give a language text id as the name: it becomes the
        // control's name id and is translated from now on.
        const bool looksLikeId = current.contains(QLatin1Char('_')) && !current.contains(QLatin1Char(' '));
        if (!looksLikeId || widget->property("nameId").isValid() || !Skin::Instance().Texts().Has(current)) return;
        widget->setProperty("nameId", current);
    }
    const Naming naming = NamingOf(widget);
    // The label that names a control is its "labelled by" too (on Linux a
    // screen reader takes a combo's label from there: its name is its value).
    if (naming.label && !naming.label->buddy()) naming.label->setBuddy(widget);
    const QString name = naming.liveText ? QString() : naming.name;
    if (name != current) widget->setAccessibleName(name);
    // Recording the name set here lets the next call tell it apart from a name set by other code,
    // which is then left alone.
    widget->setProperty(kAutoName, name);
}

void NameControls(QWidget* root) {
    if (!root) return;
    NameControl(root);
    // findChildren searches recursively, so every descendant is named, not only the direct
    // children.
    for (QWidget* w : root->findChildren<QWidget*>()) NameControl(w);
}

QList<QWidget*> VisualTabOrder(QWidget* root) {
    QList<QWidget*> order;
    if (root) CollectInOrder(root, order);
    return order;
}

void OrderTabsVisually(QWidget* root) {
    const QList<QWidget*> order = VisualTabOrder(root);
    // Links each control to the next; with fewer than two controls nothing is set.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void InstallAccessibleNaming() {
    // Parented to the application and kept in a static, so only one watcher is ever installed; a
    // call while it exists, or before an application exists, does nothing.
    static QPointer<NamingWatcher> watcher;
    if (watcher || !qApp) return;
    watcher = new NamingWatcher(qApp);
    qApp->installEventFilter(watcher);
}

}  // namespace pinecrest::ui
