#pragma once
// The lighting page as a view: it shows the lighting model's state on the
// controls (without notifications, so showing never loops back into a route)
// and reads the controls the routes need. What is enabled, disabled or hidden
// for a mode is decided by core/features/lighting (LightingControlsFor); the
// view only applies it.
#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "core/detection/family.h"
#include "core/features/lighting/lighting_controls.h"
#include "core/profiles/lighting_presets.h"
#include "core/profiles/profile_records.h"

class QWidget;

namespace pinecrest::ui {

// Entries of the keyboard's custom list: the keyboard's built-in ones, then the
// user's own (from features::lighting::kFirstUserCustomEntry on).
inline constexpr int kCustomEntryCount = 16;
inline constexpr int kZzccModeCount = 4;
inline constexpr int kAudioModeCount = 4;

class LightingView {
public:
    using ControlFinder = std::function<QWidget*(const QString& name)>;
    explicit LightingView(ControlFinder find) : find_(std::move(find)) {}
    static LightingView Below(QWidget* root);

    // Fills the effect list from the family's presets (hidden modes keep their
    // place), the fixed lists, and the slider maxima.
    void ShowModeList(const profiles::LightingNameLists& lists, int brightnessMax = 4, int speedMax = 4);
    // Everything of a lighting record, and the mode table for its mode.
    void ShowLightInfo(const profiles::LightInfo& info, detection::Family family,
                       const features::lighting::LightingPageContext& context);
    void Apply(const features::lighting::LightingControls& controls);

    // Edits, palette and colour button show `rgb`.
    void ShowColour(uint32_t rgb);
    void ShowSevenColour(bool on);
    void ShowEditText(const char* edit, const QString& text);
    void ShowCustomEntry(int entry);

    // The audio colours: mode, colour target, the target colour, the audio
    // seven-colour check (foreground only); greyed in audio mode 3.
    void ShowAudio(const profiles::AudioLightInfo& audio);
    // The audio record as the controls hold it: mode, seven-colour check and
    // colour target; with `withColour` the colour button's colour goes into
    // the target colour.
    profiles::AudioLightInfo ReadAudio(profiles::AudioLightInfo audio, bool withColour) const;

    int SelectedMode() const;
    int SelectedCustomEntry() const;
    QString EditText(const char* edit) const;
    // The colour a preset button stands for (its "bkcolor"), if it has one.
    std::optional<uint32_t> OptionColour(const QString& buttonName) const;
    bool Has(const char* name) const { return Find(name) != nullptr; }

private:
    QWidget* Find(const QString& name) const { return find_ ? find_(name) : nullptr; }
    QWidget* Find(const char* name) const { return Find(QLatin1String(name)); }
    void ShowButtonColour(const char* button, uint32_t rgb);
    void ShowPalette(const char* palette, uint32_t rgb);

    ControlFinder find_;
};

}  // namespace pinecrest::ui
