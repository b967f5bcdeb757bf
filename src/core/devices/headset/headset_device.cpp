/*
 * Implements the headset driver over the common USB device base. Opening loads the profile onto
 * the pages, reads the audio state through the audio binding and starts the lighting thread. The
 * lighting thread reads three pieces of state: the settings block, the per-light passes and the
 * frame player. Each is guarded by its own mutex and is followed by a wake when it changes. A sync
 * request reads the active profile and its block back from the headset, and WriteSettings sends
 * the block inside a config session. Audio values move between the members and the binding as an
 * AudioState copy.
 */
#include "core/devices/headset/headset_device.h"

#include <string_view>

#include "core/devices/common/config_session.h"
#include "core/devices/common/profile_lighting.h"
#include "core/platform/debug_log.h"

namespace pinecrest::devices {

namespace {

constexpr std::string_view kDebugCategory = "devices";
constexpr int kPowerStatusBytes = 6;
// Largest profile index whose byte offset (profile times the write stride) still fits the 16-bit
// offset WriteParams takes; with a stride of 64, for example, 65535 / 64 allows profiles 0 to
// 1023.
constexpr int kMaxProfileOffsetUnits = 0xFFFF / kHeadsetWriteStride;

// Writes to the debug log only when the devices category is enabled.
void Trace(std::string_view line) {
    if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, line);
}

}  // namespace

// The binding is held by reference, so it must outlive this driver; the profile document is set to
// device index 0.
CUlviraHS6533Device::CUlviraHS6533Device(DeviceEnvironment environment, audio::AudioBinding& audio)
    : CUlviraUSBDevice(std::move(environment), Family::Headset), audio_(audio) {
    profile_.SetDeviceIndex(0);
}

CUlviraHS6533Device::~CUlviraHS6533Device() {
    // The threads render into and read this object's members.
    ShutDown();
}

// The profile kind and page are set before the template path and name lists. The property buffers
// are then created afresh, the current audio state is handed to InitAudio, and whatever state it
// leaves is taken back into the members.
void CUlviraHS6533Device::BindControls() {
    profileStore_.SetDeviceKind(Traits().profileKind);
    profileStore_.InitProfilePage();
    profile_.SetTemplatePath(TemplatePath());
    LoadNameLists();
    // Replaces any buffers AudioBuffers created lazily before this call.
    buffers_ = std::make_unique<audio::PropertyBuffers>();
    audio::AudioState state = CurrentAudioState();
    audio_.InitAudio(*buffers_, state, audioObserver_);
    TakeAudioState(state);
}

// ---- Audio ------------------------------------------------------------------------

audio::AudioState CUlviraHS6533Device::CurrentAudioState() const {
    // Copies the two mute flags and the six mic and Magic fields; TakeAudioState is the exact
    // inverse, so a round trip changes only what the binding changed.
    audio::AudioState s;
    s.micMuted = micMuted_;
    s.monitorMuted = monitorMuted_;
    s.MicInSelect = settings_.MicInSelect;
    s.MicInValue = settings_.MicInValue;
    s.MicMonitorSelect = settings_.MicMonitorSelect;
    s.MicMonitorValue = settings_.MicMonitorValue;
    s.MagicEnable = settings_.MagicEnable;
    s.MagicType = settings_.MagicType;
    return s;
}

void CUlviraHS6533Device::TakeAudioState(const audio::AudioState& s) {
    micMuted_ = s.micMuted;
    monitorMuted_ = s.monitorMuted;
    settings_.MicInSelect = s.MicInSelect;
    settings_.MicInValue = s.MicInValue;
    settings_.MicMonitorSelect = s.MicMonitorSelect;
    settings_.MicMonitorValue = s.MicMonitorValue;
    settings_.MagicEnable = s.MagicEnable;
    settings_.MagicType = s.MagicType;
}

