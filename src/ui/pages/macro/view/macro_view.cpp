/*
 * Fills and reads the widgets of the macro page, each found by its control name: the macro name
 * list, the step rows and the recording controls. Each step is a list item carrying a row widget
 * with a name label, an action label and a delay edit. ShowSteps rebuilds all rows, while
 * InsertRow and ShowRow handle one, and ReadSteps copies typed delays and the selection back into
 * the StepList. The list's signals are blocked while the code changes it, and the list is bound
 * once so that activating a row becomes a notification of that row.
 */
#include "ui/pages/macro/view/macro_view.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>

#include "core/features/macro_editor/step_display.h"
#include "ui/kit/notify.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"
#include "ui/pages/macro/macro_controls.h"

namespace pinecrest::ui {

namespace me = features::macro_editor;
namespace mc = macro_controls;

namespace {

// Used for both the row widget and its item's size hint, so the two heights agree.
constexpr int kRowHeight = 30;
// Dynamic property marking a step list whose signals are already connected, so repeated ShowSteps
// or InsertRow calls don't connect them twice.
constexpr char kRowsBound[] = "_pcMacroRowsBound";

QString Text(std::string_view id) {
    // The id is passed with its length, since a string_view need not end in a null character.
    return Skin::Instance().Text(QString::fromLatin1(id.data(), static_cast<qsizetype>(id.size())));
}

void SetStyleName(QWidget* w, const char* style) {
    w->setProperty("styleName", QLatin1String(style));
    // Setting the property alone doesn't restyle the widget; unpolish then polish makes
    // style-sheet selectors on styleName apply again.
    w->style()->unpolish(w);
    w->style()->polish(w);
}

// The row's labels and delay edit show `step`.
void FillRow(QWidget* row, const me::MacroEvent& step) {
    const me::StepDisplay shown = me::DescribeStep(step);
    auto* name = row->findChild<QLabel*>(QStringLiteral("macro_step_name"));
    auto* action = row->findChild<QLabel*>(QStringLiteral("macro_step_action"));
    auto* delay = row->findChild<QLineEdit*>(QLatin1String(mc::kDelayEdit));
    // A row missing any of its three children is left as it is.
    if (!name || !action || !delay) return;
    // An empty name id gives a blank label instead of a skin lookup.
    name->setText(shown.nameId.empty() ? QString() : Text(shown.nameId));
    SetStyleName(name, shown.mouse ? "macro_label_mouse_style" : "macro_label_keyboard_style");
    switch (shown.action) {
        case me::StepAction::Press:
            action->setText(Text("macro_step_press_text"));
            SetStyleName(action, "macro_label_down_style");
            break;
        case me::StepAction::Release:
            action->setText(Text("macro_step_release_text"));
            SetStyleName(action, "macro_label_up_style");
            break;
        case me::StepAction::Distance:
            // A distance step shows its number, for example 10, instead of a press or release
            // text.
            action->setText(QString::number(shown.distance));
            SetStyleName(action, "macro_label_text_style");
            break;
        case me::StepAction::None:
            action->clear();
            SetStyleName(action, "macro_label_text_style");
            break;
    }
    // The edit's signals are blocked while its text is set, so this change is not reported like
    // typing.
    const QSignalBlocker block(delay);
    delay->setText(QString::number(step.delay));
}

QWidget* MakeRow() {
    auto* row = new QWidget;
    row->setObjectName(QLatin1String(mc::kStepRow));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    auto* name = new QLabel(row);
    name->setObjectName(QStringLiteral("macro_step_name"));
    auto* action = new QLabel(row);
    action->setObjectName(QStringLiteral("macro_step_action"));
    auto* delay = new QLineEdit(row);
    delay->setObjectName(QLatin1String(mc::kDelayEdit));
    // Six characters and the validator keep the delay between 0 and 65535.
    delay->setMaxLength(6);
    delay->setValidator(new QIntValidator(0, 65535, delay));
    delay->setFixedSize(64, 25);
    delay->setAccessibleName(Skin::Instance().Text(QStringLiteral("macro_delay_text")));
    delay->setToolTip(delay->accessibleName());
    delay->setStyleSheet(QStringLiteral("background-color: #444444;"));
    // Name and action share the free width 3 to 2; the delay edit keeps its fixed size.
    layout->addWidget(name, 3, Qt::AlignVCenter);
    layout->addWidget(action, 2, Qt::AlignVCenter);
    layout->addWidget(delay, 0, Qt::AlignVCenter);
    row->setFixedHeight(kRowHeight);
    return row;
}

// The selected row's texts stay readable on the selection colour.
void MarkSelectedRow(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) {
        QWidget* row = list->itemWidget(list->item(i));
        const bool selected = list->item(i)->isSelected();
        // Rows whose stepSelected property already matches are skipped, so only rows whose state
        // changed are repolished.
        if (!row || row->property("stepSelected").toBool() == selected) continue;
        row->setProperty("stepSelected", selected);
        // Labels are repolished so style rules depending on stepSelected take effect.
        for (QLabel* label : row->findChildren<QLabel*>()) {
            label->style()->unpolish(label);
            label->style()->polish(label);
        }
    }
}

// The list reports a row's activation (double click, Enter, the context
// menu key or a right click) as the row's own notification.
void BindRows(QListWidget* list) {
    if (list->property(kRowsBound).toBool()) return;
    list->setProperty(kRowsBound, true);
    // A custom context menu policy makes right clicks and the context menu key emit
    // customContextMenuRequested instead of showing a default menu.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto activate = [list](QListWidgetItem* item) {
        if (!item) return;
        // The row index travels as the notification's argument.
        if (QWidget* row = list->itemWidget(item)) EmitNotify(row, notify::kItemActivate, list->row(item));
    };
    QObject::connect(list, &QListWidget::itemActivated, list, activate);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] { MarkSelectedRow(list); });
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [list, activate](const QPoint& at) {
        QListWidgetItem* item = list->itemAt(at);
        if (!item) return;
        // The clicked row becomes current before activation, so the step menu acts on the row
        // under the cursor.
        list->setCurrentItem(item);
        activate(item);
    });
}

