#pragma once
// What a device can do beyond what every device does. A page asks the device
// for the capability it needs (CUlviraUSBDevice::GetKeyAssignments(), ...) and
// gets null when the device has none, so no caller needs to know which family
// it holds:
//
//     if (devices::MouseSettings* mouse = device.GetMouseSettings()) {
//         auto stages = mouse->GetDpiStages();
//         ...
//         mouse->SaveProfileData();
//         mouse->WriteSettings(0, 0, 1, width, height);
//     }
//
// The drivers implement these interfaces themselves; a capability lives as
// long as its device. Operations that exchange packets with the device may
// wait on it: post them to the device's worker (CUlviraUSBDevice::Worker()).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/audio/audio_binding.h"
#include "core/devices/common/write_result.h"
#include "core/devices/mouse/mouse_info.h"
#include "core/profiles/headset_profile_data.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

// Key assignments: the key list the pages edit, the device's key table it is
// written into, and the macros the keys refer to. A keyboard also has a second
// table (its Fn layer); other families answer the second-table calls with
// nothing.
class KeyAssignments {
public:
    virtual std::vector<profiles::KeyListEntry> GetKeyList() const = 0;
    // The key list the next WriteCurrentKeyTable sends; also put into the
    // profile document (saved by SaveProfileData).
    virtual void SetKeyList(std::vector<profiles::KeyListEntry> keys) = 0;
    // The key table as the device reported it: 3 bytes per slot.
    virtual std::vector<uint8_t> DeviceKeyTable() const = 0;
    // One BeginConfig ... EndConfig sequence each; Written only when every
    // packet and EndConfig were confirmed.
    virtual WriteResult WriteKeyTable(int profile, const std::vector<profiles::KeyListEntry>& keys) = 0;
    virtual WriteResult WriteCurrentKeyTable(int profile) = 0;

    // Number of macros in the device's macro list.
    virtual size_t MacroCount() const = 0;
    // The macro numbers the current key list uses, in their dense order: what
    // WriteMacros should be given before WriteCurrentKeyTable.
    virtual std::vector<int> MacrosInUse() const = 0;
    // Written with Code() kMacrosWritten; NotSent with kMacroImageFailed when
    // the image could not be built; TooLarge with the number of macro events
    // to drop plus one when the macros do not fit (nothing is sent then).
    virtual WriteResult WriteMacros(const std::vector<int>& macroNumbers) = 0;
    // Keys whose macro was deleted get their default code back; the key table
    // is written again when any changed.
    virtual void CheckMacroKeys() = 0;

    virtual bool HasSecondTable() const { return false; }
    virtual std::vector<profiles::KeyListEntry> GetKeyList2() const { return {}; }
    virtual void SetKeyList2(std::vector<profiles::KeyListEntry> /*keys*/) {}
    virtual WriteResult WriteKeyTable2(int /*profile*/, const std::vector<profiles::KeyListEntry>& /*keys*/) {
        return WriteResult::NotSent();
    }
    virtual WriteResult WriteCurrentKeyTable2(int /*profile*/) { return WriteResult::NotSent(); }

protected:
    ~KeyAssignments() = default;
};

// The keyboard's system settings (polling rate, repeat, Windows-key lock, ...),
// kept in its profile and sent in its settings block.
class KeyboardSystemSettings {
public:
    virtual profiles::KeyboardSystemStages GetSystemStages() = 0;
    virtual void SetSystemStages(const profiles::KeyboardSystemStages& stages) = 0;
    virtual void SaveProfileData() = 0;
    virtual WriteResult WriteSettings(int profile, int active) = 0;

protected:
    ~KeyboardSystemSettings() = default;
};

// The mouse's DPI stages and system settings. Its settings block carries the
// screen size, so the write takes it.
class MouseSettings {
public:
    virtual std::vector<profiles::DpiStage> GetDpiStages() = 0;
    virtual void SetDpiStages(const std::vector<profiles::DpiStage>& stages) = 0;
    // The profile's active stage.
    virtual int GetActiveDpiStage() const = 0;
    virtual void SetActiveDpiStage(int stage) = 0;
    // The active stage as last read or reported by the mouse (any thread).
    virtual int ActiveDpiStage() const = 0;
    virtual profiles::MouseSystemStages GetMouseSystemStages() = 0;
    virtual void SetMouseSystemStages(const profiles::MouseSystemStages& stages) = 0;
    // Sensor, DPI step, slider positions and lowest DPI of the last
    // information block; the conversions the DPI sliders and edits use.
    virtual MouseDpiFacts DpiFacts() const = 0;
    virtual void SaveProfileData() = 0;
    virtual WriteResult WriteSettings(int profile, int active, int value, int width, int height) = 0;
    // The screen size WriteSettings(profile, active) sends.
    virtual void SetScreenSize(uint16_t width, uint16_t height) = 0;

protected:
    ~MouseSettings() = default;
};

