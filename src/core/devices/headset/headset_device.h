#pragma once
// CUlviraHS6533Device: the headset's driver. Its lighting is host-driven: the
// lighting thread renders every frame into the light records and the UI's
// display timer sends them to the headset as twelve light reports
// (PushLightColours). Its settings block lives in the headset's parameter
// memory; its audio settings are properties of the audio driver, reached
// through the process-wide audio binding. A notification thread listens on
// its consumer collection for reports that its settings changed.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/audio_binding.h"
#include "core/devices/headset/headset_effects.h"
#include "core/devices/headset/headset_frame_player.h"
#include "core/devices/headset/headset_light_passes.h"
#include "core/devices/headset/headset_light_report.h"
#include "core/devices/headset/headset_settings_block.h"
#include "core/devices/common/usb_device.h"
#include "core/profiles/headset_profile_data.h"

namespace pinecrest::devices {

class CUlviraHS6533Device : public CUlviraUSBDevice, public HeadsetAudio {
public:
    explicit CUlviraHS6533Device(DeviceEnvironment environment,
                                 audio::AudioBinding& audio = audio::AudioBinding::Process());
    ~CUlviraHS6533Device() override;

    HeadsetAudio* GetHeadsetAudio() override { return this; }

    // ---- HeadsetAudio ------------------------------------------------------------
    // Not owned; may be null. Receives the audio library's messages.
    void SetAudioObserver(audio::IAudioObserver* observer) override { audioObserver_ = observer; }
    void BindControls() override;
    const profiles::HeadsetSettings& AudioSettings() const override { return settings_; }
    void SetAudioSettings(const profiles::HeadsetSettings& settings) override { settings_ = settings; }
    const std::vector<int32_t>& Bands() const override { return bands_; }
    const std::vector<std::string>& UserPresetNames() const override { return presetNames_; }
    int32_t MicMuted() const override { return micMuted_; }
    int32_t MonitorMuted() const override { return monitorMuted_; }
    void ReadAudioState() override;
    profiles::CHs6533Profiledata& HeadsetProfile() override { return profile_; }
    void SaveProfileData() override;
    audio::AudioBinding& Binding() override { return audio_; }
    audio::PropertyBuffers& AudioBuffers() override;
    void SetAudioPageState(const std::vector<int32_t>& bands, const std::vector<std::string>& presetNames,
                           int32_t micMuted, int32_t monitorMuted) override;

    // ---- What the pages read ---------------------------------------------------
    profiles::CHs6533Profiledata& Profile() { return profile_; }
    // The property buffers (null before BindControls) and the binding, for the
    // audio pages.
    audio::PropertyBuffers* PropertyBuffers() { return buffers_.get(); }
    audio::AudioBinding& Audio() { return audio_; }
    HeadsetBlock SettingsBlock() const;
    HeadsetBlock PreviousSettingsBlock() const;
    // Frames of the user effect now playing (any thread).
    std::size_t FrameCount() const;
    std::size_t FramePosition() const;

    // ---- Operations --------------------------------------------------------------
    void OnOpened() override;
    void OnSyncRequest() override;
    void RefreshPowerStatus() override;
    int LoadProfileToPages() override;
    int ApplyProfileLighting() override;
    // Reloads the lighting name lists first, so a changed preset file shows.
    void RefreshPages() override;
    void LoadLightingFile() override;
    std::string GetProfileName() const override;
    void SetLightingSettings(const LightingSettings& settings) override;
    // Writes the settings block of `profile` in one BeginConfig ... EndConfig
    // sequence: Written when all of it was confirmed; NotSent when not open.
    WriteResult WriteSettings(int profile, int active) override;

    // While host lighting is on: sends the light records as the twelve light
    // reports. Returns how many reports were written. The lighting thread
    // calls it after every frame that changed the records (and once a
    // second as a safety net), so the headset shows what the thread renders.
    int PushLightColours();

    // The consumer collection: opened once (a second call while open does
    // nothing) and its notification thread started.
    using CUlviraUSBDevice::CloseNotificationInterface;
    using CUlviraUSBDevice::OpenNotificationInterface;
    bool OpenNotificationInterface(const std::string& path);
    void CloseNotificationInterface() { CUlviraUSBDevice::CloseNotificationInterface(kNotificationCabled); }

protected:
    profiles::CBasicProfiledata* ProfileDocument() override { return &profile_; }
    LightingPause LightingStep(uint32_t& counter) override;
    bool AnimatesWhileHidden() const override { return HostLighting() != 0; }
    void HandleNotification(uint16_t code, int type) override;

private:
    void RenderMode(std::span<LightRecord> lights, uint8_t mode, const LightingSettings& settings,
                    IClock::TimePoint now);
    // What a render of the global effect drew from.
    struct DrawnFrame {
        uint8_t mode = 0;
        uint32_t threshold = 0;
        LightingSettings settings{};
        friend bool operator==(const DrawnFrame&, const DrawnFrame&) = default;
    };
    // Until when rendering `frame` again draws what the last render drew
    // (TimePoint::max(): for good); nothing when every render moves on.
    std::optional<IClock::TimePoint> StillUntil(const DrawnFrame& frame) const;
    void TakeAudioState(const audio::AudioState& state);
    audio::AudioState CurrentAudioState() const;
    void MirrorIntoBlock(const LightingSettings& settings);
    // Sends the records when they changed since the last send or a second
    // has passed (what the headset shows after a lost report or a
    // reconnection is unknown).
    void SendChangedLights(IClock::TimePoint now);

    audio::AudioBinding& audio_;
    audio::IAudioObserver* audioObserver_ = nullptr;

    // UI thread only.
    profiles::CHs6533Profiledata profile_;
    profiles::HeadsetSettings settings_{};
    std::vector<int32_t> bands_;
    std::vector<std::string> presetNames_;
    int32_t micMuted_ = 0;
    int32_t monitorMuted_ = 0;
    std::unique_ptr<audio::PropertyBuffers> buffers_;

    // The block is read by the lighting thread on every pass.
    mutable std::mutex blockMutex_;
    HeadsetBlock block_{};
    HeadsetBlock previousBlock_{};

    // First lock: the user effect's frames and playback position.
    mutable std::mutex frameMutex_;
    HeadsetFramePlayer player_;
    // Second lock: the per-light list and its passes.
    std::mutex passMutex_;
    HeadsetLightPasses passes_;

    // Lighting thread only (and PushLightColours' callers while it is stopped).
    AnimationState animation_{};
    HeadsetGlowState glow_{};
    std::array<LightRecord, kMaxLights> pushLights_{};
    HeadsetLightReports reports_{};
    uint64_t sentChanges_ = 0;
    IClock::TimePoint lastSent_{};
    // The frame the global effect last drew, and the records as this thread
    // left them: while neither moved, a still mode need not render again.
    std::optional<DrawnFrame> drawn_;
    uint64_t ownFrames_ = 0;
    uint64_t ownChanges_ = 0;
    // Threshold of the renders a still frame left out (0: none).
    uint32_t skippedThreshold_ = 0;
    // Set when the per-light list changes: the frame is drawn afresh (any thread).
    std::atomic<bool> redraw_{true};
};

}  // namespace pinecrest::devices
