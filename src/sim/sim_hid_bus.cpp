/*
 * Implements the simulated HID backend. Plug builds a path for every top-level collection of the
 * device's interfaces and registers each path in the bus maps. Open turns a path into a
 * SimConnection that shares a ConnectionState with its device. Write checks the report, applies
 * any faults, runs the firmware on the caller's thread and hands the replies to Deliver, which
 * queues them with a due time on every reading connection of that collection; Read pops reports
 * once they are due. Locks are always taken bus mutex first, then device mutex, and every wait
 * sleeps on the bus clock with a stop_source that Wake or Signal fires.
 */
#include "sim/sim_hid_bus.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <unordered_map>

#include "sim/command_packet.h"
#include "sim/sim_device_catalog.h"

namespace pinecrest::sim {

namespace {

using TimePoint = IClock::TimePoint;
using std::chrono::milliseconds;

// Longest report held, in bytes; InjectInput rejects longer reports and CaptureSink drops longer
// replies.
constexpr size_t kMaxReport = 64;
// Like a hidraw buffer: a reader that falls behind loses the oldest reports.
constexpr size_t kQueueLimit = 256;
// Longest single sleep while waiting without a deadline; the wait loops on.
constexpr auto kIdleWait = std::chrono::hours(1);
// Unplugged devices kept in the device map for inspection; Impl::Unplug evicts the oldest beyond
// this.
constexpr size_t kKeptUnplugged = 64;

struct QueuedReport {
    std::array<uint8_t, kMaxReport> bytes{};
    size_t size = 0;
    // Clock time before which Read will not return this report, even when it is first in the
    // queue.
    TimePoint due{};
};

// One open connection's share of the device state; guarded by the device mutex.
struct ConnectionState {
    uint8_t interfaceNumber = 0;
    unsigned collection = 0;
    // Read and write rights and the exclusive flag, checked by Read, Write and Open.
    hid::OpenMode mode;
    std::deque<QueuedReport> queue;
    // Set by Cancel and never cleared, so every later Read or Write on the connection returns
    // Cancelled.
    bool cancelled = false;
    // Point at a stop_source on the stack of a sleeping Read or Write; they are non-null only
    // while that thread sleeps, and they are set and cleared under the device mutex.
    std::stop_source* readWaker = nullptr;
    std::stop_source* writeWaker = nullptr;

    // Called with the device mutex held, so a waker cannot be cleared and its stack object
    // destroyed while it is being fired.
    void Wake() {
        if (readWaker) readWaker->request_stop();
        if (writeWaker) writeWaker->request_stop();
    }
};

// One top-level collection, numbered from 1, with the path that opens it and its layout inside the
// device model.
struct CollectionRuntime {
    unsigned number = 0;
    std::string path;
    const SimCollectionLayout* layout = nullptr;
};

struct InterfaceRuntime {
    const SimInterfaceLayout* layout = nullptr;
    std::vector<CollectionRuntime> collections;
};

// For interface 1, collection 4 and serial 0x1a2b0001 this gives
// "sim#vid_379a&pid_0909&mi_01&col04#7&1a2b0001&0&0001" (vendor 0x379a, product 0x0909); with
// `single` the "&col04" field is left out, and the interface number comes back at the end as four
// hex digits.
std::string FormatPath(const SimDeviceModel& model, uint8_t interfaceNumber, unsigned collection,
                       bool single, uint32_t serial) {
    char buf[96];
    if (single) {
        std::snprintf(buf, sizeof buf, "sim#vid_%04x&pid_%04x&mi_%02x#7&%08x&0&%04x", model.vendorId,
                      model.productId, interfaceNumber, serial, interfaceNumber);
    } else {
        std::snprintf(buf, sizeof buf, "sim#vid_%04x&pid_%04x&mi_%02x&col%02x#7&%08x&0&%04x", model.vendorId,
                      model.productId, interfaceNumber, collection, serial, interfaceNumber);
    }
    return buf;
}

// Replies a firmware produces for one output report; a handful at most.
class CaptureSink final : public IReportSink {
public:
    struct Reply {
        unsigned collection = 0;
        QueuedReport report;
    };
    void EmitInput(unsigned collection, std::span<const uint8_t> report) override {
        // Keeps at most four replies; a fifth reply, or one longer than kMaxReport, is silently
        // dropped.
        if (count_ == replies_.size() || report.size() > kMaxReport) return;
        Reply& r = replies_[count_++];
        r.collection = collection;
        std::copy(report.begin(), report.end(), r.report.bytes.begin());
        r.report.size = report.size();
    }
    std::span<Reply> Replies() { return {replies_.data(), count_}; }

private:
    std::array<Reply, 4> replies_{};
    size_t count_ = 0;
};

// Shared by the bus maps and by every open connection, so it outlives Unplug and eviction for as
// long as a connection holds it.
struct SimDevice {
    SimDeviceId id = kNoSimDevice;
    SimDeviceKind kind = SimDeviceKind::KeyboardWired;
    const SimDeviceModel* model = nullptr;
    std::shared_ptr<CommandFirmware> device;
    std::shared_ptr<ReceiverFirmware> receiver;
    // What output reports are fed to: the receiver firmware when the model is a receiver, else the
    // device firmware itself.
    IFirmware* firmware = nullptr;
    // Not guarded by the mutex: nothing changes it after Plug, and CollectionRuntime pointers in
    // the paths map and in connections point into it.
    std::vector<InterfaceRuntime> interfaces;  // fixed once plugged

