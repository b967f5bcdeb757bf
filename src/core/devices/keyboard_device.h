#pragma once
// CUlviraKeyboardDevice: the keyboard's driver. It reads the keyboard's state
// when it is opened (information block, key table, settings), turns the
// profile (key assignments, macros, lighting, switches) into command
// sequences, animates its lights on its lighting thread (streaming them to the
// keyboard in the host-driven modes) and follows what the keyboard reports by
// itself on its consumer interface.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/devices/keyboard_colour_stream.h"
#include "core/devices/keyboard_key_maps.h"
#include "core/devices/keyboard_settings_block.h"
#include "core/devices/lighting/keyboard_lighting_engine.h"
#include "core/devices/usb_device.h"
#include "core/profiles/keyboard_profile_data.h"

namespace pinecrest::devices {

inline constexpr size_t kKeyTableBytes = 512;

// What a WriteMacros call did.
inline constexpr int kMacrosWritten = 0;
inline constexpr int kMacroImageFailed = -1;

class CUlviraKeyboardDevice : public CUlviraUSBDevice {
public:
    // `effectSeed` seeds the effects' randomness (tests pass a fixed one).
    explicit CUlviraKeyboardDevice(DeviceEnvironment environment, uint32_t effectSeed = std::random_device{}());
    ~CUlviraKeyboardDevice() override;

    // ---- What the pages read -------------------------------------------------
    profiles::CKeyboardProfiledata& Profile() { return profile_; }
    std::vector<profiles::KeyListEntry> GetKeyList() const override { return keyList_; }
    std::vector<profiles::KeyListEntry> GetKeyList2() const { return keyList2_; }
    // The key lists the next WriteCurrentKeyTable(2) sends. The first one is
    // also put into the profile document (saved by SaveProfileData).
    void SetKeyList(std::vector<profiles::KeyListEntry> keys);
    void SetKeyList2(std::vector<profiles::KeyListEntry> keys) { keyList2_ = std::move(keys); }
    KeyMaps GetKeyMaps() const;
    std::vector<uint8_t> DeviceKeyTable() const;  // 3 x slots bytes as read
    SettingsBlock LastSettingsBlock() const { return settingsBlock_; }
    // Number of macros in the device's macro list.
    size_t MacroCount() const;
    // The macro numbers the current key list uses, in their dense order: what
    // WriteMacros should be given before WriteCurrentKeyTable.
    std::vector<int> MacrosInUse() const;
    // Effect frames rendered by the lighting thread (any thread).
    uint64_t EffectFrameCount() const { return effectFrames_.load(); }

    // ---- Operations ----------------------------------------------------------
    void OnOpened() override;
    void OnSyncRequest() override;
    void RefreshPowerStatus() override;
    bool IsReachable() override;
    int LoadProfileToPages() override;
    int ApplyProfileLighting() override;
    void ReloadProfile() override;
    void SaveProfileData() override;
    void LoadLightingFile() override;
    std::string GetProfileName() const override;
    // Selects profile `index` of the profile list, loads it and sends it to
    // the keyboard (WriteProfileToDevice). The selection and the profile on
    // disk stay whatever the keyboard answers.
    WriteResult SwitchProfile(int index);
    // Sends the loaded profile: macros, key table, settings, each only after
    // the one before it was written. The first failure, or Written.
    WriteResult WriteProfileToDevice();

    // Reads the active profile and its settings block (when open).
    void ReadSettings();
    // Each write is one BeginConfig ... EndConfig sequence and is Written
    // only when every packet and EndConfig were confirmed (Code() 1).
    WriteResult WriteSettings(int profile, int active) override;
    WriteResult WriteKeyTable(int profile, const std::vector<profiles::KeyListEntry>& keys) override;
    WriteResult WriteKeyTable2(int profile, const std::vector<profiles::KeyListEntry>& keys) override;
    WriteResult WriteCurrentKeyTable(int profile) override { return WriteKeyTable(profile, keyList_); }
    WriteResult WriteCurrentKeyTable2(int profile) override { return WriteKeyTable2(profile, keyList2_); }
    // Written with Code() kMacrosWritten; NotSent with kMacroImageFailed when
    // the image could not be built; TooLarge with the number of macro events
    // to drop plus one when the macros do not fit (nothing is sent then).
    WriteResult WriteMacros(const std::vector<int>& macroNumbers) override;
    void CheckMacroKeys() override;
    // Sends the lit mask of the custom mode for custom frame `frame`.
    int WriteCustomLightMask(int frame);

    void SetLightingSettings(const LightingSettings& settings) override;
    void FeedAudioLevels(std::span<const int32_t> levels) override;
    void SetAudioParams(std::span<const int32_t> values) override;

protected:
    std::chrono::milliseconds LightingStep(uint32_t& counter) override;
    bool AnimatesWhileHidden() const override;
    void HandleNotification(uint16_t code, int type) override;

private:
    bool ReadOut();
    WriteResult WriteKeyTableAs(bool secondLayer, int profile, const std::vector<profiles::KeyListEntry>& keys);
    bool RefreshInfoBlock();
    void RequestEffectRestart() { restartEffect_.store(true); }
    void PlayPresets(std::span<LightRecord> lights, const LightingSettings& settings);
    int StreamColours();

    profiles::CKeyboardProfiledata profile_;
    std::vector<profiles::KeyListEntry> keyList_;
    std::vector<profiles::KeyListEntry> keyList2_;
    SettingsBlock settingsBlock_{};

    mutable std::mutex keyMapMutex_;  // maps and tables: UI thread writes, workers read
    KeyMaps keyMaps_{};
    std::array<uint8_t, kKeyTableBytes> deviceKeyTable_{};
    std::array<uint8_t, kKeyTableBytes> keyTable2_{};
    std::array<uint8_t, kKeyTableBytes> keyAttributes_{};
    size_t slotCount_ = 0;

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
};

}  // namespace pinecrest::devices
