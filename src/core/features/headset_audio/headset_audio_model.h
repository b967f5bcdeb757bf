#pragma once
// The headset's voice and voice-changer pages without widgets: what the page
// shows (chosen preset, band sliders, user preset list, switches and levels)
// and what each user action writes to the audio driver, keeps in the settings
// copy and stores in the profile. The view mirrors PageState() after each
// operation; the routes call the operations.
//
// UI thread only, like the profile it edits. Nothing here raises page events.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/features/headset_audio/audio_writer.h"
#include "core/features/headset_audio/eq_presets.h"
#include "core/profiles/headset_profile_data.h"

namespace pinecrest::features::headset_audio {

// What the two pages show.
struct HeadsetAudioPage {
    int32_t eqType = 0;  // option 1-13 selected; 0 none
    Bands bands{};       // the ten band sliders
    bool userPresetsEnabled = false;
    std::vector<std::string> presets;  // the user preset list
    int32_t selectedPreset = -1;
    std::string presetName;  // the name edit
    bool micOn = false;
    int32_t micLevel = 0;
    bool monitorOn = false;
    int32_t monitorLevel = 0;
    bool magicEnabled = false;
    bool magicOptionsEnabled = false;
    int32_t magicType = 0;  // option 1-4 selected; 0 none
};

// What the headset device holds of its audio side.
struct HeadsetAudioState {
    profiles::HeadsetSettings settings{};
    Bands bands{};
    std::vector<std::string> presetNames;
    int32_t micMuted = 0;
    int32_t monitorMuted = 0;
};

// Result of SaveUserPreset.
enum class SavePresetResult {
    Refused = -1,        // nothing to overwrite, or the list is full: no message
    DuplicateName = 0,   // show "message_text_5"
    Saved = 1,
};

class HeadsetAudioModel {
public:
    // `save` writes the profile file (the device's SaveProfileData). The
    // writer and the profile outlive the model.
    HeadsetAudioModel(IAudioWriter& audio, profiles::CHs6533Profiledata& profile, std::function<void()> save);

    // Shows `state` on the pages, as the device does when it refreshes them.
    void Load(const HeadsetAudioState& state);

    const HeadsetAudioPage& Page() const { return page_; }
    const HeadsetAudioState& State() const { return state_; }

    // ---- What the user does on the page, before the operation runs ----------
    void MoveBandSlider(int band, int32_t value);
    void EditPresetName(std::string name);
    void ChoosePresetInList(int32_t index);
    void SetMicrophoneOption(bool on) { page_.micOn = on; }
    void MoveMicrophoneSlider(int32_t value) { page_.micLevel = value; }
    void MoveMonitoringSlider(int32_t value) { page_.monitorLevel = value; }
    void SetVoiceChangerOption(bool on) { page_.magicEnabled = on; }

    // ---- Operations ---------------------------------------------------------
    void SelectEqPreset(int32_t n);
    void ChangeEqBand(int band);
    void ApplyUserPreset();
    SavePresetResult SaveUserPreset();
    void DeleteUserPreset();
    void ToggleMicrophone();
    void SetMicrophoneLevel();
    void ToggleMonitoring();
    void SetMonitoringLevel();
    void SetVoiceChanger();
    void SelectVoiceEffect(int32_t n);

private:
    void ShowEqType(int32_t n);
    void SelectPresetInList(int32_t index);
    void ShowBands(const std::vector<int32_t>& bands);
    void WriteBandsToDriver(const Bands& bands);
    void StoreSettingsAndSave();
    std::vector<int32_t> PageBands() const;

    IAudioWriter& audio_;
    profiles::CHs6533Profiledata& profile_;
    std::function<void()> save_;
    HeadsetAudioPage page_{};
    HeadsetAudioState state_{};
};

}  // namespace pinecrest::features::headset_audio