    mutable std::mutex mutex;
    bool plugged = true;
    SimFaults faults;
    // Command packets counted since the last SetFaults, indexing the fault window; packets
    // filtered out by onlyCommand are not counted.
    uint32_t packetsSinceFaults = 0;
    // Counts command packets the device took, including those whose reply is dropped or delayed,
    // but not writes failed or stalled by a fault.
    uint32_t packetsTotal = 0;
    // Copied from SimFaults::unplugAfterPackets; at 0 the next command write unplugs the device,
    // and below 0 it never does.
    int unplugBudget = -1;
    std::vector<std::shared_ptr<ConnectionState>> connections;

    // Reads only the fixed interfaces, so callers may use it without the device mutex.
    const CollectionRuntime* Find(unsigned interfaceNumber, unsigned collection) const {
        for (const auto& i : interfaces) {
            if (i.layout->number != interfaceNumber) continue;
            for (const auto& c : i.collections) {
                if (c.number == collection) return &c;
            }
        }
        return nullptr;
    }
};

// Lets HID change waiters learn that a device was plugged or unplugged.
class SimChangeMonitor final : public hid::IHidChangeMonitor {
public:
    explicit SimChangeMonitor(IClock& clock) : clock_(clock) {}

    // Sets a flag as well as waking sleepers, so a change signalled while nobody waits is reported
    // by the next WaitForChange.
    void Signal() {
        std::lock_guard lock(mutex_);
        pending_ = true;
        for (auto* w : waiters_) w->request_stop();
    }

    // Returns true once per burst of signals, because it consumes the single pending flag; false
    // on stop or once `timeout` has passed on the bus clock.
    bool WaitForChange(std::stop_token stop, milliseconds timeout) override {
        const TimePoint deadline = clock_.Now() + timeout;
        std::stop_source* current = nullptr;
        // Declared before the lock: the callback may run at once and takes the mutex.
        std::stop_callback onStop(stop, [this, &current] {
            std::lock_guard lock(mutex_);
            if (current) current->request_stop();
        });
        std::unique_lock lock(mutex_);
        for (;;) {
            if (pending_) {
                pending_ = false;
                return true;
            }
            if (stop.stop_requested() || clock_.Now() >= deadline) return false;
            std::stop_source wake;
            current = &wake;
            waiters_.push_back(&wake);
            lock.unlock();
            // Slept without the mutex so Signal and the stop callback can take it and fire `wake`.
            clock_.SleepUntil(wake.get_token(), deadline);
            lock.lock();
            current = nullptr;
            waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &wake));
        }
    }

private:
    IClock& clock_;
    std::mutex mutex_;
    bool pending_ = false;
    std::vector<std::stop_source*> waiters_;
};

}  // namespace