void AddRow(QListWidget* list, int at, const me::MacroEvent& step) {
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(0, kRowHeight));
    list->insertItem(at, item);
    QWidget* row = MakeRow();
    FillRow(row, step);
    list->setItemWidget(item, row);
    BindNotifications(row);
}

}  // namespace

QListWidget* MacroView::StepList() const { return qobject_cast<QListWidget*>(Find(mc::kStepList)); }
QWidget* MacroView::StopButton() const { return Find(mc::kStopRecording); }

void MacroView::ShowMacros(const me::MacroPageModel& model) {
    auto* list = qobject_cast<QListWidget*>(Find(mc::kNameList));
    const int selected = model.SelectedMacro();
    if (list) {
        // Signals are blocked so refilling the list isn't reported as the user choosing a macro.
        const QSignalBlocker block(list);
        list->clear();
        for (const auto& entry : model.Macros()) {
            auto* item = new QListWidgetItem(QString::fromStdString(entry.name), list);
            // Each item keeps the macro's guid under Qt::UserRole next to its shown name.
            item->setData(Qt::UserRole, QString::fromStdString(entry.guid));
        }
        list->setCurrentRow(selected);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(Find(mc::kNameEdit))) {
        edit->setText(selected >= 0 ? QString::fromStdString(model.Macros()[static_cast<size_t>(selected)].name)
                                    : QStringLiteral(" "));
    }
    const bool any = selected >= 0;
    // The step tools, move tools, export, delete and rename controls are usable only while a macro
    // is selected.
    for (const char* name : {mc::kStepTools, mc::kMoveTools, mc::kExport, mc::kDelete, mc::kRename}) {
        if (QWidget* w = Find(name)) w->setEnabled(any);
    }
}

void MacroView::ShowSteps(const me::StepList& steps) {
    QListWidget* list = StepList();
    if (!list) return;
    BindRows(list);
    const QSignalBlocker block(list);
    // Updates are off during the rebuild so the list isn't repainted for each added row.
    list->setUpdatesEnabled(false);
    list->clear();
    for (size_t i = 0; i < steps.Size(); ++i) AddRow(list, static_cast<int>(i), steps.Steps()[i]);
    list->setUpdatesEnabled(true);
    // The selection is applied again because clearing the list dropped it.
    ShowSelection(steps.Selected());
}

void MacroView::InsertRow(const me::StepList& steps, int row) {
    QListWidget* list = StepList();
    // The step at index row must already be in the StepList; it is inserted at the same position
    // in the list.
    if (!list || row < 0 || static_cast<size_t>(row) >= steps.Size()) return;
    BindRows(list);
    const QSignalBlocker block(list);
    AddRow(list, row, steps.Steps()[static_cast<size_t>(row)]);
}

