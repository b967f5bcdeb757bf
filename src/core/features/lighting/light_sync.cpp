/*
 * Runs one shared lighting effect on a background thread and writes its colour into every device
 * that has its sync flag set and an open channel. The UI thread calls SetParameters, SetDevices,
 * Wake and Forget. Each of these takes mutex_, and all but Forget set changed_ and notify wake_.
 * Run holds that lock at all times except while waiting, renders the due steps through
 * RenderSyncStep and sends one colour per frame. StartSync changes each device's profile into the
 * shared effect, sets its sync flag and then hands the device list to the engine.
 */
#include "core/features/lighting/light_sync.h"
#include "core/platform/thread_activity.h"

#include <algorithm>
#include <chrono>

#include "core/devices/common/usb_device.h"
#include "core/features/lighting/lighting_operations.h"

namespace pinecrest::features::lighting {
namespace {

using Clock = std::chrono::steady_clock;

// The order in which the families are given the shared effect.
constexpr detection::Family kFamilyOrder[] = {detection::Family::Keyboard, detection::Family::Mouse,
                                              detection::Family::MousePad, detection::Family::Headset};

// A null slot, a device with its sync flag clear, or a closed channel is left out of the effect.
bool TakesPart(const devices::CUlviraUSBDevice* device) {
    return device && device->LightSync() && device->Channel().IsOpen();
}

}  // namespace

LightSyncEngine::~LightSyncEngine() { Stop(); }

void LightSyncEngine::Start() {
    // A second Start while the thread exists is ignored, so only one render thread ever runs.
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void LightSyncEngine::Stop() {
    if (!thread_.joinable()) return;
    // The jthread's stop token also ends the condition_variable_any waits in Run, so join does not
    // wait out a sleep.
    thread_.request_stop();
    thread_.join();
}

void LightSyncEngine::SetParameters(const SyncParameters& parameters) {
    {
        std::lock_guard lock(mutex_);
        parameters_ = parameters;
        changed_ = true;
    }
    wake_.notify_all();
}

SyncParameters LightSyncEngine::Parameters() const {
    std::lock_guard lock(mutex_);
    return parameters_;
}

void LightSyncEngine::SetDevices(std::span<devices::CUlviraUSBDevice* const> devices) {
    {
        std::lock_guard lock(mutex_);
        // Pointers past kMaxDevices are dropped. Whether a device takes part is decided on each
        // step from its flag, not here.
        deviceCount_ = std::min(devices.size(), kMaxDevices);
        std::copy_n(devices.begin(), deviceCount_, devices_.begin());
        changed_ = true;
    }
    wake_.notify_all();
}

void LightSyncEngine::Forget(const devices::CUlviraUSBDevice* device) {
    std::lock_guard lock(mutex_);
    // Compacts the remaining pointers and clears the tail. Because this holds mutex_, it cannot
    // overlap a step in Run.
    auto end = std::remove(devices_.begin(), devices_.begin() + static_cast<std::ptrdiff_t>(deviceCount_), device);
    deviceCount_ = static_cast<std::size_t>(end - devices_.begin());
    std::fill(end, devices_.end(), nullptr);
}

void LightSyncEngine::Wake() {
    {
        std::lock_guard lock(mutex_);
        changed_ = true;
    }
    wake_.notify_all();
}

// Reads devices_ without locking; its only caller, Run, already holds mutex_.
bool LightSyncEngine::AnyTakingPart() const {
    return std::any_of(devices_.begin(), devices_.begin() + static_cast<std::ptrdiff_t>(deviceCount_), TakesPart);
}

void LightSyncEngine::SendSyncColour(std::span<devices::CUlviraUSBDevice* const> devices, const SyncColour& colour) {
    for (devices::CUlviraUSBDevice* device : devices) {
        if (!TakesPart(device)) continue;
        device->Lights().Update([&colour](std::span<devices::LightRecord> lights) {
            for (devices::LightRecord& r : lights) {
                r.red = colour.red;
                r.green = colour.green;
                r.blue = colour.blue;
                r.brightness = colour.brightness;
            }
            // Every light of the device gets the same colour and brightness.
            return 0;
        });
    }
}

void LightSyncEngine::Run(std::stop_token stop) {
    SetCurrentThreadName("light sync");
    std::unique_lock lock(mutex_);
    // Both times start at the present, so the first pass renders at once.
    Clock::time_point next = Clock::now();     // the effect's next step
    Clock::time_point wakeAt = next;           // when the thread looks again
    while (!stop.stop_requested()) {
        wakeups_.fetch_add(1, std::memory_order_relaxed);
        if (!AnyTakingPart()) {
            // Nothing to render: sleep until a device or flag changes.
            wake_.wait(lock, stop, [this] { return changed_; });
            changed_ = false;
            // Restarting the clock after an idle wait stops the effect from catching up on the
            // time it slept.
            next = wakeAt = Clock::now();
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (now < wakeAt) {
            // A change before wakeAt only re-checks AnyTakingPart; wakeAt is kept, so the thread
            // waits again until then.
            if (wake_.wait_until(lock, stop, wakeAt, [this] { return changed_; })) changed_ = false;
            continue;
        }
        // Every step that is due runs (the effect keeps its speed), but the
        // lights are written once per frame: nobody sees a change per
        // millisecond, and waking that often would cost more than the rest.
        const auto step = std::chrono::milliseconds(SyncStepMs(parameters_.speed));
        SyncColour colour{};
        int due = 0;
        // For example, with a 2 ms step and next 7 ms behind now, steps run at -7, -5, -3 and -1
        // ms. That makes due 4, and next ends 1 ms ahead.
        while (next <= now && due < kMaxStepsPerFrame) {
            colour = RenderSyncStep(parameters_, state_, now);
            next += step;
            ++due;
        }
        // After a long pause (a suspended machine) start afresh rather than
        // rendering every missed step.
        if (next <= now) next = now + step;
        if (due > 0) {
            SendSyncColour(std::span(devices_.data(), deviceCount_), colour);
            steps_.fetch_add(static_cast<uint64_t>(due), std::memory_order_relaxed);
        }
        // In the example above, wakeAt becomes max(now+1 ms, now+8 ms), which is now+8 ms, so
        // writes are at least a frame apart.
        wakeAt = std::max(next, now + kFrameInterval);
    }
}

std::optional<SyncParameters> SyncParametersOf(detection::Family family, const profiles::LightInfo& info) {
    const std::optional<SyncEffect> effect = SyncEffectOfMode(family, info.SelectItem);
    if (!effect) return std::nullopt;
    SyncParameters p;
    p.effect = *effect;
    p.brightness = info.Light;
    p.speed = info.Speed;
    p.direction = info.Fx;
    // MultiColor becomes 1 or 0.
    p.colourful = info.MultiColor ? 1 : 0;
    p.red = info.Red;
    p.green = info.Green;
    p.blue = info.Blue;
    return p;
}

std::vector<devices::CUlviraUSBDevice*> StartSync(devices::CUlviraUSBDevice& current,
                                                  std::span<devices::CUlviraUSBDevice* const> devices,
                                                  LightSyncEngine& engine) {
    devices::Lighting* lighting = current.GetLighting();
    if (!lighting || !current.Channel().IsOpen()) return {};
    const profiles::LightInfo base = lighting->GetLightInfo();
    const std::optional<SyncParameters> parameters = SyncParametersOf(current.GetFamily(), base);
    if (!parameters) return {};
    // The parameters are set before any device is changed, so the first step uses the new effect.
    engine.SetParameters(*parameters);

    std::vector<devices::CUlviraUSBDevice*> changed;
    // Devices are changed family by family in kFamilyOrder. A device whose family is not in that
    // list is never changed.
    for (detection::Family family : kFamilyOrder) {
        for (devices::CUlviraUSBDevice* device : devices) {
            if (!device || device->GetFamily() != family || !device->Channel().IsOpen()) continue;
            if (!device->GetLighting()) continue;
            LightingChange change;
            change.mode = ModeOfSyncEffect(family, parameters->effect);
            change.brightness = base.Light;
            change.speed = base.Speed;
            change.direction = base.Fx;
            change.multiColour = base.MultiColor;
            change.colour = ColourOf(base);
            ChangeLighting(*device, change);
            // ChangeLighting clears the sync flag, so it must be set again after that call, never
            // before.
            device->SetLightSync(true);
            changed.push_back(device);
        }
    }
    // The engine gets the whole list, not only the changed devices; its per-step check skips the
    // rest.
    engine.SetDevices(devices);
    return changed;
}

}  // namespace pinecrest::features::lighting