class SimHidBus::Impl : public std::enable_shared_from_this<SimHidBus::Impl> {
public:
    explicit Impl(IClock& clock) : clock(clock), monitor(clock) {}

    // What a path resolves to; it holds the device by shared_ptr, so the collection pointer stays
    // valid as long as the Target does.
    struct Target {
        std::shared_ptr<SimDevice> device;
        const CollectionRuntime* collection = nullptr;
        uint8_t interfaceNumber = 0;
    };

    std::shared_ptr<SimDevice> Find(SimDeviceId id) const {
        std::lock_guard lock(mutex);
        auto it = devices.find(id);
        return it == devices.end() ? nullptr : it->second;
    }

    // Only plugged devices have entries in `paths`, so an unplugged device's paths no longer
    // resolve here.
    std::optional<Target> Resolve(const std::string& path) const {
        std::lock_guard lock(mutex);
        auto it = paths.find(path);
        if (it == paths.end()) return std::nullopt;
        return it->second;
    }

    // Both locks are held while the paths are erased and the queues are cleared, so after this no
    // Open can succeed and no Read can return a report that was queued before.
    bool Unplug(SimDeviceId id) {
        std::shared_ptr<SimDevice> dev;
        {
            std::lock_guard lock(mutex);
            auto it = devices.find(id);
            if (it == devices.end()) return false;
            dev = it->second;
            std::lock_guard devLock(dev->mutex);
            if (!dev->plugged) return false;
            dev->plugged = false;
            for (const auto& i : dev->interfaces) {
                for (const auto& c : i.collections) paths.erase(c.path);
            }
            for (auto& conn : dev->connections) {
                conn->queue.clear();
                // Wakes sleeping readers and writers; their loops then see `plugged` false and
                // return Failed.
                conn->Wake();
            }
            // Unplugged devices stay inspectable, but only the latest few, so a
            // plug/unplug loop does not grow without bound.
            unplugged.push_back(id);
            while (unplugged.size() > kKeptUnplugged) {
                devices.erase(unplugged.front());
                unplugged.pop_front();
            }
        }
        // Signalled after the locks are released, since Signal takes the monitor's own mutex.
        monitor.Signal();
        return true;
    }

    // Queues an input report for every reading connection of the collection.
    void Deliver(SimDevice& dev, uint8_t interfaceNumber, unsigned collection, const QueuedReport& report) {
        // Reports for an interface or collection the device lacks are dropped and not logged.
        const CollectionRuntime* target = dev.Find(interfaceNumber, collection);
        if (!target) return;
        {
            std::lock_guard lock(dev.mutex);
            if (!dev.plugged) return;
            for (auto& conn : dev.connections) {
                if (conn->interfaceNumber != interfaceNumber || conn->collection != collection) continue;
                if (!conn->mode.read || conn->cancelled) continue;
                QueuedReport r = report;
                // A device answers in order: nothing overtakes a late report.
                if (!conn->queue.empty()) r.due = std::max(r.due, conn->queue.back().due);
                // Full queue: the oldest report is discarded to make room, even if it is not yet
                // due.
                if (conn->queue.size() >= kQueueLimit) conn->queue.pop_front();
                conn->queue.push_back(r);
                conn->Wake();
            }
        }
        // Logged after the device lock is released, and logged even when no connection was
        // reading.
        log.Add(TrafficDirection::DeviceToHost, target->path, std::span(report.bytes.data(), report.size),
                clock.Now());
    }

    IClock& clock;
    // Taken before any device mutex, never after one.
    mutable std::mutex mutex;  // devices, paths, counters
    std::map<SimDeviceId, std::shared_ptr<SimDevice>> devices;
    std::unordered_map<std::string, Target> paths;
    std::deque<SimDeviceId> unplugged;
    SimDeviceId nextId = 1;
    // Pre-incremented on each Plug, so each plug, even of the same kind, gets a new serial and new
    // paths.
    uint32_t plugSerial = 0x1a2b0000;
    // Atomic because Write reads it without taking the bus mutex.
    std::atomic<int64_t> latencyUs{0};
    TrafficLog log;
    SimChangeMonitor monitor;
};

