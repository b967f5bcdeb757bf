/*
 * Puts the settings model's views onto a page's named controls and reads controls back for the
 * routes. Every control is looked up by name through the view's finder, numbered ones as prefix
 * plus index, and is changed only when qobject_cast yields the expected widget type, so a missing
 * or differently built control is skipped without error. Writes go through QSignalBlocker, so
 * showing a state emits no signal that could start a route again. The free Sender helpers read a
 * notification's sender directly and fall back to wParam or a named control.
 */
#include "ui/pages/settings/view/settings_view.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>

#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/settings/settings_controls.h"

namespace pinecrest::ui {

namespace fs = features::settings;
namespace sc = settings_controls;

namespace {

// Does nothing when w is null or not a button; the blocker holds back all of the button's signals
// only while this scope lasts.
void CheckQuietly(QWidget* w, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button) return;
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

void SetSliderQuietly(QWidget* w, int value) {
    auto* slider = qobject_cast<QAbstractSlider*>(w);
    if (!slider) return;
    const QSignalBlocker block(slider);
    slider->setValue(value);
}

void SetTextQuietly(QWidget* w, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit) return;
    const QSignalBlocker block(edit);
    edit->setText(text);
}

}  // namespace

SettingsView SettingsView::Below(QWidget* root) {
    // The lambda keeps root by value, and a null root gives a view whose lookups all answer
    // nullptr, so every Show on it does nothing.
    return SettingsView([root](const QString& name) { return root ? CWindowBase::FindSubControlByName(root, name) : nullptr; });
}

// The caption and the number are joined with no space: a caption "Delay " and 500 from
// RepeatDelayMs give "Delay 500ms".
QString RepeatDelayLabel(const QString& caption, int option) {
    return caption + QString::number(fs::RepeatDelayMs(option)) + QStringLiteral("ms");
}

void SettingsView::ShowOption(const char* prefix, int count, int selected) {
    // The chosen one first: auto-exclusive options refuse to clear the checked one.
    CheckQuietly(Numbered(prefix, selected), true);
    // When selected lies outside 0 … count − 1, i never equals it, so this loop clears all count
    // options of the group.
    for (int i = 0; i < count; ++i) {
        if (i != selected) CheckQuietly(Numbered(prefix, i), false);
    }
}

void SettingsView::ShowRepeatDelay(int option) {
    ShowOption(sc::kRepeatDelayOption, fs::kRepeatDelayOptions, option);
    if (auto* label = qobject_cast<QLabel*>(Find(sc::kRepeatDelayLabel)))
        label->setText(RepeatDelayLabel(Skin::Instance().Text(QStringLiteral("Repeat_Delay_Time")), option));
}

void SettingsView::Show(const fs::KeyboardSystemView& view) {
    ShowOption(sc::kPollingRateOption, fs::kKeyboardPollingOptions, view.pollingOption);
    ShowRepeatDelay(view.repeatDelayOption);
    CheckQuietly(Find(sc::kWinLock), view.winLock);
    CheckQuietly(Find(sc::kWFlag), view.wFlag);
    CheckQuietly(Find(sc::kSixKey), view.sixKey);
    SetSliderQuietly(Find(sc::kRepeatRateSlider), view.repeatRate);
}

void SettingsView::ShowScrolling(bool page, int lines) {
    CheckQuietly(Find(sc::kScrollsPage), page);
    // The slider still takes the stored line count while it is disabled, so it shows that count
    // again once page scrolling is switched off.
    QWidget* slider = Find(sc::kScrollSpeedSlider);
    SetSliderQuietly(slider, lines);
    // Scrolling a page at a time has no line count.
    if (slider) slider->setEnabled(!page);
}

void SettingsView::Show(const fs::MouseSystemView& view) {
    ShowOption(sc::kPollingRateOption, fs::kMousePollingOptions, view.reportOption);
    SetSliderQuietly(Find(sc::kPointerSpeedSlider), view.pointerSpeed);
    SetSliderQuietly(Find(sc::kDoubleClickSlider), view.doubleClick);
    ShowScrolling(view.scrollPage, view.scrollLines);
    CheckQuietly(Find(sc::kPointerPrecision), view.precision);
}

void SettingsView::ShowStageDpi(int n, int dpi) { SetTextQuietly(Numbered(sc::kDpiEdit, n), QString::number(dpi)); }

void SettingsView::ShowStagePosition(int n, int position) { SetSliderQuietly(Numbered(sc::kDpiSlider, n), position); }

