#pragma once
// The headset's voice and voice-changer pages as a view: it shows the audio
// model's page state on the controls (without notifications, so showing never
// loops back into a route), greys out what the audio backend cannot do with a
// one-line reason, and reads the controls the routes need.
#include <functional>
#include <optional>

#include <QString>

#include "core/features/headset_audio/audio_availability.h"
#include "core/features/headset_audio/headset_audio_model.h"

class QWidget;

namespace pinecrest::ui {

class HeadsetAudioView {
public:
    using ControlFinder = std::function<QWidget*(const QString& name)>;
    explicit HeadsetAudioView(ControlFinder find) : find_(std::move(find)) {}
    // Controls below `root`.
    static HeadsetAudioView Below(QWidget* root);

    void Show(const features::headset_audio::HeadsetAudioPage& page,
              const features::headset_audio::AudioAvailability& availability);

    // The slider's value, when the page has it.
    std::optional<int> SliderValue(const QString& name) const;
    // What the user typed as the new preset's name.
    std::string PresetName() const;
    // The preset list's selected position, -1 for none.
    int SelectedPreset() const;
    bool IsChecked(const char* name) const;

private:
    QWidget* Find(const QString& name) const { return find_ ? find_(name) : nullptr; }
    QWidget* Find(const char* name) const { return Find(QLatin1String(name)); }
    QWidget* Numbered(const char* prefix, int n) const { return Find(QLatin1String(prefix) + QString::number(n)); }
    // Checks option `selected` (1-based) of a numbered group, or none.
    void ShowOption(const char* prefix, int count, int selected);
    void ShowPresets(const features::headset_audio::HeadsetAudioPage& page);
    void ShowReason(const char* label, const std::string& textId);

    ControlFinder find_;
};

}  // namespace pinecrest::ui
