/*
 * Handles the keyboard device's host-thread side: opening, profile loading, reading and writing
 * the settings block, the key tables and the macros. On open, ReadOut reads the information block
 * and key table inside a config bracket and rebuilds the key maps; then the profile fills the
 * pages, the settings block is read and the lighting thread starts. The key-table data is guarded
 * by keyMapMutex_, the effect engine by engineMutex_ and the preset frames by presetMutex_,
 * because the lighting thread reads all three. A full profile write sends the macros, then the key
 * table, then the settings, and stops at the first step that is not written.
 */
#include "core/devices/keyboard_device.h"

#include <algorithm>
#include <string_view>

#include "core/devices/config_session.h"
#include "core/devices/keyboard_macro_image.h"
#include "core/devices/profile_lighting.h"
#include "core/macros/macro_store.h"
#include "core/platform/debug_log.h"
#include "core/profiles/json_file.h"

namespace pinecrest::devices {

namespace {

constexpr std::string_view kDebugCategory = "devices";
// Byte indices in the device information block: the key-slot count, macro memory in units of
// kMacroCapacityUnit, and the link state passed to the observer.
constexpr size_t kInfoKeySlots = 5;
constexpr size_t kInfoMacroUnits = 6;
constexpr size_t kInfoLinkState = 7;
// WriteSettings rejects profile or active numbers above this, so active fits its byte and profile
// × 33 fits the uint16_t offset (255 × 33 = 8415).
constexpr int kMaxHardwareProfile = 255;

void Trace(std::string_view line) {
    if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, line);
}

bool Failed(int result) { return result != channel::kResultOk; }

}  // namespace

// Sets up one light record per possible light and one key per layout position; effectSeed goes to
// the effect engine.
CUlviraKeyboardDevice::CUlviraKeyboardDevice(DeviceEnvironment environment, uint32_t effectSeed)
    : CUlviraUSBDevice(std::move(environment)), engine_(effectSeed) {
    SetFamilyType(kFamilyKeyboard);
    SetLightCount(kMaxLights);
    SetKeyCount(static_cast<int>(kKeyPositions));
}

CUlviraKeyboardDevice::~CUlviraKeyboardDevice() {
    // The threads call into this object; they end before its members do.
    StopAllThreads();
}

// ---- Pages' data --------------------------------------------------------------

void CUlviraKeyboardDevice::SetKeyList(std::vector<profiles::KeyListEntry> keys) {
    // The list is kept here and in the profile, so MacrosInUse and later writes see the same keys.
    keyList_ = std::move(keys);
    profile_.SetKeyList(keyList_);
}

KeyMaps CUlviraKeyboardDevice::GetKeyMaps() const {
    std::lock_guard lock(keyMapMutex_);
    return keyMaps_;
}

std::vector<uint8_t> CUlviraKeyboardDevice::DeviceKeyTable() const {
    std::lock_guard lock(keyMapMutex_);
    // Returns only the 3 × slotCount_ bytes that ReadOut matched against the layout. The copy is
    // taken under the lock, so a caller never sees a table half replaced.
    return {deviceKeyTable_.begin(), deviceKeyTable_.begin() + static_cast<std::ptrdiff_t>(3 * slotCount_)};
}

// The macro list is loaded from the data folder on every call; with no folder the count is zero.
size_t CUlviraKeyboardDevice::MacroCount() const {
    const std::filesystem::path folder = DataFolder();
    if (folder.empty()) return 0;
    macros::MacroStore store(folder);
    return store.LoadMacroList().size();
}

std::vector<int> CUlviraKeyboardDevice::MacrosInUse() const {
    // Derived from the current key list and the first key map, with the store's macro count as the
    // bound.
    return MacrosInKeyOrder(keyList_, GetKeyMaps().first, MacroCount());
}

// ---- Opening ----------------------------------------------------------------------