void CUlviraHS6533Device::ReadAudioState() {
    audio::AudioState state = CurrentAudioState();
    // Goes through AudioBuffers rather than buffers_, so a read before BindControls still has
    // buffers.
    audio_.ReadAudioState(AudioBuffers(), state);
    TakeAudioState(state);
}

void CUlviraHS6533Device::SaveProfileData() { CUlviraUSBDevice::SaveProfileData(); }

audio::PropertyBuffers& CUlviraHS6533Device::AudioBuffers() {
    // Created on first use when BindControls has not run; later calls return the same buffers
    // until BindControls replaces them.
    if (!buffers_) buffers_ = std::make_unique<audio::PropertyBuffers>();
    return *buffers_;
}

void CUlviraHS6533Device::SetAudioPageState(const std::vector<int32_t>& bands,
                                            const std::vector<std::string>& presetNames, int32_t micMuted,
                                            int32_t monitorMuted) {
    // Stores the page's values as given, without touching the audio settings or the binding.
    bands_ = bands;
    presetNames_ = presetNames;
    micMuted_ = micMuted;
    monitorMuted_ = monitorMuted;
}

// ---- Opening and reading back ----------------------------------------------------------

void CUlviraHS6533Device::OnOpened() {
    // The profile must be on the pages before the audio read and the page refresh. The observer
    // hears of the device before the lighting thread starts rendering from the block that
    // ApplyProfileLighting filled.
    LoadProfileToPages();
    ReadAudioState();
    RefreshPages();
    Observer().OnDeviceOpened(*this);
    StartLightingThread();
}

// Saves the current block as the previous one, then tries to replace it with the headset's own. It
// reads the active profile index at offset 0, then that profile's block at profile times the read
// stride. The resulting index is made active and reported even when the channel is closed or a
// read fails; in that case the held block's index is used.
void CUlviraHS6533Device::OnSyncRequest() {
    channel_.SetPaused(false);
    HeadsetBlock held;
    {
        std::lock_guard lock(blockMutex_);
        previousBlock_ = block_;
        // The copy taken under the lock supplies the fallback profile without holding the lock
        // across the USB reads.
        held = block_;
    }
    int active = held[headset_block::kActiveProfile];
    if (channel_.IsOpen()) {
        uint8_t profile = 0;
        std::array<uint8_t, kHeadsetReadBytes> read{};
        // A block that cannot be read leaves the one held: wiping it would
        // lose the lighting the user set for nothing.
        if (channel_.ReadParams(std::span<uint8_t>(&profile, 1), 0) == channel::kResultOk &&
            channel_.ReadParams(read, static_cast<uint16_t>(profile * kHeadsetReadStride)) == channel::kResultOk) {
            HeadsetBlock fromDevice{};
            // Only the first kHeadsetBlockBytes of the read are kept, and the active profile slot
            // is set to the index read at offset 0 before HeadsetBlockFromDevice maps the block
            // with the mode value list.
            std::copy_n(read.begin(), kHeadsetBlockBytes, fromDevice.begin());
            fromDevice[headset_block::kActiveProfile] = profile;
            const HeadsetBlock block = HeadsetBlockFromDevice(fromDevice, nameLists_.modeValues);
            {
                std::lock_guard lock(blockMutex_);
                block_ = block;
            }
            active = profile;
            // The lighting thread may sleep through frames of the block it had.
            WakeLightingThread();
        } else {
            Trace("headset settings block not read");
        }
    }
    // Example: if the held block names profile 2 and either read fails, profile 2 stays active and
    // the observer is told 2.
    SetActiveProfile(active, 0);
    Observer().OnActiveProfileChanged(*this, active, 0);
}

void CUlviraHS6533Device::RefreshPowerStatus() {
    // Returns without notifying when the channel is closed or the six-byte read fails, so the
    // observer keeps the last status.
    if (!channel_.IsOpen()) return;
    PowerStatus status{};
    if (channel_.ReadPowerStatus(std::span<uint8_t>(status.data(), kPowerStatusBytes), 0) != channel::kResultOk)
        return;
    // Byte 3 is overwritten with the connection type, 1 for wireless and 0 otherwise, whatever the
    // headset put there.
    status[3] = channel_.IsWireless() ? 1 : 0;
    Observer().OnPowerStatus(*this, status);
}

