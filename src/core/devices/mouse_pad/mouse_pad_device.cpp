/*
 * Drives the mouse pad: opening reads its information block, loads the profile into the pages and
 * starts the lighting thread. Unlike the mouse, its settings block is kept in kept_: ReadSettings
 * fills it from the pad, ApplyProfileLighting puts the profile's lighting into it, and
 * WriteSettings sends a block derived from it. A settings-changed notification makes the observer
 * ask for a sync, which rereads the block.
 */
#include "core/devices/mouse_pad/mouse_pad_device.h"

#include <algorithm>
#include <string_view>

#include "core/devices/common/config_session.h"
#include "core/devices/lighting/base_renderers.h"
#include "core/devices/common/profile_lighting.h"
#include "core/platform/debug_log.h"

namespace pinecrest::devices {

namespace {

constexpr std::string_view kDebugCategory = "devices";
constexpr uint16_t kSettingsChanged = 0x401;
constexpr int kPadLights = 15;
constexpr size_t kInfoLinkState = 7;
// Highest profile whose read block, at profile x kPadWriteStride, still ends inside a 16-bit
// address.
constexpr int kMaxHardwareProfile = (0xFFFF - kPadReadBytes) / kPadWriteStride;

void Trace(std::string_view line) {
    if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, line);
}

bool Failed(int result) { return result != channel::kResultOk; }

}  // namespace

CUlviraMousePadDevice::CUlviraMousePadDevice(DeviceEnvironment environment)
    : CUlviraUSBDevice(std::move(environment), Family::MousePad) {}

CUlviraMousePadDevice::~CUlviraMousePadDevice() {
    // The threads call into this object; they end before its members do.
    ShutDown();
}

void CUlviraMousePadDevice::OnOpened() {
    if (channel_.IsOpen()) {
        // The session brackets the information read; on failure the block held before stays, and
        // the link state below comes from it.
        ConfigSession session(channel_);
        std::array<uint8_t, channel::kDeviceInfoSize> info{};
        if (Failed(channel_.ReadDeviceInfo(info))) {
            Trace("mouse pad read-out: no information block");
        } else {
            SetInfoBlock(info);
        }
    }
    LoadProfileToPages();
    RefreshPages();
    Observer().OnLinkState(*this, InfoBlock()[kInfoLinkState]);
    Observer().OnDeviceOpened(*this);
    StartLightingThread();
}

void CUlviraMousePadDevice::OnSyncRequest() {
    ReadSettings();
    Observer().OnSettingsResynced(*this, ActiveProfile());
}

void CUlviraMousePadDevice::ReadSettings() {
    // The channel is unpaused before the open check, so even a closed channel leaves here
    // unpaused.
    channel_.SetPaused(false);
    if (!channel_.IsOpen()) return;
    uint8_t active = 0;
    if (Failed(channel_.ReadParams(std::span<uint8_t>(&active, 1), 0))) return;
    // A profile byte above the range reads no block and leaves kept_, the active profile and the
    // lighting as they were.
    if (active > kMaxHardwareProfile) return;
    PadReadBlock read{};
    if (Failed(channel_.ReadParams(read, static_cast<uint16_t>(active * kPadReadStride)))) return;
    kept_ = KeepPadBlock(read, active, nameLists_.modeValues);
    SetActiveProfile(active, ActiveProfileSecond());
    // What the screen shows follows what the pad itself does.
    SetLightingSettings(PadLightingOfBlock(kept_));
}

WriteResult CUlviraMousePadDevice::WriteSettings(int profile, int /*active*/) {
    if (profile < 0 || profile > kMaxHardwareProfile) return ReportWrite(WriteResult::NotSent());
    // The block is derived from kept_, not rebuilt from the profile; `active` is not used.
    const PadSettingsBlock copy = PadBlockToSend(kept_, nameLists_.modeValues);
    ConfigSession session(channel_);
    if (!session.Begun().IsWritten()) return ReportWrite(session.Begun());
    const int sent = channel_.WriteParams(copy, static_cast<uint16_t>(profile * kPadWriteStride));
    return ReportWrite(WriteResult::FromChannel(sent).AndThen(session.Finish()));
}

int CUlviraMousePadDevice::LoadProfileToPages() {
    LoadLightingFile();
    LoadSelectedProfileInto(profile_);
    LoadNameLists();
    ApplyProfileLighting();
    return 1;
}

int CUlviraMousePadDevice::ApplyProfileLighting() {
    const profiles::LightInfo info = profile_.GetLightInfo();
    LightingSettings s = LightingSettingsOf(info);
    SetLightingSettings(s);
    // kept_ takes the profile's lighting, so the next WriteSettings carries it even without a
    // fresh read.
    TakeLightInfo(kept_, info);
    std::vector<profiles::LightEffectFrame> frames = profile_.GetCustomLightFrames();
    userEffect_.SetFrames(std::move(frames), WorkerClock().Now());
    restartEffect_.store(true);
    return 1;
}

void CUlviraMousePadDevice::SetLightingSettings(const LightingSettings& settings) {
    const uint8_t oldMode = GetLightingSettings().mode;
    CUlviraUSBDevice::SetLightingSettings(settings);
    if (settings.mode != oldMode) restartEffect_.store(true);
}

// ---- Worker threads ----------------------------------------------------------------

LightingPause CUlviraMousePadDevice::LightingStep(uint32_t& counter) {
    const LightingSettings settings = GetLightingSettings();
    const PadEffect effect = PadEffectOfMode(settings.mode);
    // As on the mouse, frames are drawn only when the counter reaches the threshold for this
    // effect and speed; the pad's engine restarts without the lights.
    if (counter < static_cast<uint32_t>(PadRenderThreshold(effect, settings.speed))) return {};
    counter = 0;
    const auto now = WorkerClock().Now();
    lights_.Update([&](std::span<LightRecord> lights) {
        if (restartEffect_.exchange(false)) engine_.Restart();
        if (effect == PadEffect::UserEffect) {
            userEffect_.Render(lights, settings, now, engine_.Animation());
        } else {
            engine_.RenderFrame(settings, lights, now);
        }
        return 0;
    });
    effectFrames_.fetch_add(1);
    return {};
}

void CUlviraMousePadDevice::HandleNotification(uint16_t code, int /*type*/) {
    // Only the settings-changed code is handled; every other notification is ignored.
    if (code == kSettingsChanged) Observer().OnSyncRequested(*this, false);
}

}  // namespace pinecrest::devices
