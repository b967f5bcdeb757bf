/*
 * Implements the lighting view on top of a name lookup. Each control is looked up by name, through
 * the finder given at construction, every time it is needed, so a control that is missing or of
 * another type is skipped rather than failing. Every write goes through a helper that blocks the
 * control's signals while changing it, so filling lists, moving sliders or checking options never
 * fires the routes connected to them. ShowLightInfo selects the mode, applies that mode's control
 * table, then shows brightness, speed, colour, direction, zzcc and custom entry. Colours travel as
 * 0xRRGGBB numbers; preset buttons carry theirs as hex text in "bkcolor", which OptionColour reads
 * back.
 */
#include "ui/pages/lighting/view/lighting_view.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "ui/controls/color_palette.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/lighting/lighting_control_names.h"

namespace pinecrest::ui {

namespace fl = features::lighting;
namespace lc = lighting_controls;

namespace {

// Hidden also disables and Disabled shows the control greyed, so only Enabled leaves it usable; a
// null widget is ignored.
void Set(QWidget* w, fl::ControlState state) {
    if (!w) return;
    w->setVisible(state != fl::ControlState::Hidden);
    w->setEnabled(state == fl::ControlState::Enabled);
}

// Widgets that are not buttons are skipped; the blocker keeps toggled() from reaching any route.
void CheckQuietly(QWidget* w, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button) return;
    const QSignalBlocker block(button);
    // Auto-exclusive options refuse to clear the checked one by themselves.
    const bool exclusive = button->autoExclusive();
    // Exclusivity is lifted only while unchecking and is restored at once, so the group still acts
    // as a set of options afterwards.
    if (!checked) button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

void SelectQuietly(QWidget* w, int index) {
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo) return;
    const QSignalBlocker block(combo);
    // An index out of range, e.g. 5 in a four-item list, clears the selection to -1 rather than
    // leaving the previous item selected.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The maximum is set before the value so the value is not clamped to the old maximum: old maximum
// 4, new 10, value 8 shows 8, not 4.
void SliderQuietly(QWidget* w, int value, std::optional<int> maximum = {}) {
    auto* slider = qobject_cast<QAbstractSlider*>(w);
    if (!slider) return;
    const QSignalBlocker block(slider);
    if (maximum) slider->setMaximum(*maximum);
    slider->setValue(value);
}

void FillQuietly(QWidget* w, const QString& textId, int count, int firstNumber = 1) {
    auto* combo = qobject_cast<QComboBox*>(w);
    // The refill is skipped when the count already matches, so the user's selection survives
    // repeated calls; a list with the right count but other texts is kept as it is.
    if (!combo || combo->count() == count) return;
    const QSignalBlocker block(combo);
    combo->clear();
    const QString text = Skin::Instance().Text(textId);
    // Items read "<text> <n>" numbered from firstNumber, so a count of 4 gives 1 to 4.
    for (int i = 0; i < count; ++i) combo->addItem(QStringLiteral("%1 %2").arg(text).arg(firstNumber + i));
}

// Only the low 24 bits are kept, padded to six hex digits: 0xFF8 becomes "#000ff8".
QString ColourText(uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

// Packs the channels as 0xRRGGBB: Rgb(255, 128, 0) is 0xFF8000.
uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }

}  // namespace

// A null root gives a finder that finds nothing, so every call on that view does nothing.
LightingView LightingView::Below(QWidget* root) {
    return LightingView(
        [root](const QString& name) { return root ? CWindowBase::FindSubControlByName(root, name) : nullptr; });
}

void LightingView::ShowModeList(const profiles::LightingNameLists& lists, int brightnessMax, int speedMax) {
    if (auto* combo = qobject_cast<QComboBox*>(Find(lc::kModeList))) {
        const QSignalBlocker block(combo);
        combo->clear();
        // Each item shows the skin's text for the preset name and keeps the raw name as item data.
        for (size_t i = 0; i < lists.modeNames.size(); ++i) {
            const QString name = QString::fromStdString(lists.modeNames[i]);
            combo->addItem(Skin::Instance().Text(name), name);
        }
        // A hidden mode keeps its position: a profile may still select it.
        if (auto* view = qobject_cast<QListView*>(combo->view())) {
            for (size_t i = 0; i < lists.modeNames.size(); ++i) {
                // A mode without a flag, past the end of modeVisible, is hidden too; only the
                // popup row is hidden, so the index still equals the preset's position.
                const bool visible = i < lists.modeVisible.size() && lists.modeVisible[i] != 0;
                view->setRowHidden(static_cast<int>(i), !visible);
            }
        }
    }
    FillQuietly(Find(lc::kZzccList), QStringLiteral("light_zzcc_item_text"), kZzccModeCount);
    FillQuietly(Find(lc::kAudioModeList), QStringLiteral("light_audio_mode_item_text"), kAudioModeCount);
    // The custom list is refilled only when its count differs from kCustomEntryCount, which keeps
    // the current selection otherwise.
    if (auto* combo = qobject_cast<QComboBox*>(Find(lc::kCustomList)); combo && combo->count() != kCustomEntryCount) {
        const QSignalBlocker block(combo);
        combo->clear();
        const QString preset = Skin::Instance().Text(QStringLiteral("light_custom_preset_text"));
        const QString user = Skin::Instance().Text(QStringLiteral("light_custom_user_text"));
        for (int i = 0; i < kCustomEntryCount; ++i) {
            const bool own = i >= fl::kFirstUserCustomEntry;
            // Entries before kFirstUserCustomEntry are numbered from 1 as presets, and later ones
            // start again at 1 as user entries; if that constant were 12, index 11 would read
            // "preset 12" and index 12 "user 1".
            combo->addItem(QStringLiteral("%1 %2").arg(own ? user : preset).arg(own ? i - fl::kFirstUserCustomEntry + 1 : i + 1));
        }
    }
    // The name is one of the two constants themselves, so comparing pointers tells which slider it
    // is.
    for (const char* name : {lc::kBrightnessSlider, lc::kSpeedSlider}) {
        if (auto* slider = qobject_cast<QAbstractSlider*>(Find(name))) {
            const QSignalBlocker block(slider);
            // Only the range changes here, with a fixed minimum of 0; the value is set later by
            // ShowLightInfo.
            slider->setRange(0, name == lc::kBrightnessSlider ? brightnessMax : speedMax);
        }
    }
}

void LightingView::Apply(const fl::LightingControls& c) {
    // The effect layout is enabled whatever the table says.
    Set(Find(lc::kEffectLayout), fl::ControlState::Enabled);
    Set(Find(lc::kSevenColour), c.sevenColour);
    Set(Find(lc::kColourLayout), c.colour);
    Set(Find(lc::kPaletteLayout), c.palette);
    Set(Find(lc::kBrightnessLayout), c.brightness);
    Set(Find(lc::kSpeedLayout), c.speed);
    Set(Find(lc::kDirectionLayout), c.direction);
    Set(Find(lc::kColourArea), c.colourArea);
    Set(Find(lc::kCustomLayout), c.customArea);
    // Both "all on" and "all off" follow the same table entry.
    Set(Find(lc::kCustomAllOn), c.customButtons);
    Set(Find(lc::kCustomAllOff), c.customButtons);
    Set(Find(lc::kZzccLayout), c.zzccList);
    Set(Find(lc::kAudioModeLayout), c.audioModeList);
    Set(Find(lc::kSameMode), c.sameMode);
    if (auto* tabs = qobject_cast<QStackedWidget*>(Find(lc::kColourTabs))) {
        // The audio tab is page 1 and every other tab is page 0; the switch is skipped when the
        // stack has fewer pages.
        const int tab = c.colourTab == fl::ColourTab::Audio ? 1 : 0;
        if (tab < tabs->count()) tabs->setCurrentIndex(tab);
    }
    static const char* const kTexts[][2] = {
        {"light_set_right_to_left_text", "light_set_left_to_right_text"},
        {"light_set_outside_to_inside_text", "light_set_inside_to_outside_text"},
        {"light_set_down_to_up_text", "light_set_up_to_down_text"},
    };
    // The row is picked by the numeric value of directionTexts; column 0 goes to the left button
    // and column 1 to the right.
    const auto& texts = kTexts[static_cast<int>(c.directionTexts)];
    if (QWidget* left = Find(lc::kDirectionLeft)) CWindowBase::SetTextId(left, QLatin1String(texts[0]));
    if (QWidget* right = Find(lc::kDirectionRight)) CWindowBase::SetTextId(right, QLatin1String(texts[1]));
}

void LightingView::ShowLightInfo(const profiles::LightInfo& info, detection::Family family,
                                 const fl::LightingPageContext& context) {
    SelectQuietly(Find(lc::kModeList), info.SelectItem);
    // The control table comes from the family, the record's selected mode and the page context.
    Apply(fl::LightingControlsFor(family, info.SelectItem, context));
    SliderQuietly(Find(lc::kBrightnessSlider), info.Light);
    SliderQuietly(Find(lc::kSpeedSlider), info.Speed);
    ShowColour(Rgb(info.Red, info.Green, info.Blue));
    ShowSevenColour(info.MultiColor);
    // Fx set checks the left button and clear checks the right; the other one is unchecked
    // explicitly, because an exclusive button refuses to uncheck by itself.
    CheckQuietly(Find(info.Fx ? lc::kDirectionLeft : lc::kDirectionRight), true);
    CheckQuietly(Find(info.Fx ? lc::kDirectionRight : lc::kDirectionLeft), false);
    SelectQuietly(Find(lc::kZzccList), info.ZZCCLedMode);
    // The custom entry comes from the context, not from the record.
    SelectQuietly(Find(lc::kCustomList), context.customEntry);
}

void LightingView::ShowButtonColour(const char* button, uint32_t rgb) {
    if (QWidget* w = Find(button)) {
        // The style sheet paints the swatch; the property keeps the same colour without '#' so
        // OptionColour can parse it back.
        w->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #3a404d; border-radius: 3px;")
                             .arg(ColourText(rgb)));
        w->setProperty("bkcolor", ColourText(rgb).mid(1));
    }
}