namespace {

// The handle Open returns. It keeps the bus state and the device alive through shared_ptrs, so it
// stays usable, and fails cleanly, after Unplug or after the SimHidBus is gone.
class SimConnection final : public hid::IHidConnection {
public:
    SimConnection(std::shared_ptr<SimHidBus::Impl> bus, std::shared_ptr<SimDevice> device,
                  const CollectionRuntime* collection, uint8_t interfaceNumber,
                  std::shared_ptr<ConnectionState> state)
        : bus_(std::move(bus)),
          device_(std::move(device)),
          collection_(collection),
          interfaceNumber_(interfaceNumber),
          state_(std::move(state)) {}

    // Unregisters the shared state so Deliver stops queueing for this handle and exclusive opens
    // become possible again.
    ~SimConnection() override {
        std::lock_guard lock(device_->mutex);
        auto& conns = device_->connections;
        conns.erase(std::remove(conns.begin(), conns.end(), state_), conns.end());
    }

    // A negative timeoutMs waits with no deadline, in kIdleWait slices. Cancel wins over unplug,
    // and unplug over data still queued.
    hid::IoStatus Read(std::span<uint8_t> buffer, size_t& bytesRead, int timeoutMs) override {
        bytesRead = 0;
        IClock& clock = bus_->clock;
        std::optional<TimePoint> deadline;
        if (timeoutMs >= 0) deadline = clock.Now() + milliseconds(timeoutMs);
        std::unique_lock lock(device_->mutex);
        for (;;) {
            if (state_->cancelled) return hid::IoStatus::Cancelled;
            if (!device_->plugged || !state_->mode.read) return hid::IoStatus::Failed;
            const TimePoint now = clock.Now();
            auto& queue = state_->queue;
            if (!queue.empty() && queue.front().due <= now) {
                const QueuedReport& r = queue.front();
                // A buffer smaller than the report gets only its first bytes, the rest is lost,
                // and the status is still Ok.
                bytesRead = std::min(buffer.size(), r.size);
                std::copy_n(r.bytes.begin(), bytesRead, buffer.begin());
                queue.pop_front();
                return hid::IoStatus::Ok;
            }
            if (deadline && now >= *deadline) return hid::IoStatus::TimedOut;
            TimePoint wakeAt = deadline ? *deadline : now + kIdleWait;
            // Sleeps until the first queued report falls due, not only until the deadline, so a
            // late reply is returned as soon as it is due.
            if (!queue.empty()) wakeAt = std::min(wakeAt, queue.front().due);
            Sleep(lock, state_->readWaker, wakeAt);
        }
    }

