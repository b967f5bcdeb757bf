/*
 * Shows the headset audio model's page state on controls found by name and reads some of them back
 * for the routes. Show goes through the page area by area: the equaliser option group and band
 * sliders, the user preset list and name, the microphone and monitoring switches and levels, and
 * the voice changer and its effect. Availability flags enable or disable each control, and each
 * reason label is shown only when its text id is non-empty. Every lookup goes through the finder,
 * so a missing control, or one of another widget type, is skipped. The readers then give nullopt,
 * an empty string, -1 or false.
 */
#include "ui/pages/headset_audio/view/headset_audio_view.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/kit/window_base.h"
#include "ui/pages/headset_audio/headset_audio_controls.h"

namespace pinecrest::ui {

namespace hc = headset_audio_controls;
namespace fh = features::headset_audio;

namespace {

// Sets a button's check state with its signals blocked. A widget that is not a button, or one
// already in the wanted state, is left untouched.
void CheckQuietly(QWidget* w, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || button->isChecked() == checked) return;
    const QSignalBlocker block(button);
    // An auto-exclusive option refuses to clear itself; "no preset chosen"
    // needs it cleared.
    const bool exclusive = button->autoExclusive();
    if (!checked) button->setAutoExclusive(false);
    button->setChecked(checked);
    // Restores the original exclusivity so the user's own clicks still switch between the group's
    // options.
    button->setAutoExclusive(exclusive);
}

// Sets the value without emitting valueChanged, so showing the state does not run the slider's
// route again.
void SetSliderQuietly(QWidget* w, int value) {
    auto* slider = qobject_cast<QAbstractSlider*>(w);
    if (!slider || slider->isSliderDown()) return;  // never fight the user's drag
    const QSignalBlocker block(slider);
    slider->setValue(value);
}

void Enable(QWidget* w, bool enabled) {
    if (w) w->setEnabled(enabled);
}

}  // namespace

// Binds the finder to root. With a null root every lookup returns null, so Show does nothing and
// the readers give their empty results.
HeadsetAudioView HeadsetAudioView::Below(QWidget* root) {
    return HeadsetAudioView(
        [root](const QString& name) { return root ? CWindowBase::FindSubControlByName(root, name) : nullptr; });
}

void HeadsetAudioView::Show(const fh::HeadsetAudioPage& page, const fh::AudioAvailability& a) {
    ShowOption(hc::kEqOption, hc::kEqOptions, page.eqType);
    // Band sliders are numbered from 0, matching page.bands, while option groups count from 1.
    for (int i = 0; i < hc::kBandSliders; ++i)
        SetSliderQuietly(Numbered(hc::kBandSlider, i), page.bands[static_cast<std::size_t>(i)]);
    ShowPresets(page);
    Enable(Find(hc::kUserPresetLayout), page.userPresetsEnabled);
    Enable(Find(hc::kEqualiserCard), a.equaliser);

    CheckQuietly(Find(hc::kMicOption), page.micOn);
    SetSliderQuietly(Find(hc::kMicSlider), page.micLevel);
    CheckQuietly(Find(hc::kMonitorOption), page.monitorOn);
    SetSliderQuietly(Find(hc::kMonitorSlider), page.monitorLevel);
    Enable(Find(hc::kMicOption), a.micSwitch);
    Enable(Find(hc::kMicSlider), a.micLevel);
    Enable(Find(hc::kMonitorOption), a.monitorSwitch);
    Enable(Find(hc::kMonitorSlider), a.monitorLevel);
    ShowReason(hc::kVoiceReason, a.voicePageReason);

    CheckQuietly(Find(hc::kMagicEnable), page.magicEnabled);
    Enable(Find(hc::kMagicEnable), a.voiceChanger);
    // The effect options are enabled only when the page allows them and the backend has a voice
    // changer.
    Enable(Find(hc::kMagicOptionLayout), page.magicOptionsEnabled && a.voiceChanger);
    ShowOption(hc::kMagicOption, hc::kMagicOptions, page.magicType);
    ShowReason(hc::kMagicReason, a.magicPageReason);
}

// Example: count 3 and selected 2 checks option 2, then clears 1 and 3. Selected 0 or 4 checks
// nothing and clears all three.
void HeadsetAudioView::ShowOption(const char* prefix, int count, int selected) {
    // The chosen one first: auto-exclusive options refuse to clear the checked one.
    if (selected >= 1 && selected <= count) CheckQuietly(Numbered(prefix, selected), true);
    for (int i = 1; i <= count; ++i) {
        if (i != selected) CheckQuietly(Numbered(prefix, i), false);
    }
}

void HeadsetAudioView::ShowPresets(const fh::HeadsetAudioPage& page) {
    if (auto* combo = qobject_cast<QComboBox*>(Find(hc::kPresetList))) {
        const QSignalBlocker block(combo);
        // The combo is rebuilt only when its item count or any item text differs from
        // page.presets. The current index is set either way.
        bool same = combo->count() == static_cast<int>(page.presets.size());
        for (int i = 0; same && i < combo->count(); ++i)
            same = combo->itemText(i) == QString::fromStdString(page.presets[static_cast<std::size_t>(i)]);
        if (!same) {
            combo->clear();
            // The user's own names: shown as typed, never looked up as text ids.
            for (const std::string& name : page.presets) {
                const QString text = QString::fromStdString(name);
                combo->addItem(text, text);
            }
        }
        combo->setCurrentIndex(page.selectedPreset);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(Find(hc::kPresetName))) {
        const QString text = QString::fromStdString(page.presetName);
        // Writes only on a difference, so an edit that already matches keeps its cursor and
        // selection.
        if (edit->text() != text) {
            const QSignalBlocker block(edit);
            edit->setText(text);
        }
    }
}

void HeadsetAudioView::ShowReason(const char* name, const std::string& textId) {
    auto* label = qobject_cast<QLabel*>(Find(name));
    if (!label) return;
    // With an empty id the label is hidden and keeps its previous text.
    if (!textId.empty()) CWindowBase::SetTextId(label, QString::fromStdString(textId));
    label->setVisible(!textId.empty());
}

std::optional<int> HeadsetAudioView::SliderValue(const QString& name) const {
    auto* slider = qobject_cast<QAbstractSlider*>(Find(name));
    if (!slider) return std::nullopt;
    return slider->value();
}

std::string HeadsetAudioView::PresetName() const {
    auto* edit = qobject_cast<QLineEdit*>(Find(hc::kPresetName));
    return edit ? edit->text().toStdString() : std::string();
}

int HeadsetAudioView::SelectedPreset() const {
    auto* combo = qobject_cast<QComboBox*>(Find(hc::kPresetList));
    // Qt's currentIndex is also -1 when the combo exists but has no selection.
    return combo ? combo->currentIndex() : -1;
}

bool HeadsetAudioView::IsChecked(const char* name) const {
    auto* button = qobject_cast<QAbstractButton*>(Find(name));
    return button && button->isChecked();
}

}  // namespace pinecrest::ui