void LightingView::ShowPalette(const char* palette, uint32_t rgb) {
    // Only a CColorPaletteUI is updated, with its signals blocked.
    if (auto* p = qobject_cast<CColorPaletteUI*>(Find(palette))) {
        const QSignalBlocker block(p);
        p->SetColor(rgb);
    }
}

void LightingView::ShowColour(uint32_t rgb) {
    // 0xFF8000 fills the three edits with 255, 128 and 0.
    ShowEditText(lc::kEditR, QString::number((rgb >> 16) & 0xFF));
    ShowEditText(lc::kEditG, QString::number((rgb >> 8) & 0xFF));
    ShowEditText(lc::kEditB, QString::number(rgb & 0xFF));
    ShowPalette(lc::kPalette, rgb);
    ShowButtonColour(lc::kColourButton, rgb);
}

void LightingView::ShowSevenColour(bool on) { CheckQuietly(Find(lc::kSevenColour), on); }

void LightingView::ShowEditText(const char* edit, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(Find(edit));
    if (!e) return;
    const QSignalBlocker block(e);
    e->setText(text);
}

void LightingView::ShowCustomEntry(int entry) { SelectQuietly(Find(lc::kCustomList), entry); }

void LightingView::ShowAudio(const profiles::AudioLightInfo& a) {
    SelectQuietly(Find(lc::kAudioModeList), a.AudioMode);
    // A nonzero ColorTypeFlags selects foreground as the target and shows its colour; zero selects
    // background.
    CheckQuietly(Find(a.ColorTypeFlags ? lc::kAudioForeground : lc::kAudioBackground), true);
    CheckQuietly(Find(a.ColorTypeFlags ? lc::kAudioBackground : lc::kAudioForeground), false);
    const uint32_t rgb = a.ColorTypeFlags ? Rgb(a.FgColorR, a.FgColorG, a.FgColorB) : Rgb(a.BkColorR, a.BkColorG, a.BkColorB);
    ShowEditText(lc::kAudioEditR, QString::number((rgb >> 16) & 0xFF));
    ShowEditText(lc::kAudioEditG, QString::number((rgb >> 8) & 0xFF));
    ShowEditText(lc::kAudioEditB, QString::number(rgb & 0xFF));
    ShowPalette(lc::kAudioPalette, rgb);
    ShowButtonColour(lc::kAudioColourButton, rgb);
    // The seven-colour check is only written for the foreground target; for background it keeps
    // its previous state.
    if (a.ColorTypeFlags) CheckQuietly(Find(lc::kAudioSevenColour), a.SevenColorFlags);
    // Audio mode 3 takes no colour.
    const bool colours = a.AudioMode != 3;
    if (QWidget* w = Find(lc::kAudioColourLayout)) w->setEnabled(colours);
    if (QWidget* w = Find(lc::kAudioPaletteLayout)) w->setEnabled(colours);
}

