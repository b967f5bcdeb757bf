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
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/devices/mouse_effects.h"
#include "core/devices/mouse_info.h"
#include "core/devices/mouse_key_map.h"
#include "core/devices/mouse_settings_block.h"
#include "core/devices/usb_device.h"
#include "core/devices/user_effect_player.h"
#include "core/profiles/mouse_profile_data.h"

namespace pinecrest::devices {

inline constexpr size_t kMouseKeyTableBytes = 512;

class CUlviraMouseDevice : public CUlviraUSBDevice {
public:
    // `effectSeed` seeds the effects' randomness (tests pass a fixed one).
    explicit CUlviraMouseDevice(DeviceEnvironment environment, uint32_t effectSeed = std::random_device{}());
    ~CUlviraMouseDevice() override;

    // ---- What the pages read -------------------------------------------------
    profiles::CMouseProfiledata& Profile() { return profile_; }
    std::vector<profiles::KeyListEntry> GetKeyList() const override { return keyList_; }
    // The key list the next WriteCurrentKeyTable sends; also put into the
    // profile document (saved by SaveProfileData).
    void SetKeyList(std::vector<profiles::KeyListEntry> keys);
    MouseKeyMap GetMouseKeyMap() const;
    std::vector<uint8_t> DeviceKeyTable() const;  // 3 x slots bytes as read
    // Sensor, DPI step, slider positions and lowest DPI of the last
    // information block; the conversions the DPI sliders and edits use.
    MouseDpiFacts DpiFacts() const;
    // The active DPI stage as last read or reported by the mouse (any thread).
    int ActiveDpiStage() const { return activeDpiStage_.load(); }
    size_t MacroCount() const;
    std::vector<int> MacrosInUse() const;
    uint64_t EffectFrameCount() const { return effectFrames_.load(); }
    // The last two arguments of WriteSettings(profile, active): the screen
    // size the main window passes.
    void SetScreenSize(uint16_t width, uint16_t height);

    // ---- Interfaces ----------------------------------------------------------
    // Makes `path` (the cable's or the receiver's vendor interface) the one
    // the mouse is driven through in place of the one in use, then reads the
    // mouse anew (the other form arrived, or the form in use left while the
    // other stays). False when it cannot be opened: the object is offline then.
    bool UseCommandInterface(const std::string& path, bool wireless);
    // One form left (its interfaces are gone): its notification interface is
    // closed, and when it was the form in use the object goes offline until
    // UseCommandInterface gives it the other form.
    void DropForm(bool wireless);

    // ---- Operations ----------------------------------------------------------
    void OnOpened() override;
    void OnSyncRequest() override;
    void RefreshPowerStatus() override;
    bool IsReachable() override;
    int LoadProfileToPages() override;
    int ApplyProfileLighting() override;
    void RefreshPages() override;
    void ReloadProfile() override;
    void SaveProfileData() override;
    void LoadLightingFile() override;
    std::string GetProfileName() const override;

    // Reads the active profile and its settings block (when open and in reach).
    void ReadSettings();
    // Each write is one BeginConfig ... EndConfig sequence and is Written
    // only when every packet and EndConfig were confirmed (Code() 1). NotSent
    // for a closed channel or bad arguments, OutOfReach when the wireless
    // gate stops it (before or in the middle of the sequence).
    WriteResult WriteSettings(int profile, int active, int value, int width, int height);
    WriteResult WriteSettings(int profile, int active) override;
    WriteResult WriteKeyTable(int profile, const std::vector<profiles::KeyListEntry>& keys) override;
    WriteResult WriteCurrentKeyTable(int profile) override { return WriteKeyTable(profile, keyList_); }
    // Written with Code() kMacrosWritten; NotSent with kMacroImageFailed when
    // the image could not be built; TooLarge with the number of macro events
    // to drop plus one when the macros do not fit (nothing is sent then).
    WriteResult WriteMacros(const std::vector<int>& macroNumbers) override;
    void CheckMacroKeys() override;
    // Sends the four recoil patterns of the data folder as one image.
    WriteResult WriteRecoil();
    // Sends the loaded profile after a profile switch: macros, key table,
    // settings, each only after the one before it was written.
    WriteResult WriteProfileToDevice();

    void SetLightingSettings(const LightingSettings& settings) override;

protected:
    std::chrono::milliseconds LightingStep(uint32_t& counter) override;
    void HandleNotification(uint16_t code, int type) override;

private:
    // False when a wireless mouse is out of reach: nothing may be sent.
    bool InReach();
    // Written while the channel is open and the mouse in reach; otherwise
    // what stops the write (NotSent, OutOfReach).
    WriteResult Gate();
    // BeginConfig, `send` (one channel command), EndConfig, with the gate
    // before each command; the bracket is always closed.
    WriteResult SendInSession(const std::function<int()>& send);
    bool ReadOut();
    bool RefreshInfoBlock();
    void RememberDpiColours();
    Rgb DpiColour() const;

    profiles::CMouseProfiledata profile_;
    std::vector<profiles::KeyListEntry> keyList_;
    uint16_t screenWidth_ = 0;
    uint16_t screenHeight_ = 0;

    mutable std::mutex keyMapMutex_;  // map and table: UI thread writes, workers read
    MouseKeyMap keyMap_{};
    std::array<uint8_t, kMouseKeyTableBytes> deviceKeyTable_{};
    size_t slotCount_ = 0;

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
