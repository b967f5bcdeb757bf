#pragma once
// CUlviraKeyboardDevice: the keyboard's driver. It reads the keyboard's state
// when it is opened (information block, key table, settings), turns the
// profile (key assignments, macros, lighting, switches) into command
// sequences, animates its lights on its lighting thread (streaming them to the
// keyboard in the host-driven modes) and follows what the keyboard reports by
// itself on its consumer interface.
//
// Capabilities: key assignments (its KeyTable, with a second table),
// keyboard system settings, audio lighting.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/devices/common/key_table.h"
#include "core/devices/keyboard/keyboard_colour_stream.h"
#include "core/devices/keyboard/keyboard_key_maps.h"
#include "core/devices/keyboard/keyboard_settings_block.h"
#include "core/devices/lighting/keyboard_lighting_engine.h"
#include "core/devices/common/usb_device.h"
#include "core/profiles/keyboard_profile_data.h"

namespace pinecrest::devices {

// Where the keyboard's information block keeps its key table and macro facts.
namespace keyboard_info_byte {
inline constexpr size_t kKeySlots = 5;
inline constexpr size_t kMacroUnits = 6;  // macro memory in units of 128 bytes
inline constexpr size_t kLinkState = 7;
}  // namespace keyboard_info_byte

class CUlviraKeyboardDevice : public CUlviraUSBDevice,
                              public KeyboardSystemSettings,
                              public AudioLighting,
                              public CustomKeyLighting {
public:
    // `effectSeed` seeds the effects' randomness (tests pass a fixed one).
    explicit CUlviraKeyboardDevice(DeviceEnvironment environment, uint32_t effectSeed = std::random_device{}());
    ~CUlviraKeyboardDevice() override;

    // ---- Capabilities ----------------------------------------------------------
    KeyAssignments* GetKeyAssignments() override { return &keys_; }
    KeyboardSystemSettings* GetKeyboardSystemSettings() override { return this; }
    AudioLighting* GetAudioLighting() override { return this; }
    CustomKeyLighting* GetCustomKeyLighting() override { return this; }

    // ---- What the pages read -------------------------------------------------
    profiles::CKeyboardProfiledata& Profile() { return profile_; }
    KeyTable& Keys() { return keys_; }
    const KeyTable& Keys() const { return keys_; }
    // Shorthands of Keys().
    std::vector<profiles::KeyListEntry> GetKeyList() const { return keys_.GetKeyList(); }
    void SetKeyList(std::vector<profiles::KeyListEntry> keys) { keys_.SetKeyList(std::move(keys)); }
    KeyMaps GetKeyMaps() const { return keys_.GetKeyMaps(); }
    std::vector<uint8_t> DeviceKeyTable() const { return keys_.DeviceKeyTable(); }
    SettingsBlock LastSettingsBlock() const { return settingsBlock_; }
    // Effect frames rendered by the lighting thread (any thread).
    uint64_t EffectFrameCount() const { return effectFrames_.load(); }
    // Host-driven colour frames streamed (a chunk dropped while the channel was
    // busy goes out with the next frame), and the chunks
    // sent for them (only changed chunks go out, with a full frame on mode
    // entry and every second).
    uint64_t StreamedFrameCount() const { return streamedFrames_.load(); }
    uint64_t StreamedChunkCount() const { return streamedChunks_.load(); }

    // ---- Operations ----------------------------------------------------------
    void OnOpened() override;
    void OnSyncRequest() override;
    void RefreshPowerStatus() override { ReportChannelPowerStatus(); }
    bool IsReachable() override { return ReachableBehindReceiver(); }
    int LoadProfileToPages() override;
    int ApplyProfileLighting() override;
    void SaveProfileData() override { CUlviraUSBDevice::SaveProfileData(); }
    // Selects profile `index` of the profile list, loads it and sends it to
    // the keyboard (WriteProfileToDevice). The selection and the profile on
    // disk stay whatever the keyboard answers.
    WriteResult SwitchProfile(int index);
    WriteResult SwitchToSelectedProfile() override { return SwitchProfile(profileStore_.GetCurSelIndex()); }
    // Sends the loaded profile: macros, key table, settings, each only after
    // the one before it was written. The first failure, or Written.
    WriteResult WriteProfileToDevice();

    // Reads the active profile and its settings block (when open).
    void ReadSettings();
    // One BeginConfig ... EndConfig sequence; Written only when every packet
    // and EndConfig were confirmed (Code() 1).
    WriteResult WriteSettings(int profile, int active) override;
    // Sends the lit mask of the custom mode for custom frame `frame`.
    int WriteCustomLightMask(int frame) override;

    // ---- CustomKeyLighting ----------------------------------------------------
    std::vector<profiles::PerKeyColor> GetCustomKeyColours(int group) override;
    void SetCustomKeyColours(int group, const std::vector<profiles::PerKeyColor>& colours) override;
    int GetCustomGroupIndex() override { return profile_.GetCustomGroupIndex(); }

    // ---- KeyboardSystemSettings ---------------------------------------------
    profiles::KeyboardSystemStages GetSystemStages() override { return profile_.GetSystemStages(); }
    void SetSystemStages(const profiles::KeyboardSystemStages& stages) override { profile_.SetSystemStages(stages); }

    // ---- Lighting ----------------------------------------------------------------
    void SetLightingSettings(const LightingSettings& settings) override;
    void FeedAudioLevels(std::span<const int32_t> levels) override;
    void SetAudioParams(std::span<const int32_t> values) override;

protected:
    profiles::CBasicProfiledata* ProfileDocument() override { return &profile_; }
    void OnProfileReloaded() override { keys_.TakeKeyList(profile_.GetKeyList()); }
    LightingPause LightingStep(uint32_t& counter) override;
    bool AnimatesWhileHidden() const override;
    void HandleNotification(uint16_t code, int type) override;

private:
    void RequestEffectRestart() { restartEffect_.store(true); }
    void PlayPresets(std::span<LightRecord> lights, const LightingSettings& settings);
    // When the next lighting pass is due while the frames only feed the
    // picture (not a host-driven mode).
    LightingPause PreviewPause(int mode, int speed, bool playsPresets, uint32_t counter, IClock::TimePoint now) const;
    int StreamColours();

    profiles::CKeyboardProfiledata profile_;
    KeyTable keys_;
    SettingsBlock settingsBlock_{};

    // The effects are driven by the lighting thread; key events and audio
    // levels reach them from other threads, so every call goes through this lock.
    std::mutex engineMutex_;
    KeyboardLightingEngine engine_;
    std::atomic<bool> restartEffect_{true};
    std::atomic<bool> pendingProfileChange_{false};
    std::atomic<uint64_t> effectFrames_{0};

    // Preset playback: the frames of the profile's own effect.
    std::mutex presetMutex_;
    std::vector<profiles::LightEffectFrame> presets_;
    size_t presetPosition_ = 0;
    IClock::TimePoint presetStarted_{};

    // Lighting-thread buffers for the colour stream.
    std::array<LightRecord, kMaxLights> streamLights_{};
    std::array<uint8_t, kColourStreamBytes> streamBytes_{};
    // What the keyboard shows from the frames sent so far, and when it last
    // got a whole frame: the next stream sends only what differs.
    std::array<uint8_t, kColourStreamBytes> deviceShows_{};
    IClock::TimePoint lastFullFrame_{};
    bool streaming_ = false;                     // the last pass streamed (lighting thread only)
    std::atomic<bool> fullFrameWanted_{true};    // the keyboard (re)opened: its colours are unknown
    std::atomic<uint64_t> streamedFrames_{0};
    std::atomic<uint64_t> streamedChunks_{0};
};

}  // namespace pinecrest::devices
