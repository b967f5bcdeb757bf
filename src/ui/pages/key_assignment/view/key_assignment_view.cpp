/*
 * Keeps the key assignment editor's controls in step with an EditorState. Fill loads the lists:
 * the function list with each kind stored as item data, the translated key code tables, the fixed
 * direction, gun and play mode texts, and the device's macro names. Show writes every field into
 * the controls with signals blocked, so it never triggers a route. Read copies the controls back
 * into a given state and leaves a field as it was when its control is missing or of another type.
 * Fill has to run before Show, because Show picks most items by position, and a position past a
 * combo's items shows no selection.
 */
#include "ui/pages/key_assignment/view/key_assignment_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QWidget>

#include "core/keycodes/key_code_tables.h"
#include "ui/kit/skin.h"
#include "ui/pages/key_assignment/key_assignment_controls.h"

namespace pinecrest::ui {

namespace ka = features::key_assignment;
namespace kc = key_controls;

namespace {

// The id is passed with its length, so it need not end in a null character.
QString Text(std::string_view id) {
    return Skin::Instance().Text(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())));
}

// The function list's item texts, by kind.
constexpr const char* kKindTextIds[ka::kind::kCount] = {
    "key_function_default", "key_function_mouse",    "key_function_swing",    "key_function_wheel",
    "key_function_dpi",     "key_function_fire",     "key_function_keyboard", "key_function_media",
    "key_function_system",  "key_function_macro",    "key_function_gun",      "key_function_shortcut",
};
// The play mode combo lists its items in this order, so e.playMode is a position in this array.
constexpr const char* kPlayModeTextIds[] = {"macro_play_once_text", "macro_play_hold_text",
                                            "macro_play_toggle_text", "macro_play_loop_text",
                                            "macro_play_times_text"};

// Produces one translated item per table row, so a combo index equals the row's index in its
// table.
void FillTable(QComboBox* combo, std::span<const keycodes::KeyCodeRow> rows) {
    if (!combo) return;
    const QSignalBlocker block(combo);
    combo->clear();
    for (const auto& row : rows) combo->addItem(Text(row.languageId));
}

void FillTexts(QComboBox* combo, std::initializer_list<QString> texts) {
    if (!combo) return;
    const QSignalBlocker block(combo);
    combo->clear();
    for (const QString& t : texts) combo->addItem(t);
}

// Example: on a combo with 4 items, an index of 4 or more becomes -1, which means no item is
// selected.
void SetIndex(QWidget* w, int index) {
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo) return;
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

void SetText(QWidget* w, const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit) return;
    const QSignalBlocker block(edit);
    edit->setText(QString::fromStdString(text));
}

// A combo with nothing selected copies -1. A widget that is not a combo leaves `into` unchanged.
void ReadIndex(const QWidget* w, int& into) {
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) into = combo->currentIndex();
}

void ReadText(const QWidget* w, std::string& into) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) into = edit->text().toStdString();
}

}  // namespace

// Each list is cleared and rebuilt with its signals blocked, so filling sends no selection
// notices.
void KeyAssignmentView::Fill(ka::PageMode mode, const std::vector<std::string>& macroNames) {
    if (auto* function = qobject_cast<QComboBox*>(Find(kc::kFunction))) {
        const QSignalBlocker block(function);
        function->clear();
        // Each item carries its kind as data. Show and Read go through findData and currentData
        // rather than positions.
        for (int k = 0; k < ka::kind::kCount; ++k) function->addItem(Text(kKindTextIds[k]), k);
        // Kinds the device has not stay in the list (a stored code of that kind
        // is still shown) but cannot be picked.
        auto* view = qobject_cast<QListView*>(function->view());
        // Rows are hidden only in the popup list, and only when the view is a QListView.
        for (int k = 0; k < ka::kind::kCount; ++k)
            if (view) view->setRowHidden(k, !ka::IsKindOffered(mode, k));
    }
    FillTable(qobject_cast<QComboBox*>(Find(kc::kMouseButton)), keycodes::MouseButtonTable());
    FillTable(qobject_cast<QComboBox*>(Find(kc::kDpi)), keycodes::DpiActionTable());
    FillTable(qobject_cast<QComboBox*>(Find(kc::kMedia)), keycodes::MediaKeyTable());
    FillTable(qobject_cast<QComboBox*>(Find(kc::kSystem)), keycodes::SystemKeyTable());
    FillTable(qobject_cast<QComboBox*>(Find(kc::kShortcut)), keycodes::ShortcutTable());
    FillTexts(qobject_cast<QComboBox*>(Find(kc::kSwingDirection)),
              {Text(keycodes::caption_id::kSwingLeft), Text(keycodes::caption_id::kSwingRight)});
    FillTexts(qobject_cast<QComboBox*>(Find(kc::kWheelDirection)),
              {Text(keycodes::caption_id::kWheelUp), Text(keycodes::caption_id::kWheelDown)});
    FillTexts(qobject_cast<QComboBox*>(Find(kc::kGun)),
              {Text(keycodes::caption_id::kGun[0]), Text(keycodes::caption_id::kGun[1]),
               Text(keycodes::caption_id::kGun[2]), Text(keycodes::caption_id::kGun[3])});
    FillTexts(qobject_cast<QComboBox*>(Find(kc::kPlayMode)),
              {Text(kPlayModeTextIds[0]), Text(kPlayModeTextIds[1]), Text(kPlayModeTextIds[2]),
               Text(kPlayModeTextIds[3]), Text(kPlayModeTextIds[4])});
    if (auto* macros = qobject_cast<QComboBox*>(Find(kc::kMacro))) {
        const QSignalBlocker block(macros);
        macros->clear();
        for (const auto& name : macroNames) macros->addItem(QString::fromStdString(name));
        // No macro is chosen until Show sets e.macro.
        macros->setCurrentIndex(-1);
    }
}