// ---- Profile ------------------------------------------------------------------------

void CUlviraHS6533Device::LoadLightingFile() {
    // A negative selection means no profile is selected, so the profile page is initialised again
    // before the path lookup.
    if (profileStore_.GetCurSelIndex() < 0) profileStore_.InitProfilePage();
    const std::filesystem::path profilePath = profileStore_.GetProfileFilePath(profileStore_.GetCurSelIndex());
    profile_.SetTemplatePath(TemplatePath());
    // An empty path leaves the document's previous profile path in place.
    if (!profilePath.empty()) profile_.SetProfilePath(profilePath);
    profile_.SetLightConfigPath(LightConfigPath());
}

// Loads the profile file and pushes its lighting out, then takes the headset settings. The EQ
// bands come from the selected custom preset when EqType is the custom type, and from the built-in
// EQ type otherwise. Always returns 1.
int CUlviraHS6533Device::LoadProfileToPages() {
    LoadLightingFile();
    if (!profile_.GetProfilePath().empty()) profile_.LoadProfile(profile_.GetProfilePath());
    ApplyProfileLighting();
    settings_ = profile_.GetHeadsetSettings();
    bands_ = settings_.EqType == profiles::CHs6533Profiledata::kCustomEqType
                 ? profile_.GetCustomEqBands(settings_.CustomEqSelectIndex)
                 : profile_.GetEqBands(settings_.EqType);
    presetNames_ = profile_.GetCustomEqNames();
    return 1;
}

// Copies only the seven lighting fields; other slots such as the active profile are left as they
// were.
void CUlviraHS6533Device::MirrorIntoBlock(const LightingSettings& s) {
    {
        std::lock_guard lock(blockMutex_);
        block_[headset_block::kMode] = s.mode;
        block_[headset_block::kBrightness] = s.brightness;
        block_[headset_block::kSpeed] = s.speed;
        block_[headset_block::kColourful] = s.colourful;
        block_[headset_block::kRed] = s.red;
        block_[headset_block::kGreen] = s.green;
        block_[headset_block::kBlue] = s.blue;
    }
    // The lighting thread dispatches on the block, and may be sleeping
    // through frames of the one it had.
    WakeLightingThread();
}

// Pushes the light info to the base and the block, resets the per-light passes, loads the light
// config and hands the custom frames to the player. Each piece is swapped under its own mutex, one
// lock at a time. Always returns 1.
int CUlviraHS6533Device::ApplyProfileLighting() {
    const profiles::LightInfo info = profile_.GetLightInfo();
    LightingSettings s = LightingSettingsOf(info);
    CUlviraUSBDevice::SetLightingSettings(s);
    MirrorIntoBlock(s);
    {
        std::lock_guard lock(passMutex_);
        passes_.Reset(profile_.GetLightList());
    }
    if (!profile_.GetLightConfigPath().empty()) profile_.LoadLightConfig(profile_.GetLightConfigPath());
    std::vector<profiles::LightEffectFrame> frames = profile_.GetCustomLightFrames();
    {
        std::lock_guard lock(frameMutex_);
        player_.SetFrames(std::move(frames));
    }
    // Lights the old per-light list drew must get the global effect back.
    redraw_.store(true);
    WakeLightingThread();
    return 1;
}