bool CUlviraKeyboardDevice::ReadOut() {
    // Every exit after BeginConfig calls EndConfig, including the early failures.
    channel_.BeginConfig();
    std::array<uint8_t, channel::kDeviceInfoSize> info{};
    if (Failed(channel_.ReadDeviceInfo(info))) {
        Trace("read-out: no information block");
        channel_.EndConfig();
        return false;
    }
    SetInfoBlock(info);
    // Each slot takes three bytes of the key table; for example, 40 slots mean 120 bytes.
    const size_t slots = info[kInfoKeySlots];
    if (!channel_.SetKeyTableSize(static_cast<uint32_t>(3 * slots))) {
        // Leaving here without EndConfig would keep the keyboard in its
        // configuration state until it is unplugged.
        Trace("read-out: key table too large");
        channel_.EndConfig();
        return false;
    }
    std::array<uint8_t, kKeyTableBytes> table{};
    std::array<uint8_t, kKeyTableBytes> attributes{};
    const int tableResult = channel_.ReadKeyTable(table);
    // The attributes read is not checked. Both reads happen before EndConfig, and only the table's
    // result decides what follows.
    channel_.ReadKeyAttributes(attributes);
    channel_.EndConfig();
    if (Failed(tableResult)) {
        Trace("read-out: key table not read");
        return true;  // the maps of the last opening stay
    }
    // The maps are built before the lock is taken, so the lock covers only the member updates. All
    // five members change together, so readers see data from one opening.
    const KeyMaps maps = BuildKeyMaps(std::span<const uint8_t>(table.data(), 3 * slots), slots);
    std::lock_guard lock(keyMapMutex_);
    deviceKeyTable_ = table;
    // The second layer starts as a copy of the first table; WriteKeyTable2 encodes into it.
    keyTable2_ = table;
    keyAttributes_ = attributes;
    slotCount_ = slots;
    keyMaps_ = maps;
    return true;
}

void CUlviraKeyboardDevice::OnOpened() {
    // A failed read still lets opening go on, unless the information block's slot count × 3
    // exceeds kKeyTableBytes. In that case the method returns before the pages load or the
    // lighting thread starts. A closed channel skips the read entirely.
    if (channel_.IsOpen() && !ReadOut()) {
        // Without an information block or with a key table the program cannot
        // hold, nothing of the keyboard can be shown or written.
        if (InfoBlock()[kInfoKeySlots] * 3u > kKeyTableBytes) return;
    }
    // The profile fills the pages before ReadSettings overlays what the keyboard holds. The thread
    // starts last, so its first frames use the final settings.
    LoadProfileToPages();
    ReadSettings();
    RefreshPages();
    Observer().OnLinkState(*this, InfoBlock()[kInfoLinkState]);
    Observer().OnDeviceOpened(*this);
    StartLightingThread();
}

void CUlviraKeyboardDevice::OnSyncRequest() {
    // The profile is reloaded only when a profile-change notification set the flag. The exchange
    // clears the flag, so one notification causes one reload.
    if (pendingProfileChange_.exchange(false)) LoadProfileToPages();
    ReadSettings();
    RefreshPages();
}

void CUlviraKeyboardDevice::RefreshPowerStatus() {
    if (!channel_.IsOpen()) return;
    // A wireless keyboard whose link is down is not queried.
    if (channel_.IsWireless() && !channel_.IsLinkOnline()) return;
    PowerStatus status{};
    if (Failed(channel_.ReadPowerStatus(status, 0))) return;
    // Byte 3 of the reported status is overwritten with the connection kind: 1 for wireless, 0 for
    // wired.
    status[3] = channel_.IsWireless() ? 1 : 0;
    Observer().OnPowerStatus(*this, status);
}

bool CUlviraKeyboardDevice::IsReachable() {
    // True only for an open wireless channel whose link is online, so a wired keyboard always
    // gives false.
    return channel_.IsOpen() && channel_.IsWireless() && channel_.IsLinkOnline();
}

// ---- Profile ------------------------------------------------------------------------

void CUlviraKeyboardDevice::LoadLightingFile() {
    LoadLightConfigInto(profile_);
}

int CUlviraKeyboardDevice::LoadProfileToPages() {
    LoadLightingFile();
    // The lighting file loads before the selected profile. The key list, name lists and lighting
    // are then taken from that profile.
    LoadSelectedProfileInto(profile_);
    keyList_ = profile_.GetKeyList();
    LoadNameLists();
    ApplyProfileLighting();
    return 1;
}