// The lighting records of the device's current profile ("LightInfo" and
// "AudioLightInfo"). Every family with a profile has them; the lighting page
// changes them, then the device applies, saves and writes them.
class Lighting {
public:
    virtual profiles::LightInfo GetLightInfo() = 0;
    virtual void SetLightInfo(const profiles::LightInfo& info) = 0;
    virtual profiles::AudioLightInfo GetAudioLightInfo() = 0;
    virtual void SetAudioLightInfo(const profiles::AudioLightInfo& info) = 0;

protected:
    ~Lighting() = default;
};

// The keyboard's per-key colouring of its custom lighting mode: one colour
// and lit flag per key position for each custom entry (group).
class CustomKeyLighting {
public:
    virtual std::vector<profiles::PerKeyColor> GetCustomKeyColours(int group) = 0;
    // Stores the entry in the profile document and makes it the selected one.
    virtual void SetCustomKeyColours(int group, const std::vector<profiles::PerKeyColor>& colours) = 0;
    virtual int GetCustomGroupIndex() = 0;
    // Sends the lit mask of the light records for entry `group` (the
    // keyboard keeps built-in entries below 8 itself). A channel code.
    virtual int WriteCustomLightMask(int group) = 0;

protected:
    ~CustomKeyLighting() = default;
};

// Lighting that follows the sound being played.
class AudioLighting {
public:
    virtual void FeedAudioLevels(std::span<const int32_t> levels) = 0;
    virtual void SetAudioParams(std::span<const int32_t> values) = 0;

protected:
    ~AudioLighting() = default;
};

// The headset's audio side: settings kept by the audio driver, reached
// through the process-wide audio binding.
class HeadsetAudio {
public:
    // The page set-up: profile page, name lists, property buffers, then the
    // audio binding's initialisation. Called once after the device is made.
    virtual void BindControls() = 0;
    virtual void SetAudioObserver(audio::IAudioObserver* observer) = 0;
    virtual const profiles::HeadsetSettings& AudioSettings() const = 0;
    virtual void SetAudioSettings(const profiles::HeadsetSettings& settings) = 0;
    virtual const std::vector<int32_t>& Bands() const = 0;
    virtual const std::vector<std::string>& UserPresetNames() const = 0;
    virtual int32_t MicMuted() const = 0;
    virtual int32_t MonitorMuted() const = 0;
    // Reads the audio state from the driver into the settings and mute flags.
    virtual void ReadAudioState() = 0;

    // What the audio pages work on: the profile they store into (saved with
    // SaveProfileData), and the binding and property buffers they write
    // through (the buffers are made on first use).
    virtual profiles::CHs6533Profiledata& HeadsetProfile() = 0;
    virtual void SaveProfileData() = 0;
    virtual audio::AudioBinding& Binding() = 0;
    virtual audio::PropertyBuffers& AudioBuffers() = 0;
    // The pages' changes of the band list, user preset names and mute flags
    // (the settings go through SetAudioSettings).
    virtual void SetAudioPageState(const std::vector<int32_t>& bands, const std::vector<std::string>& presetNames,
                                   int32_t micMuted, int32_t monitorMuted) = 0;

protected:
    ~HeadsetAudio() = default;
};

// The mouse's recoil patterns (four, from its data folder) sent as one image.
class Recoil {
public:
    virtual WriteResult WriteRecoil() = 0;

protected:
    ~Recoil() = default;
};

// A device that comes on a cable and behind a receiver as one object, whose
// vendor interface can be swapped under it.
class CableReceiverForms {
public:
    // Makes `path` (the cable's or the receiver's vendor interface) the one
    // the device is driven through in place of the one in use, then reads the
    // device anew. False when it cannot be opened: the object is offline then.
    virtual bool UseCommandInterface(const std::string& path, bool wireless) = 0;
    // One form left: its notification interface is closed, and when it was
    // the form in use the object goes offline until UseCommandInterface.
    virtual void DropForm(bool wireless) = 0;

protected:
    ~CableReceiverForms() = default;
};

}  // namespace pinecrest::devices
