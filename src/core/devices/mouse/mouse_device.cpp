/*
 * Runs the mouse member of the device family on top of the shared USB device base: taking a cabled
 * or wireless command interface into use, loading the stored profile and the mouse's settings
 * block into the pages, and writing settings, key tables and recoil data back. Opening runs a
 * fixed order: key table readout when reachable, profile load, settings read, page refresh,
 * observer notices, then the lighting thread. The active DPI stage lives in activeDpiStage_, with
 * reportedDpiStage_ holding a stage reported since the last refresh (-1 for none). DPI colours are
 * kept under dpiColourMutex_, and restartEffect_ is raised on mode or profile lighting changes.
 * Every write first passes WriteGate, then runs inside a configuration session.
 */
#include "core/devices/mouse/mouse_device.h"

#include <algorithm>
#include <string_view>

#include "core/devices/common/config_session.h"
#include "core/devices/mouse/mouse_recoil.h"
#include "core/devices/common/profile_lighting.h"
#include "core/macros/macro_store.h"
#include "core/platform/debug_log.h"
#include "core/profiles/json_file.h"

namespace pinecrest::devices {

namespace {

constexpr std::string_view kDebugCategory = "devices";
// The highest profile whose block, written at profile times the stride, still ends inside the
// 16-bit parameter address space, so the uint16_t offset cast in WriteSettings cannot wrap.
constexpr int kMaxHardwareProfile = (0xFFFF - kMouseSettingsBytes) / kMouseSettingsStride;

void Trace(std::string_view line) {
    if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, line);
}

bool Failed(int result) { return result != channel::kResultOk; }

// The shared key-table code asks for a pair of maps, and only the first one maps anything here.
KeyMaps BuildMouseMaps(std::span<const uint8_t> deviceKeyTable, size_t slotCount) {
    KeyMaps maps;
    maps.first = AsKeyMap(BuildMouseKeyMap(deviceKeyTable, slotCount));
    maps.second.fill(kNoSlot);  // the mouse's lights are not its keys
    return maps;
}

// The key-table helper reads the slot and macro-unit counts from these info bytes, has all three
// flags off and uses BuildMouseMaps.
constexpr KeyTableFacts kMouseKeyTable{
    mouse_info_byte::kKeySlots, mouse_info_byte::kMacroUnits,
    /*readsAttributes=*/false, /*hasSecondTable=*/false, /*placesByFreshInfo=*/false, BuildMouseMaps,
};

}  // namespace

CUlviraMouseDevice::CUlviraMouseDevice(DeviceEnvironment environment, uint32_t effectSeed)
    : CUlviraUSBDevice(std::move(environment), Family::Mouse), keys_(*this, kMouseKeyTable), random_(effectSeed) {
    // Every key list the helper produces is copied into the profile.
    keys_.SetKeyListSink([this](const std::vector<profiles::KeyListEntry>& keys) { profile_.SetKeyList(keys); });
}

CUlviraMouseDevice::~CUlviraMouseDevice() {
    // The threads call into this object; they end before its members do.
    ShutDown();
}

// ---- Pages' data --------------------------------------------------------------

MouseKeyMap CUlviraMouseDevice::GetMouseKeyMap() const {
    // Each slot takes three bytes, so a 32-byte table gives 10 slots and its last 2 bytes are
    // ignored.
    const std::vector<uint8_t> table = keys_.DeviceKeyTable();
    return BuildMouseKeyMap(table, table.size() / 3);
}

MouseDpiFacts CUlviraMouseDevice::DpiFacts() const {
    const auto info = InfoBlock();
    return MouseDpiFacts::FromInfoBlock(info);
}