int CUlviraKeyboardDevice::ApplyProfileLighting() {
    const profiles::LightInfo info = profile_.GetLightInfo();
    LightingSettings s = LightingSettingsOf(info);
    // The family bytes carry ZZCCLedMode and CustomGroup, which ComposeSettingsBlock writes to
    // bytes 18 and 25.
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
    // Any nonzero flag becomes 1.
    a.sevenColour = audio.SevenColorFlags ? 1 : 0;
    a.colourTarget = audio.ColorTypeFlags ? 1 : 0;
    {
        // The engine is changed under engineMutex_ because the lighting thread renders from it.
        std::lock_guard lock(engineMutex_);
        engine_.SetAudioSettings(a);
        engine_.SetZzccLedMode(info.ZZCCLedMode);
    }
    std::vector<profiles::LightEffectFrame> frames = profile_.GetCustomLightFrames();
    {
        // The preset list is replaced under the lock, and playback restarts at frame 0 timed from
        // now, so a new list never resumes at an old position.
        std::lock_guard lock(presetMutex_);
        presets_ = std::move(frames);
        presetPosition_ = 0;
        presetStarted_ = WorkerClock().Now();
    }
    RequestEffectRestart();
    return 1;
}

void CUlviraKeyboardDevice::ReloadProfile() {
    const std::filesystem::path templatePath = TemplatePath();
    profile_.SetTemplatePath(templatePath);
    profile_.LoadProfile(templatePath);
    // The lighting is applied before the profile is saved back, and the key list is taken after
    // the save.
    ApplyProfileLighting();
    SaveProfileData();
    keyList_ = profile_.GetKeyList();
    RefreshPages();
}

void CUlviraKeyboardDevice::SaveProfileData() {
    if (!profile_.SaveProfile()) Trace("profile not saved");
}

std::string CUlviraKeyboardDevice::GetProfileName() const {
    const int index = profileStore_.GetCurSelIndex();
    const auto& names = profileStore_.Names();
    // An index outside the name list, including a negative one, gives an empty name.
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return {};
    return names[static_cast<size_t>(index)];
}

WriteResult CUlviraKeyboardDevice::SwitchProfile(int index) {
    // A rejected index sends nothing and loads nothing.
    if (!profileStore_.SelectProfile(index)) return WriteResult::NotSent();
    const std::filesystem::path path = profileStore_.GetProfileFilePath(index);
    profile_.SetTemplatePath(TemplatePath());
    profile_.SetProfilePath(path);
    profile_.LoadProfile(path);
    keyList_ = profile_.GetKeyList();
    ApplyProfileLighting();
    RefreshPages();
    // After the pages switch, the whole profile goes to the keyboard; the result is that of the
    // first step not written.
    return WriteProfileToDevice();
}

WriteResult CUlviraKeyboardDevice::WriteProfileToDevice() {
    // The key table refers to the macros by their place in the image, so it
    // must not go out unless the image arrived; the settings come last.
    if (const WriteResult macros = WriteMacros(MacrosInUse()); !macros.IsWritten()) return macros;
    if (const WriteResult table = WriteCurrentKeyTable(0); !table.IsWritten()) return table;
    // The settings go to the active profile's block and name that same profile active.
    const int active = ActiveProfile();
    return WriteSettings(active, active);
}

// ---- Settings ------------------------------------------------------------------------

void CUlviraKeyboardDevice::ReadSettings() {
    if (!channel_.IsOpen()) return;
    uint8_t active = 0;
    // The active profile's block starts at active × 33; for example, profile 2 starts at offset
    // 66.
    if (Failed(channel_.ReadParams(std::span<uint8_t>(&active, 1), 0))) return;
    SettingsBlock block{};
    if (Failed(channel_.ReadParams(block, static_cast<uint16_t>(active * kSettingsStride)))) return;
    // The active profile changes only after both reads succeed; a failed read leaves all state as
    // it was.
    SetActiveProfile(active, ActiveProfileSecond());

    LightingSettings lighting = GetLightingSettings();
    const uint8_t oldMode = lighting.mode;
    profiles::KeyboardSystemStages system = profile_.GetSystemStages();
    ParseSettingsBlock(block, lighting, system, nameLists_.modeValues);
    // The block as read, with byte 16 cleared, becomes the base of the next WriteSettings, so
    // bytes the program does not name go back unchanged.
    settingsBlock_ = block;
    profile_.SetSystemStages(system);
    // Only the first light page value comes from the block's group byte; pages 1 and 2 keep their
    // current values.
    SetLightPageValues(block[settings_byte::kLightingGroup], GetLightPageValues(1), GetLightPageValues(2));
    // This calls the base class directly, past this class's override, because the restart is
    // decided below with its own rule.
    CUlviraUSBDevice::SetLightingSettings(lighting);
    // Mode 21 restarts its effect on every read, even when the mode is unchanged.
    if (lighting.mode != oldMode || lighting.mode == 21) RequestEffectRestart();
}