// Only direct children of the row are touched; the enable check is matched case-insensitively, so
// for n = 2 the row "DPI_layout_2" greys everything but "DPI_enable_check_2".
void SettingsView::ShowStageRowEnabled(int n, bool enabled) {
    QWidget* row = Numbered(sc::kDpiRow, n);
    if (!row) return;
    const QString check = QLatin1String(sc::kDpiEnable) + QString::number(n);
    for (QWidget* child : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName().compare(check, Qt::CaseInsensitive) != 0) child->setEnabled(enabled);
    }
}

void SettingsView::ShowStageColour(int n, uint32_t rgb) {
    QWidget* swatch = Numbered(sc::kDpiColour, n);
    if (!swatch) return;
    // Bits above the low 24 are dropped: 0x00FF80 gives rgb(0, 255, 128).
    swatch->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                              .arg((rgb >> 16) & 0xFF)
                              .arg((rgb >> 8) & 0xFF)
                              .arg(rgb & 0xFF));
}

void SettingsView::Show(const fs::DpiPageView& view) {
    // view.stages is indexed up to kDpiStageCount − 1, so it must hold at least that many entries.
    for (int i = 0; i < fs::kDpiStageCount; ++i) {
        const fs::DpiStageView& stage = view.stages[static_cast<size_t>(i)];
        auto* slider = qobject_cast<QAbstractSlider*>(Numbered(sc::kDpiSlider, i));
        // The range is set before the position below, so the position is not clamped to an older,
        // smaller range; a maximum of 0 or less keeps the slider's current range.
        if (slider && view.sliderMaximum > 0) {
            const QSignalBlocker block(slider);
            slider->setRange(0, view.sliderMaximum);
        }
        ShowStagePosition(i, stage.position);
        ShowStageDpi(i, stage.dpi);
        CheckQuietly(Numbered(sc::kDpiEnable, i), stage.enabled);
        ShowStageRowEnabled(i, stage.enabled);
        ShowStageColour(i, stage.colour);
    }
    // The selection is shown after all rows, with ShowOption checking the chosen stage before
    // clearing the rest.
    ShowOption(sc::kDpiSelect, fs::kDpiStageCount, view.selected);
}

void SettingsView::ShowTelmoDpi(int n, int value, bool moveSlider) {
    if (auto* edit = qobject_cast<QLineEdit*>(Numbered(sc::kTelmoDpiEdit, n))) edit->setText(QString::number(value));
    // With moveSlider false only the edit changes and the slider keeps its position.
    if (moveSlider) SetSliderQuietly(Numbered(sc::kTelmoDpiSlider, n), value);
}

void SettingsView::ClearRepeatTest() {
    QWidget* field = Find(sc::kRepeatTestField);
    // The test field is tried as rich text, plain text and line edit in turn; any other kind is
    // left unchanged.
    if (auto* rich = qobject_cast<QTextEdit*>(field)) rich->clear();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) plain->clear();
    else if (auto* line = qobject_cast<QLineEdit*>(field)) line->clear();
}

std::optional<int> SettingsView::SliderValue(const char* name) const {
    auto* slider = qobject_cast<QAbstractSlider*>(Find(name));
    // std::nullopt when the control is missing or is not a slider.
    return slider ? std::optional<int>(slider->value()) : std::nullopt;
}

std::vector<std::optional<int>> SettingsView::DpiSliderPositions() const {
    // Always kDpiStageCount entries, entry i for stage i, so a missing slider keeps its slot empty
    // instead of shifting the rest.
    std::vector<std::optional<int>> positions(fs::kDpiStageCount);
    for (int i = 0; i < fs::kDpiStageCount; ++i) {
        if (auto* slider = qobject_cast<QAbstractSlider*>(Numbered(sc::kDpiSlider, i)))
            positions[static_cast<size_t>(i)] = slider->value();
    }
    return positions;
}

bool SenderChecked(const TNotifyUI& msg) {
    if (auto* button = qobject_cast<QAbstractButton*>(msg.pSender.data())) return button->isChecked();
    // A sender that is null or not a button falls back to wParam: any non-zero value counts as
    // checked.
    return msg.wParam != 0;
}

int SenderValue(const TNotifyUI& msg) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(msg.pSender.data())) return slider->value();
    // A sender that is not a slider gives wParam cast to int.
    return static_cast<int>(msg.wParam);
}

QString SenderText(const TNotifyUI& msg, const SettingsView::ControlFinder& find) {
    if (auto* edit = qobject_cast<QLineEdit*>(msg.pSender.data())) return edit->text();
    // An empty `find` or a named control that is not a line edit gives an empty string.
    auto* named = find ? qobject_cast<QLineEdit*>(find(msg.senderName)) : nullptr;
    return named ? named->text() : QString();
}

}  // namespace pinecrest::ui