void MacroView::ShowRow(const me::StepList& steps, int row) {
    QListWidget* list = StepList();
    // The row must exist in both the list and the StepList.
    if (!list || row < 0 || row >= list->count() || static_cast<size_t>(row) >= steps.Size()) return;
    if (QWidget* w = list->itemWidget(list->item(row))) FillRow(w, steps.Steps()[static_cast<size_t>(row)]);
}

void MacroView::ShowSelection(int row) {
    QListWidget* list = StepList();
    if (!list) return;
    const QSignalBlocker block(list);
    // An out-of-range row, such as -1, clears both the current row and the selection.
    if (row < 0 || row >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
    } else {
        list->setCurrentRow(row);
    }
    // Called directly because the blocked signals keep the itemSelectionChanged handler from
    // running.
    MarkSelectedRow(list);
}

void MacroView::ScrollToSelection() {
    if (QListWidget* list = StepList(); list && list->currentItem()) list->scrollToItem(list->currentItem());
}

void MacroView::ReadSteps(me::StepList& steps) const {
    QListWidget* list = StepList();
    if (!list) return;
    // Only as many rows are read as the shorter of the list and the StepList holds.
    for (int i = 0; i < list->count() && static_cast<size_t>(i) < steps.Size(); ++i) {
        QWidget* row = list->itemWidget(list->item(i));
        auto* delay = row ? row->findChild<QLineEdit*>(QLatin1String(mc::kDelayEdit)) : nullptr;
        if (!delay) continue;
        // An empty delay counts as 0 and says so.
        if (delay->text().trimmed().isEmpty()) delay->setText(QStringLiteral("0"));
        steps.SetDelay(static_cast<size_t>(i), macros::ParseDelayText(delay->text().toStdString()));
    }
    const QListWidgetItem* current = list->currentItem();
    // The current item counts only when it is also selected; otherwise the StepList gets -1.
    steps.Select(current && current->isSelected() ? list->row(current) : -1);
}

QString MacroView::ConstantDelayText() const {
    auto* edit = qobject_cast<QLineEdit*>(Find(mc::kConstantDelay));
    return edit ? edit->text() : QString();
}

void MacroView::SetConstantDelayText(const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(Find(mc::kConstantDelay))) {
        edit->setText(text);
        // The cursor goes to the end of the new text.
        edit->setCursorPosition(static_cast<int>(text.size()));
    }
}

bool MacroView::ConstantTimeChecked() const {
    auto* check = qobject_cast<QAbstractButton*>(Find(mc::kConstantTime));
    return check && check->isChecked();
}

QString MacroView::MoveDistanceText(int direction) const {
    // Only directions 0 to 3 have an edit; anything else gives an empty string.
    if (direction < 0 || direction > 3) return {};
    // Without a finder the edit is null and the text is empty.
    auto* edit = qobject_cast<QLineEdit*>(find_ ? find_(QLatin1String(mc::kMoveEdits[direction])) : nullptr);
    return edit ? edit->text() : QString();
}

QString MacroView::NameText() const {
    auto* edit = qobject_cast<QLineEdit*>(Find(mc::kNameEdit));
    return edit ? edit->text() : QString();
}

void MacroView::SetRecordingControls(bool enabled) {
    if (QWidget* tab = Find(mc::kNameTab)) tab->setEnabled(enabled);
    if (QListWidget* list = StepList()) {
        // The steps stay readable while they come in; only clicks are refused.
        list->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
        list->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    }
    for (const char* name : {mc::kStepEdits, mc::kDelayEdits, mc::kSave, mc::kCancel}) {
        if (QWidget* w = Find(name)) w->setEnabled(enabled);
    }
    // Start is shown while controls are enabled and stop while they are not, so exactly one of
    // them is visible when both exist.
    if (QWidget* start = Find(mc::kStartRecording)) start->setVisible(enabled);
    if (QWidget* stop = Find(mc::kStopRecording)) stop->setVisible(!enabled);
}

void MacroView::ShowOwnWindowNotice(bool shown) {
    if (QWidget* notice = Find(mc::kHookNotice)) notice->setVisible(shown);
}

}  // namespace pinecrest::ui
