// The headset's worker-thread side: one lighting pass and the codes of its
// notifications.
#include <algorithm>
#include <optional>

#include "core/devices/headset/headset_device.h"
#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/lighting_tables.h"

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

LightingPause CUlviraHS6533Device::LightingStep(uint32_t& counter) {
    const HeadsetBlock block = SettingsBlock();
    const uint8_t mode = block[headset_block::kMode];
    const uint8_t speed = std::min<uint8_t>(block[headset_block::kSpeed], kHeadsetMaxLevel);
    const uint32_t threshold = kRenderThresholds[speed];
    const LightingSettings settings = GetLightingSettings();
    const auto now = WorkerClock().Now();
    if (skippedThreshold_ != 0 && counter > 0) {
        // Renders were left out while the frame stood still: the counter goes
        // back to where rendering each of them would have left it, so a new
        // setting shows at the very step it would have shown at.
        counter = (counter - 1) % skippedThreshold_ + 1;
    }
    skippedThreshold_ = 0;
    // A new per-light list, or records someone else drew (synchronised
    // lighting, a page), are not covered by the frame drawn before.
    if (redraw_.exchange(false) || lights_.FrameCount() != ownFrames_ || lights_.ChangeCount() != ownChanges_)
        drawn_.reset();
    const DrawnFrame frame{mode, threshold, settings};
    const bool playsUserEffect = PlaysUserEffect(mode);
    IClock::TimePoint passesChange{};
    lights_.Update([&](std::span<LightRecord> lights) {
        if (playsUserEffect) {
            std::lock_guard lock(frameMutex_);
            player_.Render(lights, counter, settings.speed, now);
        } else if (counter >= threshold) {
            counter = 0;
            RenderMode(lights, mode, settings, now);
            drawn_ = frame;
        }
        std::lock_guard lock(passMutex_);
        passes_.Run(lights, now);
        passesChange = passes_.NextChange();
        return 0;
    });
    ownFrames_ = lights_.FrameCount();
    ownChanges_ = lights_.ChangeCount();
    // The headset shows only what the host sends it.
    const bool sends = HostLighting() != 0;
    if (sends) SendChangedLights(now);

    // Frame playback counts every pass, and so do breathing and colour-cycle
    // lights: they step on every clock step.
    if (playsUserEffect || passesChange == IClock::TimePoint::min()) return {};
    uint64_t steps = threshold - counter;  // the next render
    if (const std::optional<IClock::TimePoint> still = StillUntil(frame); still) {
        // The mode draws the same frame until then: its renders till then
        // are left out, and the first one at or after it is the next pass.
        skippedThreshold_ = threshold;
        if (*still == IClock::TimePoint::max()) {
            steps = LightingPause::kUntilWoken;
        } else if (const uint64_t due = LightingStepsUntil(*still); due > steps) {
            steps += (due - steps + threshold - 1) / threshold * threshold;
        }
    }
    if (passesChange != IClock::TimePoint::max()) steps = std::min<uint64_t>(steps, LightingStepsUntil(passesChange));
    if (sends) steps = std::min<uint64_t>(steps, LightingStepsUntil(lastSent_ + kResendInterval));
    return LightingPause::Steps(static_cast<uint32_t>(std::min<uint64_t>(steps, LightingPause::kUntilWoken)));
}

std::optional<IClock::TimePoint> CUlviraHS6533Device::StillUntil(const DrawnFrame& frame) const {
    // Only a frame already drawn with these very settings can stand still.
    if (!drawn_ || !(*drawn_ == frame)) return std::nullopt;
    switch (frame.mode) {
        case kStatic:
        case kOff: return IClock::TimePoint::max();
        case kBlink: {
            // The blink toggles on the first render once its period has passed.
            const std::size_t level = std::min<std::size_t>(frame.settings.speed, kHeadsetMaxLevel);
            return animation_.lastBlinkToggle + std::chrono::milliseconds(kBlinkPeriods[level] * kBlinkUnitMs);
        }
        default: return std::nullopt;
    }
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