    // Latency, fault bookkeeping and the firmware call each happen under their own lock or with
    // none, so the firmware and Deliver never run with the device mutex held.
    hid::IoStatus Write(std::span<const uint8_t> report, size_t& bytesWritten, int timeoutMs) override {
        bytesWritten = 0;
        IClock& clock = bus_->clock;
        SimDevice& dev = *device_;
        const auto latency = std::chrono::microseconds(bus_->latencyUs.load());
        // The link's own timeline: the report arrives one latency after the
        // host sent it and the reply one latency after that, however late
        // the host's thread wakes from its waits. Timing the reply from the
        // wake-up instead would add the scheduler's lateness to every packet.
        const TimePoint arrived = clock.Now() + latency;
        {
            std::unique_lock lock(dev.mutex);
            if (state_->cancelled) return hid::IoStatus::Cancelled;
            if (!dev.plugged || !state_->mode.write || report.empty()) return hid::IoStatus::Failed;
            // Only this collection's output reports, and whole ones.
            const SimReport* out = collection_->layout->Output(report[0]);
            // Report byte 0 selects an output report of this collection; shorter than its ID plus
            // data bytes fails, while longer is accepted.
            if (!out || report.size() < 1 + out->dataBytes) return hid::IoStatus::Failed;
            // With latency the write blocks until `arrived`; for example at 1 ms latency a write
            // sent at t=0 returns at t=1 ms and its replies are due at t=2 ms.
            if (latency.count() > 0) {
                while (clock.Now() < arrived) {
                    if (state_->cancelled) return hid::IoStatus::Cancelled;
                    if (!dev.plugged) return hid::IoStatus::Failed;
                    Sleep(lock, state_->writeWaker, arrived);
                }
                if (state_->cancelled) return hid::IoStatus::Cancelled;
                if (!dev.plugged) return hid::IoStatus::Failed;
            }
        }

        // Only full-length writes of the command report ID to the command collection are subject
        // to faults, the unplug budget and packet counting.
        const bool isCommand = interfaceNumber_ == dev.model->commandInterface &&
                               collection_->number == dev.device->CommandCollection() &&
                               report[0] == kCommandReportId && report.size() > packet_byte::kCommand;
        bool faulty = false;
        SimFaults faults;
        if (isCommand) {
            bool unplugNow = false;
            {
                std::lock_guard lock(dev.mutex);
                if (dev.unplugBudget == 0) {
                    unplugNow = true;
                } else {
                    faults = dev.faults;
                    const uint8_t cmd = report[packet_byte::kCommand];
                    if (!faults.onlyCommand || *faults.onlyCommand == cmd) {
                        const uint32_t index = dev.packetsSinceFaults++;
                        // With firstPacket 1 and packetCount 2, packet indexes 1 and 2 are faulty
                        // and indexes 0 and 3 are not.
                        faulty = index >= faults.firstPacket &&
                                 (faults.packetCount < 0 ||
                                  index < faults.firstPacket + static_cast<uint32_t>(faults.packetCount));
                    }
                    // A failed or stalled packet never reached the device, so it uses up no budget
                    // and is not counted.
                    if (!faulty || !(faults.writeFails || faults.writeTimesOut)) {
                        if (dev.unplugBudget > 0) --dev.unplugBudget;
                        ++dev.packetsTotal;
                    }
                }
            }
            // Unplug is called only after the device mutex is released, because it takes the bus
            // mutex and then this same mutex.
            if (unplugNow) {
                bus_->Unplug(dev.id);
                return hid::IoStatus::Failed;
            }
            if (faulty && faults.writeFails) return hid::IoStatus::Failed;
            // Neither failing nor stalling writes are logged or passed to the firmware, so the
            // firmware state does not change.
            if (faulty && faults.writeTimesOut) return Stall(timeoutMs);
        }
        bus_->log.Add(TrafficDirection::HostToDevice, collection_->path, report, clock.Now());

        CaptureSink sink;
        // Runs even for a noReply fault, so the firmware keeps the write's effect and only the
        // reply is lost.
        dev.firmware->OnOutputReport(collection_->number, report, sink);
        bytesWritten = report.size();

        for (auto& reply : sink.Replies()) {
            QueuedReport r = reply.report;
            // Timed from `arrived`, not from the current time, per the link timeline above.
            r.due = arrived + latency;
            if (faulty) {
                if (faults.noReply) continue;
                r.due += milliseconds(std::max(0, faults.replyDelayMs));
                // Flips bit 0x40 of the echoed command byte, so the reply no longer matches the
                // packet sent.
                if (faults.wrongEcho && r.size > packet_byte::kCommand) r.bytes[packet_byte::kCommand] ^= 0x40;
                if (faults.replyStatus && r.size > packet_byte::kStatus) r.bytes[packet_byte::kStatus] = *faults.replyStatus;
                // Only replies of exactly kPacketSize bytes get their checksum redone with
                // StoreChecksum after the changes.
                if (r.size == kPacketSize) {
                    Packet p;
                    std::copy_n(r.bytes.begin(), kPacketSize, p.begin());
                    StoreChecksum(p);
                    std::copy_n(p.begin(), kPacketSize, r.bytes.begin());
                }
            }
            // Replies always go to the command interface, in the collection the firmware named.
            bus_->Deliver(dev, dev.model->commandInterface, reply.collection, r);
        }
        return hid::IoStatus::Ok;
    }