profiles::AudioLightInfo LightingView::ReadAudio(profiles::AudioLightInfo a, bool withColour) const {
    // When nothing is selected (-1), the record's own mode is kept.
    if (auto* combo = qobject_cast<QComboBox*>(Find(lc::kAudioModeList)); combo && combo->currentIndex() >= 0)
        a.AudioMode = static_cast<uint8_t>(combo->currentIndex());
    if (auto* seven = qobject_cast<QAbstractButton*>(Find(lc::kAudioSevenColour))) a.SevenColorFlags = seven->isChecked();
    auto* fg = qobject_cast<QAbstractButton*>(Find(lc::kAudioForeground));
    auto* bk = qobject_cast<QAbstractButton*>(Find(lc::kAudioBackground));
    // When neither option is checked, ColorTypeFlags keeps its incoming value.
    if (fg && fg->isChecked()) a.ColorTypeFlags = true;
    else if (bk && bk->isChecked()) a.ColorTypeFlags = false;
    if (withColour) {
        // A button without a parseable colour leaves every colour field unchanged.
        if (const std::optional<uint32_t> rgb = OptionColour(QLatin1String(lc::kAudioColourButton))) {
            // The pointers default to the background channels and are switched to foreground by
            // the flag, so a single write sequence serves both targets.
            uint8_t* target[3] = {&a.BkColorR, &a.BkColorG, &a.BkColorB};
            if (a.ColorTypeFlags) {
                target[0] = &a.FgColorR;
                target[1] = &a.FgColorG;
                target[2] = &a.FgColorB;
            }
            *target[0] = static_cast<uint8_t>(*rgb >> 16);
            *target[1] = static_cast<uint8_t>(*rgb >> 8);
            *target[2] = static_cast<uint8_t>(*rgb);
        }
    }
    return a;
}

int LightingView::SelectedMode() const {
    auto* combo = qobject_cast<QComboBox*>(Find(lc::kModeList));
    // Returns -1 both when the list is missing and when nothing is selected.
    return combo ? combo->currentIndex() : -1;
}

int LightingView::SelectedCustomEntry() const {
    auto* combo = qobject_cast<QComboBox*>(Find(lc::kCustomList));
    return combo ? combo->currentIndex() : -1;
}

QString LightingView::EditText(const char* edit) const {
    auto* e = qobject_cast<QLineEdit*>(Find(edit));
    return e ? e->text() : QString();
}

std::optional<uint32_t> LightingView::OptionColour(const QString& buttonName) const {
    QWidget* w = Find(buttonName);
    if (!w) return std::nullopt;
    bool ok = false;
    // The text is parsed as hex: "ff8000" gives 0xFF8000, while empty or non-hex text fails and
    // yields nullopt.
    const uint32_t rgb = w->property("bkcolor").toString().toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // Bits above 24 are dropped: "1ff8000" gives 0xFF8000.
    return rgb & 0xFFFFFFu;
}

}  // namespace pinecrest::ui
