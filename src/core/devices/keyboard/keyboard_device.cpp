/*
 * Drives the keyboard. Opening reads its key table and settings, loads the selected profile into
 * the pages and starts the lighting thread. A profile switch sends macros, then the key table,
 * then the settings, and settings always go out inside one configuration session. The last
 * settings block read or written is kept, and each new block is composed over it. Lighting state
 * reaches the effect engine and the preset frames under their own locks, and mode changes and
 * profile lighting loads flag the effect for a restart on the lighting thread.
 */
#include "core/devices/keyboard/keyboard_device.h"

#include <algorithm>
#include <string_view>

#include "core/devices/common/config_session.h"
#include "core/devices/common/macro_image.h"
#include "core/devices/common/profile_lighting.h"
#include "core/macros/macro_store.h"
#include "core/platform/debug_log.h"
#include "core/profiles/json_file.h"

namespace pinecrest::devices {

namespace {

// Largest profile number a settings write accepts, so the active profile fits the byte it is
// narrowed to.
constexpr int kMaxHardwareProfile = 255;

constexpr KeyTableFacts kKeyboardKeyTable{
    keyboard_info_byte::kKeySlots, keyboard_info_byte::kMacroUnits,
    /*readsAttributes=*/true, /*hasSecondTable=*/true, /*placesByFreshInfo=*/true, BuildKeyMaps,
};

bool Failed(int result) { return result != channel::kResultOk; }

}  // namespace

CUlviraKeyboardDevice::CUlviraKeyboardDevice(DeviceEnvironment environment, uint32_t effectSeed)
    : CUlviraUSBDevice(std::move(environment), Family::Keyboard), keys_(*this, kKeyboardKeyTable), engine_(effectSeed) {
    // Key lists the key table produces are written back into the profile document.
    keys_.SetKeyListSink([this](const std::vector<profiles::KeyListEntry>& keys) { profile_.SetKeyList(keys); });
}

CUlviraKeyboardDevice::~CUlviraKeyboardDevice() {
    // The threads call into this object; they end before its members do.
    ShutDown();
}

// ---- Opening ----------------------------------------------------------------------

void CUlviraKeyboardDevice::OnOpened() {
    // Set first, so that even an open that stops early leaves the next stream sending a whole
    // frame.
    fullFrameWanted_.store(true);
    if (channel_.IsOpen() && !keys_.ReadOut()) {
        // Without an information block or with a key table the program cannot
        // hold, nothing of the keyboard can be shown or written.
        if (InfoBlock()[keyboard_info_byte::kKeySlots] * 3u > kKeyTableBytes) return;
    }
    // The profile loads before the settings are read, so values parsed from the keyboard's block
    // land over the profile's lighting.
    LoadProfileToPages();
    ReadSettings();
    RefreshPages();
    Observer().OnLinkState(*this, InfoBlock()[keyboard_info_byte::kLinkState]);
    Observer().OnDeviceOpened(*this);
    StartLightingThread();
}

void CUlviraKeyboardDevice::OnSyncRequest() {
    // A profile change flagged earlier is loaded once, here, before the settings are re-read.
    if (pendingProfileChange_.exchange(false)) LoadProfileToPages();
    ReadSettings();
    RefreshPages();
}

// ---- Profile ------------------------------------------------------------------------

int CUlviraKeyboardDevice::LoadProfileToPages() {
    LoadLightingFile();
    LoadSelectedProfileInto(profile_);
    keys_.TakeKeyList(profile_.GetKeyList());
    LoadNameLists();
    ApplyProfileLighting();
    return 1;
}

int CUlviraKeyboardDevice::ApplyProfileLighting() {
    const profiles::LightInfo info = profile_.GetLightInfo();
    LightingSettings s = LightingSettingsOf(info);
    s.family = {info.ZZCCLedMode, info.CustomGroup, 0};
    SetLightingSettings(s);

    const profiles::AudioLightInfo audio = profile_.GetAudioLightInfo();
    AudioLightSettings a;
    a.audioMode = audio.AudioMode;
    a.background[0] = audio.BkColorR;
    a.background[1] = audio.BkColorG;
    a.background[2] = audio.BkColorB;
    a.foreground[0] = audio.FgColorR;
    a.foreground[1] = audio.FgColorG;
    a.foreground[2] = audio.FgColorB;
    // Both flags are reduced to 0 or 1.
    a.sevenColour = audio.SevenColorFlags ? 1 : 0;
    a.colourTarget = audio.ColorTypeFlags ? 1 : 0;
    {
        // The lighting thread renders with the same engine, hence the lock.
        std::lock_guard lock(engineMutex_);
        engine_.SetAudioSettings(a);
        engine_.SetZzccLedMode(info.ZZCCLedMode);
    }
    std::vector<profiles::LightEffectFrame> frames = profile_.GetCustomLightFrames();
    {
        std::lock_guard lock(presetMutex_);
        presets_ = std::move(frames);
        // The new frames play from the first one, timed from now.
        presetPosition_ = 0;
        presetStarted_ = WorkerClock().Now();
    }
    // The restart is requested even when the mode is unchanged, so the effect picks up the new
    // presets and audio settings.
    RequestEffectRestart();
    return 1;
}

WriteResult CUlviraKeyboardDevice::SwitchProfile(int index) {
    // A selection the store refuses sends nothing and leaves the loaded profile as it was.
    if (!profileStore_.SelectProfile(index)) return WriteResult::NotSent();
    const std::filesystem::path path = profileStore_.GetProfileFilePath(index);
    profile_.SetTemplatePath(TemplatePath());
    profile_.SetProfilePath(path);
    profile_.LoadProfile(path);
    keys_.TakeKeyList(profile_.GetKeyList());
    ApplyProfileLighting();
    RefreshPages();
    // The pages are refreshed before the write, so they show the new profile even when the write
    // fails.
    return WriteProfileToDevice();
}

WriteResult CUlviraKeyboardDevice::WriteProfileToDevice() {
    // The settings come last.
    if (const WriteResult keys = keys_.WriteMacrosAndCurrentKeyTable(0); !keys.IsWritten()) return keys;
    const int active = ActiveProfile();
    // The settings go to the active profile's slot and mark that same profile active.
    return WriteSettings(active, active);
}

// ---- Settings ------------------------------------------------------------------------

void CUlviraKeyboardDevice::ReadSettings() {
    if (!channel_.IsOpen()) return;
    uint8_t active = 0;
    // Byte 0 of the parameter memory holds the active profile; a failed read leaves every setting
    // as it was.
    if (Failed(channel_.ReadParams(std::span<uint8_t>(&active, 1), 0))) return;
    SettingsBlock block{};
    // Profile 2's block, for example, starts at 2 x kSettingsStride.
    if (Failed(channel_.ReadParams(block, static_cast<uint16_t>(active * kSettingsStride)))) return;
    // The active profile is recorded only after both reads succeeded; the second active value is
    // kept.
    SetActiveProfile(active, ActiveProfileSecond());

    LightingSettings lighting = GetLightingSettings();
    const uint8_t oldMode = lighting.mode;
    profiles::KeyboardSystemStages system = profile_.GetSystemStages();
    ParseSettingsBlock(block, lighting, system, nameLists_.modeValues);
    settingsBlock_ = block;
    profile_.SetSystemStages(system);
    // The base setter is called directly because the restart decision is made on the next line,
    // where mode 21 restarts even when unchanged.
    CUlviraUSBDevice::SetLightingSettings(lighting);
    if (lighting.mode != oldMode || lighting.mode == 21) RequestEffectRestart();
}

WriteResult CUlviraKeyboardDevice::WriteSettings(int profile, int active) {
    // Both numbers are checked before they are narrowed to a byte and a parameter offset.
    if (profile < 0 || profile > kMaxHardwareProfile || active < 0 || active > kMaxHardwareProfile)
        return ReportWrite(WriteResult::NotSent());
    // The block is composed over the last one read or written, not over an empty block.
    SettingsBlock block = settingsBlock_;
    ComposeSettingsBlock(block, static_cast<uint8_t>(active), GetLightingSettings(), profile_.GetSystemStages(),
                         nameLists_.modeValues);
    ConfigSession session(channel_);
    // When the session cannot begin, no data is sent.
    if (!session.Begun().IsWritten()) return ReportWrite(session.Begun());
    const WriteResult data =
        WriteResult::FromChannel(channel_.WriteParams(block, static_cast<uint16_t>(profile * kSettingsStride)));
    // session.Finish() is evaluated as the argument, so it runs even when the data write failed.
    const WriteResult result = data.AndThen(session.Finish());
    // The block is the base of the next write only once the keyboard holds it.
    if (data.IsWritten()) settingsBlock_ = block;
    return ReportWrite(result);
}

void CUlviraKeyboardDevice::SetLightingSettings(const LightingSettings& settings) {
    const uint8_t oldMode = GetLightingSettings().mode;
    CUlviraUSBDevice::SetLightingSettings(settings);
    // Restarts only when the mode changes, unlike ReadSettings.
    if (settings.mode != oldMode) RequestEffectRestart();
}

void CUlviraKeyboardDevice::FeedAudioLevels(std::span<const int32_t> levels) {
    std::lock_guard lock(engineMutex_);
    engine_.FeedAudioLevels(levels);
}

void CUlviraKeyboardDevice::SetAudioParams(std::span<const int32_t> values) {
    std::lock_guard lock(engineMutex_);
    engine_.SetAudioParams(values);
}

// ---- Light mask ---------------------------------------------------------------------------

std::vector<profiles::PerKeyColor> CUlviraKeyboardDevice::GetCustomKeyColours(int group) {
    // Asks for as many colours as the keyboard has keys.
    return profile_.GetPerKeyColors(group, KeyCount());
}

void CUlviraKeyboardDevice::SetCustomKeyColours(int group, const std::vector<profiles::PerKeyColor>& colours) {
    profile_.SetPerKeyColors(colours, group);
    // Also makes the edited group the profile's custom group.
    profile_.SetCustomGroupIndex(group);
}

int CUlviraKeyboardDevice::WriteCustomLightMask(int frame) {
    std::array<LightRecord, kMaxLights> lights{};
    const size_t n = lights_.Snapshot(lights);
    std::array<uint8_t, kLightMaskBytes> mask{};
    BuildLightMask(std::span<const LightRecord>(lights.data(), n), GetKeyMaps().second, mask);
    if (frame <= 7) return 0;
    // Frame masks sit kLightMaskBytes apart, so frame 8 starts at 8 x 21 = 168.
    return channel_.WriteLightMask(mask, static_cast<uint16_t>(frame * kLightMaskBytes));
}

}  // namespace pinecrest::devices