    // Takes the device mutex so the wake-up cannot race a Sleep that is setting or clearing its
    // waker.
    void Cancel() override {
        std::lock_guard lock(device_->mutex);
        state_->cancelled = true;
        state_->Wake();
    }

    hid::HidAttributes Attributes() const override {
        return {device_->model->vendorId, device_->model->productId, device_->model->version};
    }

    // The descriptor of the whole interface this connection belongs to, or an empty span when none
    // matches.
    std::span<const uint8_t> ReportDescriptor() const override {
        for (const auto& i : device_->interfaces) {
            if (i.layout->number == interfaceNumber_) return i.layout->descriptor;
        }
        return {};
    }

    unsigned TopLevelCollection() const override { return collection_->number; }

private:
    // A write the device never takes: it waits out its time-out (forever when
    // none) unless cancelled or unplugged first.
    hid::IoStatus Stall(int timeoutMs) {
        IClock& clock = bus_->clock;
        std::optional<TimePoint> deadline;
        // Like Read: a negative timeoutMs stalls until cancel or unplug.
        if (timeoutMs >= 0) deadline = clock.Now() + milliseconds(timeoutMs);
        std::unique_lock lock(device_->mutex);
        for (;;) {
            if (state_->cancelled) return hid::IoStatus::Cancelled;
            if (!device_->plugged) return hid::IoStatus::Failed;
            const TimePoint now = clock.Now();
            if (deadline && now >= *deadline) return hid::IoStatus::TimedOut;
            Sleep(lock, state_->writeWaker, deadline ? *deadline : now + kIdleWait);
        }
    }

    // Sleeps on the bus clock until `until` or a wake-up; `lock` is released meanwhile.
    void Sleep(std::unique_lock<std::mutex>& lock, std::stop_source*& waker, TimePoint until) {
        // The stop_source lives on this stack frame; `waker` is reset under the lock before the
        // frame ends, so Wake never reaches it afterwards.
        std::stop_source wake;
        waker = &wake;
        lock.unlock();
        bus_->clock.SleepUntil(wake.get_token(), until);
        lock.lock();
        waker = nullptr;
    }

    std::shared_ptr<SimHidBus::Impl> bus_;
    std::shared_ptr<SimDevice> device_;
    const CollectionRuntime* collection_;
    uint8_t interfaceNumber_;
    std::shared_ptr<ConnectionState> state_;
};

}  // namespace

SimHidBus::SimHidBus(IClock& clock) : impl_(std::make_shared<Impl>(clock)) {}

SimHidBus::~SimHidBus() = default;

SimDeviceId SimHidBus::Plug(SimDeviceKind kind) { return Plug(kind, nullptr); }

SimDeviceId SimHidBus::Plug(SimDeviceKind kind, std::shared_ptr<CommandFirmware> firmware) {
    auto dev = std::make_shared<SimDevice>();
    dev->kind = kind;
    dev->model = &DeviceModel(kind);
    dev->device = firmware ? std::move(firmware) : MakeDeviceFirmware(kind);
    // A receiver wraps the device firmware, so two plugs that share one firmware, wired and behind
    // a receiver, see the same state.
    if (dev->model->receiver) {
        dev->receiver = std::make_shared<ReceiverFirmware>(dev->device);
        dev->firmware = dev->receiver.get();
    } else {
        dev->firmware = dev->device.get();
    }
    {
        std::lock_guard lock(impl_->mutex);
        // Ids start at 1 and only grow, so kNoSimDevice (0) is never handed out.
        dev->id = impl_->nextId++;
        const uint32_t serial = ++impl_->plugSerial;
        for (const SimInterfaceLayout* layout : dev->model->interfaces) {
            InterfaceRuntime ir;
            ir.layout = layout;
            // A lone collection gets a path without the "&col" field, and is still numbered 1.
            const bool single = layout->collections.size() == 1;
            for (unsigned c = 1; c <= layout->collections.size(); ++c) {
                ir.collections.push_back(
                    {c, FormatPath(*dev->model, layout->number, c, single, serial), &layout->collections[c - 1]});
            }
            dev->interfaces.push_back(std::move(ir));
        }
        // Paths are registered only after every interface is built, so no later push_back can move
        // the CollectionRuntime objects they point at.
        for (const auto& ir : dev->interfaces) {
            for (const auto& c : ir.collections) impl_->paths[c.path] = {dev, &c, ir.layout->number};
        }
        impl_->devices[dev->id] = dev;
    }
    // Signalled outside the bus mutex, once the new paths are visible to Enumerate and Open.
    impl_->monitor.Signal();
    return dev->id;
}

