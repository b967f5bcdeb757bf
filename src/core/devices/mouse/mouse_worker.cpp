// The mouse's worker-thread side: one lighting pass, the user's own effect and
// the codes of its notifications.
#include <algorithm>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/lighting_tables.h"
#include "core/devices/mouse/mouse_device.h"

namespace pinecrest::devices {

namespace {

namespace code {
// Both this code and kProfileChanged only ask the observer for a sync; the notification itself
// carries nothing to apply.
constexpr uint16_t kSettingsChanged = 0x401;
constexpr uint16_t kProfileChanged = 0x402;
constexpr uint16_t kClick = 0x403;
constexpr uint16_t kActiveProfile = 0x1000;  // + profile in the low four bits
// Decoded below from the low byte: 0x1123 gives stage 2 (bits 4 to 7) and profile 3 (bits 0 to 3),
// while 0x1003 gives profile 3 and keeps the stage.
constexpr uint16_t kProfileAndStage = 0x1100;  // + 16 x DPI stage + profile
}  // namespace code

}  // namespace

LightingPause CUlviraMouseDevice::LightingStep(uint32_t& counter) {
    const LightingSettings settings = GetLightingSettings();
    const MouseEffect effect = MouseEffectOfMode(settings.mode);
    // Below the threshold for this effect and speed nothing is drawn and the counter keeps its
    // value; a drawn frame zeroes it.
    if (counter < static_cast<uint32_t>(MouseRenderThreshold(effect, settings.speed))) return {};
    counter = 0;
    const Rgb dpiColour = DpiColour();
    const auto now = WorkerClock().Now();
    lights_.Update([&](std::span<LightRecord> lights) {
        // The flag is taken atomically under the lights' lock, so a restart asked for from another
        // thread is applied once, on the next drawn frame.
        if (restartEffect_.exchange(false)) engine_.Restart(lights);
        if (effect == MouseEffect::UserEffect) {
            userEffect_.Render(lights, settings, now, engine_.Animation());
        } else {
            engine_.RenderFrame(settings, lights, now, dpiColour);
        }
        return 0;
    });
    effectFrames_.fetch_add(1);
    return {};
}

void CUlviraMouseDevice::HandleNotification(uint16_t value, int /*type*/) {
    if (value == code::kSettingsChanged || value == code::kProfileChanged) {
        Observer().OnSyncRequested(*this, false);
        return;
    }
    if (value == code::kClick) {
        // Clicks only start the reactive effect while the reactive mode is shown; random_ is used
        // under the lights' lock.
        if (GetLightingSettings().mode != kMouseReactiveMode) return;
        lights_.Update([&](std::span<LightRecord> lights) {
            TriggerReactive(lights, random_);
            return 0;
        });
        return;
    }
    const uint16_t high = value & 0xFF00;
    if (high != code::kActiveProfile && high != code::kProfileAndStage) return;
    const int profile = value & 0x0F;
    int stage = activeDpiStage_.load();
    if (high == code::kProfileAndStage) {
        stage = (value >> 4) & 0x0F;
        // reportedDpiStage_ hands the stage to the UI thread, where RefreshPages gives it to the
        // profile.
        activeDpiStage_.store(stage);
        reportedDpiStage_.store(stage);
    }
    SetActiveProfile(profile, ActiveProfileSecond());
    Observer().OnActiveProfileChanged(*this, profile, stage);
}

}  // namespace pinecrest::devices
