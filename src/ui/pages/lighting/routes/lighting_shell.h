#pragma once
// What the lighting page needs beyond one device, owned by the main window:
// the synchronised-lighting engine with its thread, the audio light styles and
// their file, and the link to the audio-capture program. Started at window
// start-up; stopped before the device objects go.
#include <functional>
#include <memory>

#include <QString>

#include "core/features/lighting/audio_styles.h"
#include "core/features/lighting/light_sync.h"
#include "ui/pages/lighting/routes/routes_lighting.h"

namespace pinecrest::ui {

class CDeviceList;
class CWindowBase;

class LightingShell {
public:
    // `defaultFile` / `userFile`: the installed and the user's "AudioFile.json".
    LightingShell(CDeviceList& list, CWindowBase& window, QString defaultFile, QString userFile);
    ~LightingShell();
    LightingShell(const LightingShell&) = delete;
    LightingShell& operator=(const LightingShell&) = delete;

    // Loads the audio styles (sending the selected colour) and starts the
    // sync thread.
    void Start();
    void Stop();

    LightingServices Services();
    features::lighting::AudioStyleStore& AudioStyles() { return audioStyles_; }
    features::lighting::LightSyncEngine& Sync() { return sync_; }
    // The audio-capture program's link (null: nothing is sent).
    void SetAudioStyleSink(features::lighting::IAudioStyleSink* sink) { audioStyles_.SetSink(sink); }
    // "device_reset_btn": the styles from their default file again.
    void RestoreAudioStyles() { audioStyles_.Restore(); }
    // On "music_setting_btn"; nothing while the window is open.
    void OpenAudioStyleWindow();
    // The window runner (tests give their own): 1 with the edited set.
    using StyleWindowRunner = std::function<int(features::lighting::AudioStyleSet&)>;
    void SetStyleWindowRunner(StyleWindowRunner runner) { runner_ = std::move(runner); }

private:
    CDeviceList& list_;
    CWindowBase& window_;
    features::lighting::IAudioStyleSink noSink_;
    features::lighting::AudioStyleStore audioStyles_;
    features::lighting::LightSyncEngine sync_;
    StyleWindowRunner runner_;
    bool windowOpen_ = false;
};

}  // namespace pinecrest::ui