bool SimHidBus::Unplug(SimDeviceId id) { return impl_->Unplug(id); }

bool SimHidBus::IsPlugged(SimDeviceId id) const {
    auto dev = impl_->Find(id);
    if (!dev) return false;
    std::lock_guard lock(dev->mutex);
    return dev->plugged;
}

SimDeviceKind SimHidBus::Kind(SimDeviceId id) const {
    auto dev = impl_->Find(id);
    // An unknown or evicted id reports KeyboardWired, so the result alone does not show that the
    // id exists.
    return dev ? dev->kind : SimDeviceKind::KeyboardWired;
}

std::vector<std::string> SimHidBus::Paths(SimDeviceId id) const {
    std::vector<std::string> out;
    auto dev = impl_->Find(id);
    // Empty once unplugged; PathOf and CommandPath still answer for an unplugged device as long as
    // it has not been evicted.
    if (!dev || !IsPlugged(id)) return out;
    for (const auto& i : dev->interfaces) {
        for (const auto& c : i.collections) out.push_back(c.path);
    }
    return out;
}

std::string SimHidBus::PathOf(SimDeviceId id, unsigned interfaceNumber, unsigned collection) const {
    auto dev = impl_->Find(id);
    if (!dev) return {};
    const CollectionRuntime* c = dev->Find(interfaceNumber, collection);
    return c ? c->path : std::string{};
}

std::string SimHidBus::CommandPath(SimDeviceId id) const {
    auto dev = impl_->Find(id);
    if (!dev) return {};
    // Names the collection that Write treats as the command channel.
    return PathOf(id, dev->model->commandInterface, dev->device->CommandCollection());
}

std::string SimHidBus::ConsumerPath(SimDeviceId id) const {
    auto dev = impl_->Find(id);
    if (!dev) return {};
    return PathOf(id, dev->model->consumerInterface, dev->model->consumerCollection);
}

std::shared_ptr<CommandFirmware> SimHidBus::Firmware(SimDeviceId id) const {
    auto dev = impl_->Find(id);
    return dev ? dev->device : nullptr;
}

std::shared_ptr<HeadsetFirmware> SimHidBus::Headset(SimDeviceId id) const {
    return std::dynamic_pointer_cast<HeadsetFirmware>(Firmware(id));
}

std::shared_ptr<ReceiverFirmware> SimHidBus::Receiver(SimDeviceId id) const {
    auto dev = impl_->Find(id);
    return dev ? dev->receiver : nullptr;
}

bool SimHidBus::SetReachable(SimDeviceId id, bool reachable) {
    auto rx = Receiver(id);
    if (!rx) return false;
    rx->SetReachable(reachable);
    return true;
}

bool SimHidBus::InjectNotification(SimDeviceId id, uint16_t code, bool release) {
    auto dev = impl_->Find(id);
    if (!dev || !IsPlugged(id)) return false;
    const SimDeviceModel& m = *dev->model;
    QueuedReport r;
    r.bytes[0] = m.consumerReportId;
    // The code goes in low byte first: 0x401 becomes bytes 01 04 after the report ID.
    r.bytes[1] = static_cast<uint8_t>(code & 0xFF);
    r.bytes[2] = static_cast<uint8_t>(code >> 8);
    r.size = 3;
    r.due = impl_->clock.Now();
    impl_->Deliver(*dev, m.consumerInterface, m.consumerCollection, r);
    if (release) {
        // The release report keeps the report ID and zeroes the code, and is due at the same
        // moment, queued right behind the press.
        r.bytes[1] = r.bytes[2] = 0;
        impl_->Deliver(*dev, m.consumerInterface, m.consumerCollection, r);
    }
    return true;
}