// Only stored; the two-argument WriteSettings sends them inside the next settings block.
void CUlviraMouseDevice::SetScreenSize(uint16_t width, uint16_t height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// ---- Interfaces -------------------------------------------------------------------

bool CUlviraMouseDevice::UseCommandInterface(const std::string& path, bool wireless) {
    // One record at a time: the form that was in use is let go first, so no
    // exchange can still go to it.
    channel_.SetOpen(false);
    // If the new interface fails to open, the channel stays closed and OnOpened is not run.
    channel_.CloseInterfaces();
    if (!channel_.OpenInterface(wireless, path)) return false;
    channel_.SetConnectionType(wireless ? 2 : 1);
    channel_.SetOpen(true);
    // Runs after the open flag is set, because OnOpened only reads the key table from an open
    // channel.
    OnOpened();
    return true;
}

void CUlviraMouseDevice::DropForm(bool wireless) {
    // The notification interface of the dropped form is closed even when the other form is the one
    // in use.
    CloseNotificationInterface(wireless ? kNotificationWireless : kNotificationCabled);
    if (channel_.IsWireless() != wireless) return;
    // Offline until the other form is taken into use; the lighting thread idles.
    channel_.SetOpen(false);
    channel_.CloseInterface(wireless);
}

// ---- Opening ----------------------------------------------------------------------

bool CUlviraMouseDevice::InReach() {
    // A closed or cabled channel counts as in reach; only a wireless channel whose link is offline
    // blocks sending.
    if (!channel_.IsOpen() || !channel_.IsWireless()) return true;
    if (channel_.IsLinkOnline()) return true;
    Trace("mouse out of reach: nothing sent");
    return false;
}

void CUlviraMouseDevice::OnOpened() {
    // Only the key readout needs the device; the profile load still fills the pages when the
    // channel is closed, and ReadSettings returns early on its own.
    if (channel_.IsOpen() && InReach()) keys_.ReadOut();
    LoadProfileToPages();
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

void CUlviraMouseDevice::RefreshPages() {
    // Exchanging with -1 takes the stage reported since the last refresh and clears it, so each
    // report is applied once.
    const int reported = reportedDpiStage_.exchange(-1);
    if (reported >= 0) profile_.SetActiveDpiStage(reported);
    CUlviraUSBDevice::RefreshPages();
}

// ---- Profile ------------------------------------------------------------------------

int CUlviraMouseDevice::LoadProfileToPages() {
    // Returns 1 in every case.
    LoadLightingFile();
    LoadSelectedProfileInto(profile_);
    keys_.TakeKeyList(profile_.GetKeyList());
    profile_.GetDpiStages();  // also takes the profile's active stage
    activeDpiStage_.store(profile_.GetActiveDpiStage());
    LoadNameLists();
    ApplyProfileLighting();
    return 1;
}

// The restart flag is raised unconditionally, unlike SetLightingSettings, which raises it only on
// a mode change.
int CUlviraMouseDevice::ApplyProfileLighting() {
    const profiles::LightInfo info = profile_.GetLightInfo();
    LightingSettings s = LightingSettingsOf(info);
    SetLightingSettings(s);
    RememberDpiColours();
    std::vector<profiles::LightEffectFrame> frames = profile_.GetCustomLightFrames();
    userEffect_.SetFrames(std::move(frames), WorkerClock().Now());
    restartEffect_.store(true);
    return 1;
}

// Unlike LoadProfileToPages, this leaves lighting and name lists untouched.
void CUlviraMouseDevice::OnProfileReloaded() {
    profile_.GetDpiStages();  // also takes the template's active stage
    activeDpiStage_.store(profile_.GetActiveDpiStage());
    keys_.TakeKeyList(profile_.GetKeyList());
}

WriteResult CUlviraMouseDevice::SwitchToSelectedProfile() {
    // The profile page recorded the selection; loading reads it.
    LoadProfileToPages();
    RefreshPages();
    return WriteProfileToDevice();
}

// Stages beyond the array's size are dropped and unused entries stay black; the mutex pairs with
// DpiColour, which may read from another thread.
void CUlviraMouseDevice::RememberDpiColours() {
    const std::vector<profiles::DpiStage> stages = profile_.GetDpiStages();
    std::lock_guard lock(dpiColourMutex_);
    dpiColours_.fill(Rgb{});
    for (size_t i = 0; i < std::min(stages.size(), dpiColours_.size()); ++i)
        dpiColours_[i] = {stages[i].StageColorR, stages[i].StageColorG, stages[i].StageColorB};
}

Rgb CUlviraMouseDevice::DpiColour() const {
    const int stage = activeDpiStage_.load();
    std::lock_guard lock(dpiColourMutex_);
    // A stage of -1 or past the stored colours gives black.
    if (stage < 0 || static_cast<size_t>(stage) >= dpiColours_.size()) return {};
    return dpiColours_[static_cast<size_t>(stage)];
}

// ---- Settings ------------------------------------------------------------------------

void CUlviraMouseDevice::ReadSettings() {
    if (!channel_.IsOpen() || !InReach()) return;
    uint8_t active = 0;
    // Byte 0 holds the active profile number, and its block is read at that number times the
    // stride, e.g. profile 2 at twice the stride; any failed read leaves all state unchanged.
    if (Failed(channel_.ReadParams(std::span<uint8_t>(&active, 1), 0))) return;
    MouseSettingsBlock block{};
    if (Failed(channel_.ReadParams(block, static_cast<uint16_t>(active * kMouseSettingsStride)))) return;
    // The second active-profile value is kept as it was.
    SetActiveProfile(active, ActiveProfileSecond());

    const LightingSettings lighting = MouseLightingOfBlock(block, nameLists_.modeValues);
    SetLightingSettings(lighting);
    const int stage = block[mouse_settings_byte::kActiveDpiStage];
    profile_.SetActiveDpiStage(stage);
    activeDpiStage_.store(stage);
    // Clears any earlier report so the next RefreshPages does not override the stage just read.
    reportedDpiStage_.store(-1);

    // The decoded lighting is written back into the profile and saved, so the stored profile
    // follows the device.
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
    // Sends value 1 and the screen size last set with SetScreenSize.
    return WriteSettings(profile, active, 1, screenWidth_, screenHeight_);
}

WriteResult CUlviraMouseDevice::WriteSettings(int profile, int active, int value, int width, int height) {
    // Profiles up to kMaxHardwareProfile and active numbers that fit one byte are accepted;
    // anything else is reported as not sent.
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
    // Out-of-range sizes are clamped, e.g. 70000 becomes 65535 and -5 becomes 0.
    in.width = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
    in.height = static_cast<uint16_t>(std::clamp(height, 0, 0xFFFF));
    const MouseSettingsBlock block = BuildMouseSettingsBlock(in, nameLists_.modeValues);
    // The local stage and DPI colours are updated before the gate, so they change even when
    // nothing is sent.
    activeDpiStage_.store(in.activeDpiStage);
    RememberDpiColours();

    if (const WriteResult gate = WriteGate(); !gate.IsWritten()) return ReportWrite(gate);
    ConfigSession session(channel_);
    if (!session.Begun().IsWritten()) return ReportWrite(session.Begun());
    const int sent = channel_.WriteParams(block, static_cast<uint16_t>(profile * kMouseSettingsStride));
    // The session is finished after the block is written, and its result is joined to the write's
    // with AndThen.
    return ReportWrite(WriteResult::FromChannel(sent).AndThen(session.Finish()));
}

void CUlviraMouseDevice::SetLightingSettings(const LightingSettings& settings) {
    const uint8_t oldMode = GetLightingSettings().mode;
    CUlviraUSBDevice::SetLightingSettings(settings);
    if (settings.mode != oldMode) restartEffect_.store(true);
}

// ---- Key table, macros, recoil -----------------------------------------------------------

WriteResult CUlviraMouseDevice::WriteGate() {
    // Written here means cleared to send; an open wireless channel with its link offline gives
    // OutOfReach.
    if (!channel_.IsOpen()) return WriteResult::NotSent();
    return InReach() ? WriteResult::Written() : WriteResult::OutOfReach();
}

WriteResult CUlviraMouseDevice::WriteProfileToDevice() {
    // The settings come last.
    if (const WriteResult keys = keys_.WriteMacrosAndCurrentKeyTable(0); !keys.IsWritten()) return keys;
    const int active = ActiveProfile();
    // The active profile's block is written to the active profile's own slot.
    return WriteSettings(active, active);
}

WriteResult CUlviraMouseDevice::WriteRecoil() {
    if (const WriteResult gate = WriteGate(); !gate.IsWritten()) return ReportWrite(gate);
    RefreshInfoBlock();
    const std::vector<uint8_t> image = BuildRecoilImage(LoadRecoilPatterns(DataFolder()));
    if (image.empty()) return ReportWrite(WriteResult::NotSent());
    // The gate is checked again after the image is built from the recoil files, just before
    // sending, and an empty image is reported as not sent.
    if (const WriteResult gate = WriteGate(); !gate.IsWritten()) return ReportWrite(gate);
    return ReportWrite(SendInSession([&] { return channel_.WriteRecoilData(image); }));
}

}  // namespace pinecrest::devices
