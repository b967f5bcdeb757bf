#pragma once
// SimHidBus: a HID backend whose devices are firmware models, so the real HID
// layer, command channel, detection and CLI run unchanged against it.
//
//   auto bus = std::make_shared<pinecrest::sim::SimHidBus>();      // or (manualClock)
//   auto kb = bus->Plug(pinecrest::sim::SimDeviceKind::KeyboardWired);
//   pinecrest::hid::CHidInterface hid(bus);                         // enumerate/open as usual
//   bus->Firmware(kb)->KeyTable();                                  // what the host wrote
//   bus->InjectNotification(kb, 0x401);                             // device-side report
//   bus->SetFaults(kb, {.noReply = true});                          // misbehave
//   bus->Unplug(kb);                                                // paths vanish, I/O fails
//
// The mouse on its cable and behind its receiver is one firmware reached two ways:
//   auto wired = bus->Plug(SimDeviceKind::MouseWired);
//   auto rx = bus->Plug(SimDeviceKind::MouseReceiver, bus->Firmware(wired));
//   bus->SetReachable(rx, false);   // every command now answered with 0xAA in byte 3
//
// Paths look like "sim#vid_379a&pid_0909&mi_01&col04#7&1a2b0001&0&0001"; an
// interface with one top-level collection has no "&col" field, and each plug
// gets new paths. Input reports reach only the connections of their own
// collection. Time (read time-outs, late replies, latency) comes from the clock
// given at construction, so tests with a ManualClock are exact. Every member
// is thread-safe.
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/hid/hid_backend.h"
#include "core/platform/clock.h"
#include "sim/command_firmware.h"
#include "sim/headset_firmware.h"
#include "sim/receiver_firmware.h"
#include "sim/sim_device_kind.h"
#include "sim/sim_faults.h"
#include "sim/traffic_log.h"

namespace pinecrest::sim {

using SimDeviceId = uint32_t;
inline constexpr SimDeviceId kNoSimDevice = 0;

class SimHidBus final : public hid::IHidBackend {
public:
    explicit SimHidBus(IClock& clock = SteadyClock::Instance());
    ~SimHidBus() override;
    SimHidBus(const SimHidBus&) = delete;
    SimHidBus& operator=(const SimHidBus&) = delete;

    // --- devices ---
    SimDeviceId Plug(SimDeviceKind kind);
    // Plugs `kind` in front of an existing firmware (a receiver reaching the
    // same mouse, or the same keyboard plugged again with its state).
    SimDeviceId Plug(SimDeviceKind kind, std::shared_ptr<CommandFirmware> firmware);
    // False when the id is unknown or already unplugged.
    bool Unplug(SimDeviceId id);
    bool IsPlugged(SimDeviceId id) const;
    SimDeviceKind Kind(SimDeviceId id) const;

    // Paths of the device's collections (empty once unplugged).
    std::vector<std::string> Paths(SimDeviceId id) const;
    // Path of one collection; collection 1 for an interface with a single one.
    std::string PathOf(SimDeviceId id, unsigned interfaceNumber, unsigned collection) const;
    std::string CommandPath(SimDeviceId id) const;
    std::string ConsumerPath(SimDeviceId id) const;

    // The firmware behind the device (behind the receiver, for a receiver);
    // kept after unplugging (for the 64 latest unplugged devices) so tests can
    // inspect it.
    std::shared_ptr<CommandFirmware> Firmware(SimDeviceId id) const;
    std::shared_ptr<HeadsetFirmware> Headset(SimDeviceId id) const;    // null unless a headset
    std::shared_ptr<ReceiverFirmware> Receiver(SimDeviceId id) const;  // null unless a receiver
    // Receivers only: whether the device behind it is in reach.
    bool SetReachable(SimDeviceId id, bool reachable);

    // --- device-side events and faults ---
    // A notification code as the first usage of the consumer-control report;
    // with `release`, the all-zero report a key release sends follows it.
    bool InjectNotification(SimDeviceId id, uint16_t code, bool release = false);
    // Any input report (report ID in byte 0 when the collection uses them).
    bool InjectInput(SimDeviceId id, unsigned interfaceNumber, unsigned collection,
                     std::span<const uint8_t> report);
    void SetFaults(SimDeviceId id, const SimFaults& faults);
    void ClearFaults(SimDeviceId id);
    // Command packets the device has received since it was plugged.
    uint32_t CommandPacketCount(SimDeviceId id) const;

    // Transfer time per report and direction (0 = instant; 1 ms models a
    // full-speed interrupt endpoint).
    void SetLatency(std::chrono::microseconds perDirection);

    // --- traffic log ---
    std::vector<TrafficRecord> Traffic() const;
    void ClearTraffic();
    void SetTrafficLogging(bool enabled);

    // --- hid::IHidBackend ---
    bool Enumerate(std::vector<std::string>& paths) override;
    std::unique_ptr<hid::IHidConnection> Open(const std::string& path, const hid::OpenMode& mode) override;
    bool Probe(const std::string& path) override;
    hid::IHidChangeMonitor* ChangeMonitor() override;

    class Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace pinecrest::sim