bool SimHidBus::InjectInput(SimDeviceId id, unsigned interfaceNumber, unsigned collection,
                            std::span<const uint8_t> report) {
    auto dev = impl_->Find(id);
    // Unlike Deliver, an unknown collection is reported as false here instead of being dropped
    // silently.
    if (!dev || !IsPlugged(id) || report.size() > kMaxReport || !dev->Find(interfaceNumber, collection)) {
        return false;
    }
    QueuedReport r;
    std::copy(report.begin(), report.end(), r.bytes.begin());
    r.size = report.size();
    r.due = impl_->clock.Now();
    impl_->Deliver(*dev, static_cast<uint8_t>(interfaceNumber), collection, r);
    return true;
}

void SimHidBus::SetFaults(SimDeviceId id, const SimFaults& faults) {
    auto dev = impl_->Find(id);
    if (!dev) return;
    std::lock_guard lock(dev->mutex);
    dev->faults = faults;
    // Restarting the count makes firstPacket relative to this call; ClearFaults goes through here
    // with default faults, which also turns off any pending unplug.
    dev->packetsSinceFaults = 0;
    dev->unplugBudget = faults.unplugAfterPackets;
}

void SimHidBus::ClearFaults(SimDeviceId id) { SetFaults(id, SimFaults{}); }

uint32_t SimHidBus::CommandPacketCount(SimDeviceId id) const {
    auto dev = impl_->Find(id);
    if (!dev) return 0;
    std::lock_guard lock(dev->mutex);
    return dev->packetsTotal;
}

void SimHidBus::SetLatency(std::chrono::microseconds perDirection) {
    // Negative latencies are clamped to 0.
    impl_->latencyUs.store(std::max<int64_t>(0, perDirection.count()));
}

std::vector<TrafficRecord> SimHidBus::Traffic() const { return impl_->log.Records(); }
void SimHidBus::ClearTraffic() { impl_->log.Clear(); }
void SimHidBus::SetTrafficLogging(bool enabled) { impl_->log.SetEnabled(enabled); }

// Lists the paths of plugged devices only and always returns true.
bool SimHidBus::Enumerate(std::vector<std::string>& paths) {
    paths.clear();
    std::lock_guard lock(impl_->mutex);
    for (const auto& [id, dev] : impl_->devices) {
        std::lock_guard devLock(dev->mutex);
        if (!dev->plugged) continue;
        for (const auto& i : dev->interfaces) {
            for (const auto& c : i.collections) paths.push_back(c.path);
        }
    }
    return true;
}

std::unique_ptr<hid::IHidConnection> SimHidBus::Open(const std::string& path, const hid::OpenMode& mode) {
    auto target = impl_->Resolve(path);
    if (!target) return nullptr;
    auto& dev = target->device;
    auto state = std::make_shared<ConnectionState>();
    state->interfaceNumber = target->interfaceNumber;
    state->collection = target->collection->number;
    state->mode = mode;
    {
        std::lock_guard lock(dev->mutex);
        if (!dev->plugged) return nullptr;
        // Any open connection to the same collection blocks an exclusive open, and an exclusive
        // one blocks every other open.
        for (const auto& other : dev->connections) {
            if (other->interfaceNumber != state->interfaceNumber || other->collection != state->collection) continue;
            if (mode.exclusive || other->mode.exclusive) return nullptr;
        }
        dev->connections.push_back(state);
    }
    // The connection is registered under the lock before the handle exists, so replies delivered
    // right after Open are already queued for it.
    return std::make_unique<SimConnection>(impl_, dev, target->collection, target->interfaceNumber, state);
}

// True only while the device behind the path is plugged, since Unplug erases its paths.
bool SimHidBus::Probe(const std::string& path) { return impl_->Resolve(path).has_value(); }

hid::IHidChangeMonitor* SimHidBus::ChangeMonitor() { return &impl_->monitor; }

}  // namespace pinecrest::sim