void CUlviraHS6533Device::SetLightingSettings(const LightingSettings& settings) {
    // Stores the settings in the base and in the document's light info (mode as SelectItem,
    // direction as Fx, colourful as the MultiColor flag), then in the block.
    CUlviraUSBDevice::SetLightingSettings(settings);
    profiles::LightInfo info = profile_.GetLightInfo();
    info.SelectItem = settings.mode;
    info.Light = settings.brightness;
    info.Speed = settings.speed;
    info.Fx = settings.direction;
    info.MultiColor = settings.colourful != 0;
    info.Red = settings.red;
    info.Green = settings.green;
    info.Blue = settings.blue;
    profile_.SetLightInfo(info);
    // The lighting thread follows the block: a new mode shows at once.
    MirrorIntoBlock(settings);
}

void CUlviraHS6533Device::RefreshPages() {
    LoadNameLists();
    CUlviraUSBDevice::RefreshPages();
}

// The full profile file path serves as the name; it is empty when no path is set.
std::string CUlviraHS6533Device::GetProfileName() const { return profile_.GetProfilePath().string(); }

// ---- Settings block ----------------------------------------------------------------------

HeadsetBlock CUlviraHS6533Device::SettingsBlock() const {
    // Returns a copy, so callers on other threads never hold a reference into the locked block.
    std::lock_guard lock(blockMutex_);
    return block_;
}

HeadsetBlock CUlviraHS6533Device::PreviousSettingsBlock() const {
    std::lock_guard lock(blockMutex_);
    return previousBlock_;
}

// A profile outside 0 to kMaxProfileOffsetUnits is reported NotSent without touching the channel,
// since its offset would overflow 16 bits. Every outcome, early or not, passes through
// ReportWrite.
WriteResult CUlviraHS6533Device::WriteSettings(int profile, int /*active*/) {
    if (profile < 0 || profile > kMaxProfileOffsetUnits) return ReportWrite(WriteResult::NotSent());
    // The device's form is built in a copy, so the lighting thread never sees
    // the device value of the mode in place of the page mode.
    const HeadsetBlock forDevice = HeadsetBlockForDevice(SettingsBlock(), nameLists_.modeValues);
    ConfigSession session(channel_);
    // Nothing is written unless the session began; its own failure result is reported instead.
    if (!session.Begun().IsWritten()) return ReportWrite(session.Begun());
    const int sent = channel_.WriteParams(forDevice, static_cast<uint16_t>(profile * kHeadsetWriteStride));
    // The write result is joined with the session's Finish result, so a write the session did not
    // confirm is not reported as written.
    return ReportWrite(WriteResult::FromChannel(sent).AndThen(session.Finish()));
}

// ---- Frames and light passes -----------------------------------------------------------------

std::size_t CUlviraHS6533Device::FrameCount() const {
    std::lock_guard lock(frameMutex_);
    return player_.FrameCount();
}

std::size_t CUlviraHS6533Device::FramePosition() const {
    std::lock_guard lock(frameMutex_);
    return player_.Position();
}

// ---- Light reports -------------------------------------------------------------------------

int CUlviraHS6533Device::PushLightColours() {
    // Returns 0 without sending while host lighting is off. Otherwise it snapshots the records,
    // builds the reports from the first n, and counts those the channel accepted within 100 ms
    // each.
    if (HostLighting() == 0) return 0;
    const size_t n = lights_.Snapshot(pushLights_);
    BuildHeadsetLightReports(std::span<const LightRecord>(pushLights_.data(), n), reports_);
    constexpr int kReportTimeoutMs = 100;
    int sent = 0;
    // A failed report is not retried: the next display tick sends all twelve again.
    for (const HeadsetLightReport& report : reports_) {
        if (channel_.WriteOutputReport(report, kReportTimeoutMs)) ++sent;
    }
    return sent;
}

// ---- Notifications ---------------------------------------------------------------------------

bool CUlviraHS6533Device::OpenNotificationInterface(const std::string& path) {
    // A second open while the cabled interface is open returns true without reopening it.
    if (IsNotificationOpen(kNotificationCabled)) return true;
    return CUlviraUSBDevice::OpenNotificationInterface(path, kNotificationCabled);
}

}  // namespace pinecrest::devices
