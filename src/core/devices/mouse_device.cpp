/*
 * Drives the mouse through a channel that can be switched between its cable and receiver
 * interfaces. Opening reads the information block, key table and settings block, loads the profile
 * into the pages and starts the lighting thread. Writes of macros, key table, settings and recoil
 * each pass Gate (channel open, wireless link online) and wrap their commands in a ConfigSession
 * bracket, and WriteProfileToDevice chains them in the order macros, key table, settings. State
 * shared with worker threads is kept in atomics (DPI stage, restart flag, frame count) or under
 * keyMapMutex_ and dpiColourMutex_.
 */
#include "core/devices/mouse_device.h"

#include <algorithm>
#include <string_view>

#include "core/devices/config_session.h"
#include "core/devices/keyboard_device.h"
#include "core/devices/keyboard_macro_image.h"
#include "core/devices/mouse_recoil.h"
#include "core/devices/profile_lighting.h"
#include "core/macros/macro_store.h"
#include "core/platform/debug_log.h"
#include "core/profiles/json_file.h"

namespace pinecrest::devices {

namespace {

constexpr std::string_view kDebugCategory = "devices";
// Highest profile whose 71-byte block at profile x 128 still fits a 16-bit address: (65535 - 71) /
// 128 = 511, and 511 x 128 + 71 = 65479.
constexpr int kMaxHardwareProfile = (0xFFFF - kMouseSettingsBytes) / kMouseSettingsStride;

void Trace(std::string_view line) {
    if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, line);
}

bool Failed(int result) { return result != channel::kResultOk; }

int MouseLightCount() { return 15; }

}  // namespace

CUlviraMouseDevice::CUlviraMouseDevice(DeviceEnvironment environment, uint32_t effectSeed)
    : CUlviraUSBDevice(std::move(environment)), random_(effectSeed) {
    SetFamilyType(kFamilyMouse);
    SetLightCount(MouseLightCount());
    SetKeyCount(static_cast<int>(keycodes::kMousePositions));
    // Every position starts as kMouseNoSlot and stays so until a read-out builds the map from the
    // mouse's key table.
    keyMap_.fill(kMouseNoSlot);
}

CUlviraMouseDevice::~CUlviraMouseDevice() {
    // The threads call into this object; they end before its members do.
    StopAllThreads();
}

// ---- Pages' data --------------------------------------------------------------

void CUlviraMouseDevice::SetKeyList(std::vector<profiles::KeyListEntry> keys) {
    keyList_ = std::move(keys);
    profile_.SetKeyList(keyList_);
}

MouseKeyMap CUlviraMouseDevice::GetMouseKeyMap() const {
    std::lock_guard lock(keyMapMutex_);
    return keyMap_;
}

std::vector<uint8_t> CUlviraMouseDevice::DeviceKeyTable() const {
    std::lock_guard lock(keyMapMutex_);
    // Only the 3 bytes per slot the mouse reported are returned; before any successful read-out
    // slotCount_ is 0 and the vector is empty.
    return {deviceKeyTable_.begin(), deviceKeyTable_.begin() + static_cast<std::ptrdiff_t>(3 * slotCount_)};
}

MouseDpiFacts CUlviraMouseDevice::DpiFacts() const {
    const auto info = InfoBlock();
    return MouseDpiFacts::FromInfoBlock(info);
}

size_t CUlviraMouseDevice::MacroCount() const {
    const std::filesystem::path folder = DataFolder();
    if (folder.empty()) return 0;
    macros::MacroStore store(folder);
    return store.LoadMacroList().size();
}

std::vector<int> CUlviraMouseDevice::MacrosInUse() const {
    return MacrosInKeyOrder(keyList_, AsKeyMap(GetMouseKeyMap()), MacroCount());
}