WriteResult CUlviraKeyboardDevice::WriteSettings(int profile, int active) {
    // Out-of-range numbers are reported as not sent before anything is composed.
    if (profile < 0 || profile > kMaxHardwareProfile || active < 0 || active > kMaxHardwareProfile)
        return ReportWrite(WriteResult::NotSent());
    // The composing is done on a copy, so a failed write leaves the stored block as the keyboard
    // last confirmed it.
    SettingsBlock block = settingsBlock_;
    ComposeSettingsBlock(block, static_cast<uint8_t>(active), GetLightingSettings(), profile_.GetSystemStages(),
                         nameLists_.modeValues);
    ConfigSession session(channel_);
    if (!session.Begun().IsWritten()) return ReportWrite(session.Begun());
    const WriteResult data =
        WriteResult::FromChannel(channel_.WriteParams(block, static_cast<uint16_t>(profile * kSettingsStride)));
    const WriteResult result = data.AndThen(session.Finish());
    // The block is the base of the next write only once the keyboard holds it.
    if (data.IsWritten()) settingsBlock_ = block;
    return ReportWrite(result);
}

void CUlviraKeyboardDevice::SetLightingSettings(const LightingSettings& settings) {
    const uint8_t oldMode = GetLightingSettings().mode;
    CUlviraUSBDevice::SetLightingSettings(settings);
    // Only a mode change restarts the effect; other changes carry on with the running one.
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

// ---- Key tables and macros -----------------------------------------------------------------

bool CUlviraKeyboardDevice::RefreshInfoBlock() {
    // Refreshes the slot count and macro capacity from the keyboard; on failure the old block
    // stays.
    if (!channel_.IsOpen()) return false;
    std::array<uint8_t, channel::kDeviceInfoSize> info{};
    if (Failed(channel_.ReadDeviceInfo(info))) return false;
    SetInfoBlock(info);
    return true;
}

WriteResult CUlviraKeyboardDevice::WriteKeyTableAs(bool secondLayer, int profile,
                                                   const std::vector<profiles::KeyListEntry>& keys) {
    if (!channel_.IsOpen()) return ReportWrite(WriteResult::NotSent());
    // The key table cannot be placed without the device's slot count.
    if (!RefreshInfoBlock()) return ReportWrite(WriteResult::NotSent(channel::kResultNoReply));
    // The slot count is capped at what kKeyTableBytes holds, so a keyboard reporting more slots is
    // written only up to the table.
    const size_t slots = std::min<size_t>(InfoBlock()[kInfoKeySlots], kKeyTableBytes / 3);
    std::array<uint8_t, kKeyTableBytes> output{};
    KeyMap map;
    {
        std::lock_guard lock(keyMapMutex_);
        // Encoding starts from the table last read, so bytes past the encoded slots keep the
        // keyboard's codes. The first key map serves both layers.
        output = secondLayer ? keyTable2_ : deviceKeyTable_;
        map = keyMaps_.first;
    }
    EncodeKeyTable(std::span<uint8_t>(output.data(), 3 * slots), keys, map, MacroCount());
    // Any profile other than 0 is refused after encoding and before a session opens, so nothing
    // reaches the keyboard.
    if (profile != 0) return ReportWrite(WriteResult::FromChannel(channel::kResultWrongProfile));
    ConfigSession session(channel_);
    if (!session.Begun().IsWritten()) return ReportWrite(session.Begun());
    const int sent = secondLayer ? channel_.WriteKeyTable2(output, profile) : channel_.WriteKeyTable(output, profile);
    return ReportWrite(WriteResult::FromChannel(sent).AndThen(session.Finish()));
}

WriteResult CUlviraKeyboardDevice::WriteKeyTable(int profile, const std::vector<profiles::KeyListEntry>& keys) {
    return WriteKeyTableAs(false, profile, keys);
}

WriteResult CUlviraKeyboardDevice::WriteKeyTable2(int profile, const std::vector<profiles::KeyListEntry>& keys) {
    return WriteKeyTableAs(true, profile, keys);
}

WriteResult CUlviraKeyboardDevice::WriteMacros(const std::vector<int>& macroNumbers) {
    const std::filesystem::path folder = DataFolder();
    macros::MacroStore store(folder);
    // Without a macro list no key can use a macro: there is nothing the
    // keyboard needs, unless the caller names macros it cannot have.
    if (folder.empty() || profiles::CJsonFile().ReadJson(store.ListFilePath()).isNull())
        return ReportWrite(macroNumbers.empty() ? WriteResult::Written(kMacrosWritten) : WriteResult::NotSent());
    if (!channel_.IsOpen()) return ReportWrite(WriteResult::NotSent());
    // The capacity check needs the keyboard's own figure.
    if (!RefreshInfoBlock()) return ReportWrite(WriteResult::NotSent(channel::kResultNoReply));
    // The list is loaded into the store before the per-number event loads below.
    store.LoadMacroList();

    std::vector<std::vector<macros::MacroEvent>> events;
    events.reserve(macroNumbers.size());
    for (int number : macroNumbers) {
        // A number the list no longer has, or a macro whose file is unusable,
        // keeps its place (the key table's indices count on it) with no steps.
        std::optional<std::vector<macros::MacroEvent>> steps;
        // A negative number skips loading and gets an empty entry.
        if (number >= 0) steps = store.LoadMacroEvents(static_cast<size_t>(number));
        events.push_back(steps ? std::move(*steps) : std::vector<macros::MacroEvent>{});
    }
    const size_t total = MacroImageSize(events);
    // The capacity is the information block's unit count times kMacroCapacityUnit.
    const size_t capacity = InfoBlock()[kInfoMacroUnits] * kMacroCapacityUnit;
    // On overflow the observer is told by how much, and the result returns without ReportWrite,
    // unlike the other exits.
    if (const int overflow = MacroOverflow(total, capacity); overflow > 0) {
        Observer().OnDeviceMessage(*this, DeviceMessage::MacroMemoryFull, overflow);
        return WriteResult::TooLarge(overflow);
    }
    const std::vector<uint8_t> image = BuildMacroImage(events);
    // An empty image counts as a build failure, and no session is opened.
    if (image.empty()) return ReportWrite(WriteResult::NotSent(kMacroImageFailed));
    ConfigSession session(channel_);
    if (!session.Begun().IsWritten()) return ReportWrite(session.Begun());
    const WriteResult data = WriteResult::FromChannel(channel_.WriteMacroData(image));
    const WriteResult result = data.AndThen(session.Finish());
    // A successful write reports kMacrosWritten rather than the raw channel result.
    return ReportWrite(result.IsWritten() ? WriteResult::Written(kMacrosWritten) : result);
}

void CUlviraKeyboardDevice::CheckMacroKeys() {
    // Only when ResetLostMacroKeys changed something are the profile updated, the table rewritten
    // for profile 0 and the pages refreshed. The write's result is not used here.
    if (!ResetLostMacroKeys(keyList_, MacroCount())) return;
    profile_.SetKeyList(keyList_);
    WriteKeyTable(0, keyList_);
    RefreshPages();
}

int CUlviraKeyboardDevice::WriteCustomLightMask(int frame) {
    std::array<LightRecord, kMaxLights> lights{};
    const size_t n = lights_.Snapshot(lights);
    std::array<uint8_t, kLightMaskBytes> mask{};
    // The mask is built from a snapshot of the lights through the second key map.
    BuildLightMask(std::span<const LightRecord>(lights.data(), n), GetKeyMaps().second, mask);
    // Frames 0 to 7 return 0 without writing. Frame n goes at n × kLightMaskBytes; for example,
    // frame 8 goes at 8 × kLightMaskBytes.
    if (frame <= 7) return 0;
    return channel_.WriteLightMask(mask, static_cast<uint16_t>(frame * kLightMaskBytes));
}

}  // namespace pinecrest::devices
