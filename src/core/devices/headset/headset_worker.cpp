// The headset's worker-thread side: one lighting pass and the codes of its
// notifications.
#include <algorithm>

#include "core/devices/headset/headset_device.h"
#include "core/devices/lighting/base_renderers.h"

namespace pinecrest::devices {

namespace {

// Clock steps between frames, by speed level; the same for every mode.
constexpr std::array<uint32_t, 5> kRenderThresholds{8, 6, 4, 2, 1};

constexpr uint16_t kSettingsChanged = 0x401;

// Unchanged lights are sent again after this long.
constexpr std::chrono::seconds kResendInterval{1};

enum HeadsetMode : uint8_t {
    kFlow = 0,
    kSpectrum = 1,
    kBreathing = 2,
    kStatic = 3,
    kBlink = 4,
    kUserEffect = 5,
    kWave = 6,
    kPairs = 7,
    kOff = 8,
};

bool PlaysUserEffect(uint8_t mode) { return mode == kUserEffect || mode > kOff; }

}  // namespace

std::chrono::milliseconds CUlviraHS6533Device::LightingStep(uint32_t& counter) {
    const HeadsetBlock block = SettingsBlock();
    const uint8_t mode = block[headset_block::kMode];
    const uint8_t speed = std::min<uint8_t>(block[headset_block::kSpeed], kHeadsetMaxLevel);
    const LightingSettings settings = GetLightingSettings();
    const auto now = WorkerClock().Now();
    lights_.Update([&](std::span<LightRecord> lights) {
        if (PlaysUserEffect(mode)) {
            std::lock_guard lock(frameMutex_);
            player_.Render(lights, counter, settings.speed, now);
        } else if (counter >= kRenderThresholds[speed]) {
            counter = 0;
            RenderMode(lights, mode, settings, now);
        }
        std::lock_guard lock(passMutex_);
        passes_.Run(lights, now);
        return 0;
    });
    // The headset shows only what the host sends it.
    if (HostLighting() != 0) SendChangedLights(now);
    return {};
}

void CUlviraHS6533Device::SendChangedLights(IClock::TimePoint now) {
    const uint64_t changes = lights_.ChangeCount();
    if (changes == sentChanges_ && now - lastSent_ < kResendInterval) return;
    sentChanges_ = changes;
    lastSent_ = now;
    PushLightColours();
}

void CUlviraHS6533Device::RenderMode(std::span<LightRecord> lights, uint8_t mode, const LightingSettings& settings,
                                     IClock::TimePoint now) {
    switch (mode) {
        case kFlow: RenderHeadsetFlow(lights, settings, animation_); break;
        case kSpectrum: RenderSpectrum(lights, settings, animation_); break;
        case kBreathing: RenderBreathing(lights, settings, animation_); break;
        case kStatic: RenderStatic(lights, settings, animation_); break;
        case kBlink: RenderBlink(lights, settings, animation_, now); break;
        case kWave: RenderHeadsetWave(lights, settings, animation_, glow_); break;
        case kPairs: RenderHeadsetPairs(lights, settings, animation_, glow_); break;
        case kOff: RenderOff(lights); break;
        default: break;
    }
}

void CUlviraHS6533Device::HandleNotification(uint16_t code, int /*type*/) {
    // Only a settings change concerns the headset; the UI re-reads the block
    // its family's sync delay later.
    if (code == kSettingsChanged) Observer().OnSyncRequested(*this, false);
}

}  // namespace pinecrest::devices