void CUlviraMouseDevice::SetScreenSize(uint16_t width, uint16_t height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// ---- Interfaces -------------------------------------------------------------------

bool CUlviraMouseDevice::UseCommandInterface(const std::string& path, bool wireless) {
    // One record at a time: the form that was in use is let go first, so no
    // exchange can still go to it.
    channel_.SetOpen(false);
    // All interfaces are closed before the new one is opened, so a failed open leaves the object
    // closed and offline.
    channel_.CloseInterfaces();
    if (!channel_.OpenInterface(wireless, path)) return false;
    channel_.SetConnectionType(wireless ? 2 : 1);
    channel_.SetOpen(true);
    OnOpened();
    return true;
}

void CUlviraMouseDevice::DropForm(bool wireless) {
    CloseNotificationInterface(wireless ? kNotificationWireless : kNotificationCabled);
    // The notification interface of the leaving form is always closed; the channel goes offline
    // only when that form was the one in use.
    if (channel_.IsWireless() != wireless) return;
    // Offline until the other form is taken into use; the lighting thread idles.
    channel_.SetOpen(false);
    channel_.CloseInterface(wireless);
}

// ---- Opening ----------------------------------------------------------------------

bool CUlviraMouseDevice::InReach() {
    // Only a wireless mouse with its link offline is out of reach; a closed channel or a cabled
    // mouse passes, so the open check is left to the caller, and Gate makes it first.
    if (!channel_.IsOpen() || !channel_.IsWireless()) return true;
    if (channel_.IsLinkOnline()) return true;
    Trace("mouse out of reach: nothing sent");
    return false;
}

bool CUlviraMouseDevice::ReadOut() {
    channel_.BeginConfig();
    std::array<uint8_t, channel::kDeviceInfoSize> info{};
    if (Failed(channel_.ReadDeviceInfo(info))) {
        Trace("mouse read-out: no information block");
        channel_.EndConfig();
        return false;
    }
    SetInfoBlock(info);
    // The key table has 3 bytes per slot: a block reporting 8 slots means 24 bytes are read and
    // mapped.
    const size_t slots = info[mouse_info_byte::kKeySlots];
    if (!channel_.SetKeyTableSize(static_cast<uint32_t>(3 * slots))) {
        // Leaving without EndConfig would keep the mouse in its configuration state.
        Trace("mouse read-out: key table too large");
        channel_.EndConfig();
        return false;
    }
    std::array<uint8_t, kMouseKeyTableBytes> table{};
    const int tableResult = channel_.ReadKeyTable(table);
    // EndConfig comes before the table result is checked, so the bracket closes on both outcomes.
    channel_.EndConfig();
    if (Failed(tableResult)) {
        Trace("mouse read-out: key table not read");
        return true;  // the map of the last opening stays
    }
    // The map is built outside the lock; table, slot count and map are then replaced together, so
    // readers under keyMapMutex_ never see a table from one reading with a map from another.
    const MouseKeyMap map = BuildMouseKeyMap(std::span<const uint8_t>(table.data(), 3 * slots), slots);
    std::lock_guard lock(keyMapMutex_);
    deviceKeyTable_ = table;
    slotCount_ = slots;
    keyMap_ = map;
    return true;
}

void CUlviraMouseDevice::OnOpened() {
    // Without an open channel in reach nothing is read, the pages still load from the profile
    // files and the key map of the last opening stays.
    if (channel_.IsOpen() && InReach()) ReadOut();
    LoadProfileToPages();
    // ReadSettings runs after the profile is loaded, so the lighting the mouse reports replaces
    // the profile's and is saved back into it.
    ReadSettings();
    RefreshPages();
    Observer().OnLinkState(*this, InfoBlock()[mouse_info_byte::kLinkState]);
    Observer().OnDeviceOpened(*this);
    StartLightingThread();
}

void CUlviraMouseDevice::OnSyncRequest() {
    ReadSettings();
    RefreshPages();
}

void CUlviraMouseDevice::RefreshPowerStatus() {
    if (!channel_.IsOpen()) return;
    if (channel_.IsWireless() && !channel_.IsLinkOnline()) return;
    PowerStatus status{};
    if (Failed(channel_.ReadPowerStatus(status, 0))) return;
    // Byte 3 of the reported status is overwritten with 1 for the receiver and 0 for the cable.
    status[3] = channel_.IsWireless() ? 1 : 0;
    Observer().OnPowerStatus(*this, status);
}

bool CUlviraMouseDevice::IsReachable() {
    return channel_.IsOpen() && channel_.IsWireless() && channel_.IsLinkOnline();
}

void CUlviraMouseDevice::RefreshPages() {
    // Exchanging with -1 takes a worker-reported stage exactly once; -1 means none is waiting.
    const int reported = reportedDpiStage_.exchange(-1);
    if (reported >= 0) profile_.SetActiveDpiStage(reported);
    CUlviraUSBDevice::RefreshPages();
}

// ---- Profile ------------------------------------------------------------------------

void CUlviraMouseDevice::LoadLightingFile() {
    LoadLightConfigInto(profile_);
}

int CUlviraMouseDevice::LoadProfileToPages() {
    LoadLightingFile();
    LoadSelectedProfileInto(profile_);
    keyList_ = profile_.GetKeyList();
    profile_.GetDpiStages();  // also takes the profile's active stage
    activeDpiStage_.store(profile_.GetActiveDpiStage());
    LoadNameLists();
    ApplyProfileLighting();
    return 1;
}

int CUlviraMouseDevice::ApplyProfileLighting() {
    const profiles::LightInfo info = profile_.GetLightInfo();
    LightingSettings s = LightingSettingsOf(info);
    SetLightingSettings(s);
    // The DPI colours are refreshed together with the lighting, so the DPI colour shown follows
    // the newly applied profile.
    RememberDpiColours();
    std::vector<profiles::LightEffectFrame> frames = profile_.GetCustomLightFrames();
    userEffect_.SetFrames(std::move(frames), WorkerClock().Now());
    // Set here even when SetLightingSettings saw no change of mode, so every applied profile
    // restarts the engine on the next drawn frame.
    restartEffect_.store(true);
    return 1;
}

void CUlviraMouseDevice::ReloadProfile() {
    const std::filesystem::path templatePath = TemplatePath();
    profile_.SetTemplatePath(templatePath);
    profile_.LoadProfile(templatePath);
    profile_.GetDpiStages();
    activeDpiStage_.store(profile_.GetActiveDpiStage());
    ApplyProfileLighting();
    SaveProfileData();
    keyList_ = profile_.GetKeyList();
    RefreshPages();
}

void CUlviraMouseDevice::SaveProfileData() {
    if (!profile_.SaveProfile()) Trace("mouse profile not saved");
}

std::string CUlviraMouseDevice::GetProfileName() const {
    const int index = profileStore_.GetCurSelIndex();
    const auto& names = profileStore_.Names();
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return {};
    return names[static_cast<size_t>(index)];
}

void CUlviraMouseDevice::RememberDpiColours() {
    const std::vector<profiles::DpiStage> stages = profile_.GetDpiStages();
    std::lock_guard lock(dpiColourMutex_);
    // Colours are reset first: stages beyond five are ignored and slots without a stage stay
    // Rgb{}.
    dpiColours_.fill(Rgb{});
    for (size_t i = 0; i < std::min(stages.size(), dpiColours_.size()); ++i)
        dpiColours_[i] = {stages[i].StageColorR, stages[i].StageColorG, stages[i].StageColorB};
}

Rgb CUlviraMouseDevice::DpiColour() const {
    const int stage = activeDpiStage_.load();
    std::lock_guard lock(dpiColourMutex_);
    // The stage is read outside the mutex; a stage outside 0 to 4 gives Rgb{}.
    if (stage < 0 || static_cast<size_t>(stage) >= dpiColours_.size()) return {};
    return dpiColours_[static_cast<size_t>(stage)];
}

// ---- Settings ------------------------------------------------------------------------

void CUlviraMouseDevice::ReadSettings() {
    if (!channel_.IsOpen() || !InReach()) return;
    uint8_t active = 0;
    // Byte 0 of parameter memory holds the active profile; its block follows at active x 128, so
    // active 2 reads 71 bytes from address 256.
    if (Failed(channel_.ReadParams(std::span<uint8_t>(&active, 1), 0))) return;
    MouseSettingsBlock block{};
    if (Failed(channel_.ReadParams(block, static_cast<uint16_t>(active * kMouseSettingsStride)))) return;
    SetActiveProfile(active, ActiveProfileSecond());

    const LightingSettings lighting = MouseLightingOfBlock(block, nameLists_.modeValues);
    SetLightingSettings(lighting);
    const int stage = block[mouse_settings_byte::kActiveDpiStage];
    profile_.SetActiveDpiStage(stage);
    activeDpiStage_.store(stage);
    // A stage a worker reported earlier is dropped, so the next RefreshPages keeps the stage just
    // read from the block.
    reportedDpiStage_.store(-1);

    // The lighting read from the mouse replaces the profile's lighting fields and is saved, so the
    // profile file follows the device.
    profiles::LightInfo info = profile_.GetLightInfo();
    info.SelectItem = lighting.mode;
    info.Light = lighting.brightness;
    info.Speed = lighting.speed;
    info.Fx = lighting.direction;
    info.MultiColor = lighting.colourful != 0;
    info.Red = lighting.red;
    info.Green = lighting.green;
    info.Blue = lighting.blue;
    profile_.SetLightInfo(info);
    SaveProfileData();
}

WriteResult CUlviraMouseDevice::WriteSettings(int profile, int active) {
    return WriteSettings(profile, active, 1, screenWidth_, screenHeight_);
}

WriteResult CUlviraMouseDevice::WriteSettings(int profile, int active, int value, int width, int height) {
    // Profiles run 0 to 511 (kMaxHardwareProfile) and `active` must fit the single byte it is
    // written into.
    if (profile < 0 || profile > kMaxHardwareProfile || active < 0 || active > 255)
        return ReportWrite(WriteResult::NotSent());
    MouseSettingsInput in;
    in.activeProfile = static_cast<uint8_t>(active);
    in.light = profile_.GetLightInfo();
    in.dpiStages = profile_.GetDpiStages();
    in.activeDpiStage = profile_.GetActiveDpiStage();
    in.system = profile_.GetMouseSystemStages();
    in.corrections = profile_.GetCorrectInfo();
    in.value = static_cast<uint8_t>(value);
    // Out-of-range sizes are clamped to 16 bits: 70000 becomes 65535 and -5 becomes 0.
    in.width = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
    in.height = static_cast<uint16_t>(std::clamp(height, 0, 0xFFFF));
    const MouseSettingsBlock block = BuildMouseSettingsBlock(in, nameLists_.modeValues);
    // The DPI stage and colours are taken from the profile before the gate, so the on-screen DPI
    // colour changes even when nothing reaches the mouse.
    activeDpiStage_.store(in.activeDpiStage);
    RememberDpiColours();

    if (const WriteResult gate = Gate(); !gate.IsWritten()) return ReportWrite(gate);
    ConfigSession session(channel_);
    if (!session.Begun().IsWritten()) return ReportWrite(session.Begun());
    // The block address is profile x 128: profile 3 writes at 384, the highest, 511, at 65408.
    const int sent = channel_.WriteParams(block, static_cast<uint16_t>(profile * kMouseSettingsStride));
    return ReportWrite(WriteResult::FromChannel(sent).AndThen(session.Finish()));
}

void CUlviraMouseDevice::SetLightingSettings(const LightingSettings& settings) {
    const uint8_t oldMode = GetLightingSettings().mode;
    CUlviraUSBDevice::SetLightingSettings(settings);
    if (settings.mode != oldMode) restartEffect_.store(true);
}

// ---- Key table, macros, recoil -----------------------------------------------------------

bool CUlviraMouseDevice::RefreshInfoBlock() {
    if (!channel_.IsOpen()) return false;
    std::array<uint8_t, channel::kDeviceInfoSize> info{};
    if (Failed(channel_.ReadDeviceInfo(info))) return false;
    SetInfoBlock(info);
    return true;
}

WriteResult CUlviraMouseDevice::Gate() {
    if (!channel_.IsOpen()) return WriteResult::NotSent();
    return InReach() ? WriteResult::Written() : WriteResult::OutOfReach();
}

WriteResult CUlviraMouseDevice::SendInSession(const std::function<int()>& send) {
    ConfigSession session(channel_);
    if (!session.Begun().IsWritten()) return session.Begun();
    // The gate before each command; the session still ends the bracket when
    // the mouse went out of reach in between.
    if (const WriteResult gate = Gate(); !gate.IsWritten()) return gate;
    const WriteResult data = WriteResult::FromChannel(send());
    if (!data.IsWritten()) return data;
    // A second gate after the command turns a link lost during it into OutOfReach.
    if (const WriteResult gate = Gate(); !gate.IsWritten()) return gate;
    return data.AndThen(session.Finish());
}

WriteResult CUlviraMouseDevice::WriteKeyTable(int profile, const std::vector<profiles::KeyListEntry>& keys) {
    if (const WriteResult gate = Gate(); !gate.IsWritten()) return ReportWrite(gate);
    RefreshInfoBlock();
    std::array<uint8_t, kMouseKeyTableBytes> output{};
    KeyMap map;
    size_t slots;
    {
        // Table, map and slot count are copied under the lock and encoded outside it.
        std::lock_guard lock(keyMapMutex_);
        output = deviceKeyTable_;
        map = AsKeyMap(keyMap_);
        slots = slotCount_;
    }
    // Encoding starts from the table the mouse last reported, not from zeros, and only its first 3
    // x slots bytes are passed.
    EncodeKeyTable(std::span<uint8_t>(output.data(), 3 * slots), keys, map, MacroCount());
    // Only profile 0 is sent; any other profile ends with kResultWrongProfile and the encoded
    // table is dropped.
    if (profile != 0) return ReportWrite(WriteResult::FromChannel(channel::kResultWrongProfile));
    if (const WriteResult gate = Gate(); !gate.IsWritten()) return ReportWrite(gate);
    return ReportWrite(SendInSession([&] { return channel_.WriteKeyTable(output, profile); }));
}

WriteResult CUlviraMouseDevice::WriteMacros(const std::vector<int>& macroNumbers) {
    const std::filesystem::path folder = DataFolder();
    macros::MacroStore store(folder);
    // Without a macro list no key can use a macro: nothing is needed, unless
    // the caller names macros the mouse cannot be given.
    if (folder.empty() || profiles::CJsonFile().ReadJson(store.ListFilePath()).isNull())
        return ReportWrite(macroNumbers.empty() ? WriteResult::Written(kMacrosWritten) : WriteResult::NotSent());
    if (const WriteResult gate = Gate(); !gate.IsWritten()) return ReportWrite(gate);
    // The capacity check needs the mouse's own figure.
    if (!RefreshInfoBlock()) return ReportWrite(WriteResult::NotSent(channel::kResultNoReply));
    store.LoadMacroList();

    std::vector<std::vector<macros::MacroEvent>> events;
    events.reserve(macroNumbers.size());
    for (int number : macroNumbers) {
        // A lost macro keeps its place (the key table counts on it) with no steps.
        std::optional<std::vector<macros::MacroEvent>> steps;
        // A negative number loads nothing and, like a macro the store cannot load, becomes an
        // empty step list.
        if (number >= 0) steps = store.LoadMacroEvents(static_cast<size_t>(number));
        events.push_back(steps ? std::move(*steps) : std::vector<macros::MacroEvent>{});
    }
    const size_t total = MacroImageSize(events);
    // Capacity is the block's macro-unit count times kMacroCapacityUnit; the overflow is what
    // MacroOverflow returns for the total against it.
    const size_t capacity = InfoBlock()[mouse_info_byte::kMacroUnits] * kMacroCapacityUnit;
    if (const int overflow = MacroOverflow(total, capacity); overflow > 0) {
        // The observer is told how far the image overflows, and nothing is sent.
        Observer().OnDeviceMessage(*this, DeviceMessage::MacroMemoryFull, overflow);
        return WriteResult::TooLarge(overflow);
    }
    const std::vector<uint8_t> image = BuildMacroImage(events);
    if (image.empty()) return ReportWrite(WriteResult::NotSent(kMacroImageFailed));
    if (const WriteResult gate = Gate(); !gate.IsWritten()) return ReportWrite(gate);
    const WriteResult result = SendInSession([&] { return channel_.WriteMacroData(image); });
    return ReportWrite(result.IsWritten() ? WriteResult::Written(kMacrosWritten) : result);
}

WriteResult CUlviraMouseDevice::WriteProfileToDevice() {
    // The key table refers to the macros by their place in the image, so it
    // must not go out unless the image arrived; the settings come last.
    if (const WriteResult macros = WriteMacros(MacrosInUse()); !macros.IsWritten()) return macros;
    if (const WriteResult table = WriteCurrentKeyTable(0); !table.IsWritten()) return table;
    // The active profile is both the block's address and the active-profile byte written into it.
    const int active = ActiveProfile();
    return WriteSettings(active, active);
}

void CUlviraMouseDevice::CheckMacroKeys() {
    // Nothing happens unless ResetLostMacroKeys changed the key list; then the profile, the
    // mouse's profile 0 table and the pages all take the changed list.
    if (!ResetLostMacroKeys(keyList_, MacroCount())) return;
    profile_.SetKeyList(keyList_);
    WriteKeyTable(0, keyList_);
    RefreshPages();
}

WriteResult CUlviraMouseDevice::WriteRecoil() {
    if (const WriteResult gate = Gate(); !gate.IsWritten()) return ReportWrite(gate);
    RefreshInfoBlock();
    // An empty image, whatever the reason, is NotSent without opening a session.
    const std::vector<uint8_t> image = BuildRecoilImage(LoadRecoilPatterns(DataFolder()));
    if (image.empty()) return ReportWrite(WriteResult::NotSent());
    if (const WriteResult gate = Gate(); !gate.IsWritten()) return ReportWrite(gate);
    return ReportWrite(SendInSession([&] { return channel_.WriteRecoilData(image); }));
}

}  // namespace pinecrest::devices
