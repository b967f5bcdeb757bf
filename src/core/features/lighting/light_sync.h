#pragma once
// Synchronised lighting: one shared effect rendered on a thread of its own
// and written into the light records of every device that takes part (its
// sync flag set). The thread sleeps until its next effect step and, while no
// device takes part, until it is told something changed; it never polls.
//
// The UI thread sets the parameters and the devices; both are shared with the
// thread under one lock, held for the few microseconds a step takes. A device
// object must be forgotten (Forget) before it is destroyed.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "core/features/lighting/sync_render.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::features::lighting {

class LightSyncEngine {
public:
    // Devices the engine can hold; more are ignored (no allocation per step).
    static constexpr std::size_t kMaxDevices = 16;
    // The lights are written at most this often; faster effects run several
    // steps per frame.
    static constexpr std::chrono::milliseconds kFrameInterval{8};
    static constexpr int kMaxStepsPerFrame = 64;

    LightSyncEngine() = default;
    ~LightSyncEngine();
    LightSyncEngine(const LightSyncEngine&) = delete;
    LightSyncEngine& operator=(const LightSyncEngine&) = delete;

    void Start();
    // Cooperative and bounded: the thread's waits end at once.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    void SetParameters(const SyncParameters& parameters);
    SyncParameters Parameters() const;
    // The devices to render into (those whose sync flag is set take part).
    void SetDevices(std::span<devices::CUlviraUSBDevice* const> devices);
    // Removes a device that goes away; returns once no step uses it.
    void Forget(const devices::CUlviraUSBDevice* device);
    // Tells the thread that a sync flag changed.
    void Wake();

    // Steps rendered so far, and how often the thread woke up (any thread).
    uint64_t Steps() const { return steps_.load(); }
    uint64_t Wakeups() const { return wakeups_.load(); }

    // Writes one colour into every light of every taking-part device.
    static void SendSyncColour(std::span<devices::CUlviraUSBDevice* const> devices, const SyncColour& colour);

private:
    void Run(std::stop_token stop);
    bool AnyTakingPart() const;

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    bool changed_ = false;
    SyncParameters parameters_{};
    SyncRenderState state_{};
    std::array<devices::CUlviraUSBDevice*, kMaxDevices> devices_{};
    std::size_t deviceCount_ = 0;
    std::atomic<uint64_t> steps_{0};
    std::atomic<uint64_t> wakeups_{0};
    std::jthread thread_;
};

// "Apply this effect to every device": the current device's lighting record
// translated into each family's mode. Returns the devices whose profile was
// changed (their sync flag is set): the caller writes each one's settings on
// its worker. Nothing happens, and nothing is returned, when the current
// device's mode has no shared effect or its channel is closed. `devices` is
// every device object; only those with an open channel take part.
std::vector<devices::CUlviraUSBDevice*> StartSync(devices::CUlviraUSBDevice& current,
                                                  std::span<devices::CUlviraUSBDevice* const> devices,
                                                  LightSyncEngine& engine);

// The shared parameters of a lighting record, when its mode has a shared
// effect in `family`.
std::optional<SyncParameters> SyncParametersOf(detection::Family family, const profiles::LightInfo& info);

}  // namespace pinecrest::features::lighting
