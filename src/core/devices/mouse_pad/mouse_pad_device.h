#pragma once
// CUlviraMousePadDevice: the mouse pad's driver. The pad has lighting only:
// a plain profile, no key table and no macros, and its lighting settings in a
// short block of its parameter memory. It animates its lights on screen and
// re-reads its settings when the pad reports a change (the UI waits longer
// for the pad than for the other families).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/devices/mouse_pad/mouse_pad_effects.h"
#include "core/devices/mouse_pad/mouse_pad_settings_block.h"
#include "core/devices/common/usb_device.h"
#include "core/devices/common/user_effect_player.h"
#include "core/profiles/basic_profile_data.h"

namespace pinecrest::devices {

class CUlviraMousePadDevice : public CUlviraUSBDevice {
public:
    explicit CUlviraMousePadDevice(DeviceEnvironment environment);
    ~CUlviraMousePadDevice() override;

    profiles::CBasicProfiledata& Profile() { return profile_; }
    // The kept block: mode in the page's numbering, speed as a level.
    PadSettingsBlock KeptBlock() const { return kept_; }
    uint64_t EffectFrameCount() const { return effectFrames_.load(); }

    void OnOpened() override;
    // Reads the settings and reports the active profile (OnSettingsResynced).
    void OnSyncRequest() override;
    int LoadProfileToPages() override;
    int ApplyProfileLighting() override;

    void ReadSettings();
    // Sends the kept block for `profile` in one BeginConfig ... EndConfig
    // sequence: Written when all of it was confirmed; NotSent when the pad is
    // not open or the profile is out of range.
    WriteResult WriteSettings(int profile, int active = 0) override;

    void SetLightingSettings(const LightingSettings& settings) override;

protected:
    profiles::CBasicProfiledata* ProfileDocument() override { return &profile_; }
    LightingPause LightingStep(uint32_t& counter) override;
    void HandleNotification(uint16_t code, int type) override;

private:

    profiles::CBasicProfiledata profile_;
    PadSettingsBlock kept_{};

    PadLightingEngine engine_;  // lighting thread only
    std::atomic<bool> restartEffect_{true};
    std::atomic<uint64_t> effectFrames_{0};

    UserEffectPlayer userEffect_;
};

}  // namespace pinecrest::devices
