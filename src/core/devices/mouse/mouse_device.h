#pragma once
// CUlviraMouseDevice: the mouse's driver. One object serves the mouse on its
// cable and behind its receiver: the interface in use can be swapped under it
// when one form leaves while the other stays. It reads the mouse's state when
// opened (information block, key table, settings), turns the profile (key
// assignments, macros, DPI stages, lighting, recoil patterns) into command
// sequences, animates its lights on screen and follows what the mouse reports
// by itself.
//
// Every write first checks that a wireless mouse is in reach; a mouse out of
// reach is sent nothing and the write says OutOfReach.
//
// Capabilities: key assignments (its KeyTable), mouse settings (DPI stages,
// system settings), recoil patterns, cable/receiver forms.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/devices/common/key_table.h"
#include "core/devices/mouse/mouse_effects.h"
#include "core/devices/mouse/mouse_info.h"
#include "core/devices/mouse/mouse_key_map.h"
#include "core/devices/mouse/mouse_settings_block.h"
#include "core/devices/common/usb_device.h"
#include "core/devices/common/user_effect_player.h"
#include "core/profiles/mouse_profile_data.h"

namespace pinecrest::devices {

class CUlviraMouseDevice : public CUlviraUSBDevice,
                           public MouseSettings,
                           public Recoil,
                           public CableReceiverForms {
public:
    // `effectSeed` seeds the effects' randomness (tests pass a fixed one).
    explicit CUlviraMouseDevice(DeviceEnvironment environment, uint32_t effectSeed = std::random_device{}());
    ~CUlviraMouseDevice() override;

    // ---- Capabilities ----------------------------------------------------------
    KeyAssignments* GetKeyAssignments() override { return &keys_; }
    MouseSettings* GetMouseSettings() override { return this; }
    Recoil* GetRecoil() override { return this; }
    CableReceiverForms* GetCableReceiverForms() override { return this; }

    // ---- What the pages read -------------------------------------------------
    profiles::CMouseProfiledata& Profile() { return profile_; }
    KeyTable& Keys() { return keys_; }
    const KeyTable& Keys() const { return keys_; }
    // Shorthands of Keys().
    std::vector<profiles::KeyListEntry> GetKeyList() const { return keys_.GetKeyList(); }
    void SetKeyList(std::vector<profiles::KeyListEntry> keys) { keys_.SetKeyList(std::move(keys)); }
    std::vector<uint8_t> DeviceKeyTable() const { return keys_.DeviceKeyTable(); }
    // The mouse's own map of its buttons to key-table slots.
    MouseKeyMap GetMouseKeyMap() const;
    uint64_t EffectFrameCount() const { return effectFrames_.load(); }

    // ---- CableReceiverForms ----------------------------------------------------
    bool UseCommandInterface(const std::string& path, bool wireless) override;
    void DropForm(bool wireless) override;

    // ---- Operations ----------------------------------------------------------
    void OnOpened() override;
    void OnSyncRequest() override;
    void RefreshPowerStatus() override { ReportChannelPowerStatus(); }
    bool IsReachable() override { return ReachableBehindReceiver(); }
    int LoadProfileToPages() override;
    int ApplyProfileLighting() override;
    void RefreshPages() override;
    void SaveProfileData() override { CUlviraUSBDevice::SaveProfileData(); }
    WriteResult SwitchToSelectedProfile() override;

    // Reads the active profile and its settings block (when open and in reach).
    void ReadSettings();
    // Each write is one BeginConfig ... EndConfig sequence and is Written
    // only when every packet and EndConfig were confirmed (Code() 1). NotSent
    // for a closed channel or bad arguments, OutOfReach when the wireless
    // gate stops it (before or in the middle of the sequence).
    WriteResult WriteSettings(int profile, int active, int value, int width, int height) override;
    WriteResult WriteSettings(int profile, int active) override;
    // Sends the four recoil patterns of the data folder as one image.
    WriteResult WriteRecoil() override;
    // Sends the loaded profile after a profile switch: macros, key table,
    // settings, each only after the one before it was written.
    WriteResult WriteProfileToDevice();

    // ---- MouseSettings ---------------------------------------------------------
    std::vector<profiles::DpiStage> GetDpiStages() override { return profile_.GetDpiStages(); }
    void SetDpiStages(const std::vector<profiles::DpiStage>& stages) override { profile_.SetDpiStages(stages); }
    int GetActiveDpiStage() const override { return profile_.GetActiveDpiStage(); }
    void SetActiveDpiStage(int stage) override { profile_.SetActiveDpiStage(stage); }
    int ActiveDpiStage() const override { return activeDpiStage_.load(); }
    profiles::MouseSystemStages GetMouseSystemStages() override { return profile_.GetMouseSystemStages(); }
    void SetMouseSystemStages(const profiles::MouseSystemStages& stages) override {
        profile_.SetMouseSystemStages(stages);
    }
    MouseDpiFacts DpiFacts() const override;
    void SetScreenSize(uint16_t width, uint16_t height) override;

    void SetLightingSettings(const LightingSettings& settings) override;

protected:
    profiles::CBasicProfiledata* ProfileDocument() override { return &profile_; }
    void OnProfileReloaded() override;
    // Open, and a wireless mouse in reach.
    WriteResult WriteGate() override;
    LightingPause LightingStep(uint32_t& counter) override;
    void HandleNotification(uint16_t code, int type) override;

private:
    // False when a wireless mouse is out of reach: nothing may be sent.
    bool InReach();
    void RememberDpiColours();
    Rgb DpiColour() const;

    profiles::CMouseProfiledata profile_;
    KeyTable keys_;
    uint16_t screenWidth_ = 0;
    uint16_t screenHeight_ = 0;

    std::atomic<int> activeDpiStage_{0};
    // A stage the mouse reported on a worker thread, for the profile (UI thread).
    std::atomic<int> reportedDpiStage_{-1};
    mutable std::mutex dpiColourMutex_;
    std::array<Rgb, kMouseDpiStages> dpiColours_{};

    // Used by the lighting thread only (and the random numbers under the light
    // records' lock).
    MouseLightingEngine engine_;
    std::minstd_rand random_;
    std::atomic<bool> restartEffect_{true};
    std::atomic<uint64_t> effectFrames_{0};

    UserEffectPlayer userEffect_;
};

}  // namespace pinecrest::devices