void KeyAssignmentView::Show(const ka::EditorState& e) {
    // The editor and the "select a key" hint are always shown opposite to each other.
    if (QWidget* editor = Find(kc::kEditor)) editor->setVisible(e.visible);
    if (QWidget* hint = Find(kc::kSelectHint)) hint->setVisible(!e.visible);
    if (auto* function = qobject_cast<QComboBox*>(Find(kc::kFunction))) {
        const QSignalBlocker block(function);
        // findData gives -1 for a kind that is not in the list, which leaves the function combo
        // blank.
        function->setCurrentIndex(function->findData(e.kind));
    }
    if (auto* tabs = qobject_cast<QStackedWidget*>(Find(kc::kFunctionTabs)))
        if (e.kind >= 0 && e.kind < tabs->count()) tabs->setCurrentIndex(e.kind);
    SetIndex(Find(kc::kMouseButton), e.mouseButton);
    SetIndex(Find(kc::kSwingDirection), e.swingDirection);
    SetText(Find(kc::kSwingCount), e.swingCount);
    SetText(Find(kc::kSwingDelay), e.swingDelay);
    SetText(Find(kc::kSwingSpeed), e.swingSpeed);
    SetIndex(Find(kc::kWheelDirection), e.wheelDirection);
    SetText(Find(kc::kWheelCount), e.wheelCount);
    SetText(Find(kc::kWheelDelay), e.wheelDelay);
    SetText(Find(kc::kWheelSpeed), e.wheelSpeed);
    SetIndex(Find(kc::kDpi), e.dpiAction);
    SetText(Find(kc::kFireInterval), e.fireInterval);
    SetText(Find(kc::kFireCount), e.fireCount);
    // Example: modifierOption 2 checks option 2 and clears the other four. A value outside 0 to 4
    // clears all five.
    for (int n = 0; n < kc::kModifierOptions; ++n) {
        auto* option = qobject_cast<QAbstractButton*>(find_(QLatin1String(kc::kModifier) + QString::number(n)));
        if (!option) continue;
        const QSignalBlocker block(option);
        // Exclusive groups refuse to clear their checked button; clearing all
        // five ("no option") needs the exclusivity off for a moment.
        const bool exclusive = option->autoExclusive();
        option->setAutoExclusive(false);
        option->setChecked(n == e.modifierOption);
        option->setAutoExclusive(exclusive);
    }
    SetText(Find(kc::kKeyText), e.keyText);
    SetIndex(Find(kc::kMedia), e.media);
    SetIndex(Find(kc::kSystem), e.system);
    SetIndex(Find(kc::kMacro), e.macro);
    SetIndex(Find(kc::kPlayMode), e.playMode);
    if (QWidget* repeat = Find(kc::kRepeatArea)) repeat->setVisible(e.repeatVisible);
    SetText(Find(kc::kRepeatCount), e.repeatCount);
    SetIndex(Find(kc::kGun), e.gun);
    SetIndex(Find(kc::kShortcut), e.shortcut);
}

// Takes the state by value and returns it with fields overwritten from the controls that exist.
// visible, modifierOption and keyText are not read and keep their values from e.
ka::EditorState KeyAssignmentView::Read(ka::EditorState e) const {
    if (const auto* function = qobject_cast<const QComboBox*>(Find(kc::kFunction)))
        if (function->currentIndex() >= 0) e.kind = function->currentData().toInt();
    ReadIndex(Find(kc::kMouseButton), e.mouseButton);
    ReadIndex(Find(kc::kSwingDirection), e.swingDirection);
    ReadText(Find(kc::kSwingCount), e.swingCount);
    ReadText(Find(kc::kSwingDelay), e.swingDelay);
    ReadText(Find(kc::kSwingSpeed), e.swingSpeed);
    ReadIndex(Find(kc::kWheelDirection), e.wheelDirection);
    ReadText(Find(kc::kWheelCount), e.wheelCount);
    ReadText(Find(kc::kWheelDelay), e.wheelDelay);
    ReadText(Find(kc::kWheelSpeed), e.wheelSpeed);
    ReadIndex(Find(kc::kDpi), e.dpiAction);
    ReadText(Find(kc::kFireInterval), e.fireInterval);
    ReadText(Find(kc::kFireCount), e.fireCount);
    ReadIndex(Find(kc::kMedia), e.media);
    ReadIndex(Find(kc::kSystem), e.system);
    ReadIndex(Find(kc::kMacro), e.macro);
    ReadIndex(Find(kc::kPlayMode), e.playMode);
    // isHidden reports the widget's own flag, so it reflects what Show last set even while the
    // whole editor is hidden.
    if (const QWidget* repeat = Find(kc::kRepeatArea)) e.repeatVisible = !repeat->isHidden();
    ReadText(Find(kc::kRepeatCount), e.repeatCount);
    ReadIndex(Find(kc::kGun), e.gun);
    ReadIndex(Find(kc::kShortcut), e.shortcut);
    return e;
}

// Apply, Cancel and Save are always switched together. Default is not among them.
void KeyAssignmentView::SetActionButtonsEnabled(bool enabled) {
    for (const char* name : {kc::kApply, kc::kCancel, kc::kSave})
        if (QWidget* button = Find(name)) button->setEnabled(enabled);
}

}  // namespace pinecrest::ui
