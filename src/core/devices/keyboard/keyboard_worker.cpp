// The keyboard's worker-thread side: one lighting pass, preset playback, the
// colour stream of the host-driven modes and the codes of its notifications.
#include <algorithm>

#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

namespace {

constexpr std::chrono::milliseconds kFailedStreamPause{200};
// Changed chunks only, but now and then the whole frame: a keyboard that lost
// colours (a reset, a dropped report) shows the right ones again within this.
constexpr std::chrono::seconds kFullFrameInterval{1};

namespace code {
constexpr uint16_t kSettingsChanged = 0x401;
constexpr uint16_t kProfileChanged = 0x402;
constexpr uint16_t kKeyPressedBase = 0x500;
constexpr uint16_t kKeyReleasedBase = 0x600;
constexpr uint16_t kActiveProfileBase = 0x1000;  // + profile (< 16)
constexpr uint16_t kActiveProfilePairBase = 0x1100;  // + 16 x second + profile
}  // namespace code

}  // namespace

bool CUlviraKeyboardDevice::AnimatesWhileHidden() const { return IsHostDrivenMode(GetLightingSettings().mode); }

LightingPause CUlviraKeyboardDevice::LightingStep(uint32_t& counter) {
    const LightingSettings settings = GetLightingSettings();
    const int mode = settings.mode;
    const int speed = std::min<int>(settings.speed, kMaxSpeedLevel);
    const bool playsPresets = DispatchOf(mode) == ModeDispatch::PresetPlayback;
    const bool render = playsPresets || counter >= static_cast<uint32_t>(std::max(0, RenderThreshold(mode, speed)));
    const auto now = WorkerClock().Now();
    {
        std::lock_guard engineLock(engineMutex_);
        if (restartEffect_.exchange(false)) engine_.ClearEffectBuffers();
        lights_.Update([&](std::span<LightRecord> lights) {
            if (render) {
                if (playsPresets) {
                    PlayPresets(lights, settings);
                } else {
                    engine_.RenderFrame(settings, lights, now);
                }
            }
            engine_.RunOverlays(settings, lights);
            return 0;
        });
    }
    if (!IsHostDrivenMode(mode)) streaming_ = false;
    if (render) {
        if (!playsPresets) counter = 0;
        effectFrames_.fetch_add(1);
    }
    if (!IsHostDrivenMode(mode)) return PreviewPause(mode, speed, playsPresets, counter, now);
    if (!render) return {};
    if (StreamColours() != channel::kResultOk) {
        streaming_ = false;  // what the keyboard shows is unknown: the next frame goes whole
        return kFailedStreamPause;
    }
    streaming_ = true;
    return {};
}

LightingPause CUlviraKeyboardDevice::PreviewPause(int mode, int speed, bool playsPresets, uint32_t counter,
                                                  IClock::TimePoint now) const {
    // Outside the host-driven modes the keyboard shows its own effect and
    // these frames only feed the picture: between two renders nothing
    // changes them unless an overlay moves, so the thread sleeps until the
    // next render is due (a settings change wakes it at the next step).
    const int threshold = RenderThreshold(mode, speed);
    if (playsPresets || threshold <= 1 || engine_.OverlaysMove(now)) return {};
    const auto due = static_cast<uint32_t>(threshold);
    return LightingPause::Steps(counter < due ? due - counter : 1);
}

void CUlviraKeyboardDevice::PlayPresets(std::span<LightRecord> lights, const LightingSettings& settings) {
    std::lock_guard lock(presetMutex_);
    if (presets_.empty()) {
        RenderOff(lights);
        return;
    }
    if (presetPosition_ >= presets_.size()) presetPosition_ = 0;
    const profiles::LightEffectFrame& frame = presets_[presetPosition_];
    // Each frame of the user's effect is shown for its own time, then the next.
    const auto now = WorkerClock().Now();
    const auto shown = std::chrono::milliseconds(std::max<int32_t>(frame.Time, 0));
    if (now - presetStarted_ >= shown) {
        presetStarted_ = now;
        presetPosition_ = (presetPosition_ + 1) % presets_.size();
    }
    LightingSettings frameSettings = settings;
    frameSettings.red = frame.red;
    frameSettings.green = frame.green;
    frameSettings.blue = frame.blue;
    frameSettings.brightness = std::min<uint8_t>(frame.LEDBrightness, kMaxSpeedLevel);
    RenderStatic(lights, frameSettings, engine_.Animation());
}

int CUlviraKeyboardDevice::StreamColours() {
    const size_t n = lights_.Snapshot(streamLights_);
    const size_t bytes = keys_.WithMaps([&](const KeyMaps& maps, size_t slots) {
        FillColourStream(std::span<const LightRecord>(streamLights_.data(), n), maps.second, streamBytes_);
        return std::min(3 * slots, streamBytes_.size());
    });
    if (bytes == 0) return channel::kResultOk;
    const auto now = WorkerClock().Now();
    const bool reopened = fullFrameWanted_.exchange(false);
    const bool full = reopened || !streaming_ || now - lastFullFrame_ >= kFullFrameInterval;
    size_t chunks = 0;
    const int result = channel_.StreamChangedKeyColours(std::span<const uint8_t>(streamBytes_.data(), bytes),
                                                        std::span<uint8_t>(deviceShows_.data(), bytes), full,
                                                        LightingStopToken(), &chunks);
    streamedChunks_.fetch_add(chunks);
    if (result != channel::kResultOk) return result;
    if (full) lastFullFrame_ = now;
    streamedFrames_.fetch_add(1);
    return result;
}

void CUlviraKeyboardDevice::HandleNotification(uint16_t value, int /*type*/) {
    if (value == code::kSettingsChanged || value == code::kProfileChanged) {
        if (value == code::kProfileChanged) pendingProfileChange_.store(true);
        Observer().OnSyncRequested(*this, value == code::kProfileChanged);
        return;
    }
    if ((value & 0xFF00) == code::kKeyPressedBase || (value & 0xFF00) == code::kKeyReleasedBase) {
        const bool pressed = (value & 0xFF00) == code::kKeyPressedBase;
        const int position =
            keys_.WithMaps([&](const KeyMaps& maps, size_t) { return PositionOfSlot(maps.first, value & 0xFF); });
        if (position < 0) return;
        {
            std::lock_guard lock(engineMutex_);
            engine_.OnKeyEvent(position, pressed);
        }
        Observer().OnKeyEvent(*this, position, pressed);
        return;
    }
    int profile = -1;
    int second = 0;
    if (value >= code::kActiveProfileBase && value < code::kActiveProfileBase + 16) {
        profile = value - code::kActiveProfileBase;
        second = ActiveProfileSecond();
    } else if ((value & 0xFF00) == code::kActiveProfilePairBase) {
        profile = (value & 0xFF) % 16;
        second = (value & 0xFF) / 16;
    }
    if (profile < 0 || !channel_.IsOpen()) return;
    SetActiveProfile(profile, second);
    Observer().OnActiveProfileChanged(*this, profile, second);
}

}  // namespace pinecrest::devices
