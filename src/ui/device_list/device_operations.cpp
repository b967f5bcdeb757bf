#include "ui/device_list/device_operations.h"

#include <unordered_map>
#include <utility>

#include <QMetaObject>

#include "core/devices/common/usb_device.h"

namespace pinecrest::ui {
namespace {

// Device → its operations. Touched on the UI thread only.
std::unordered_map<const devices::CUlviraUSBDevice*, DeviceOperations*>& Registry() {
    static std::unordered_map<const devices::CUlviraUSBDevice*, DeviceOperations*> registry;
    return registry;
}

}  // namespace

bool PostDeviceOperation(devices::CUlviraUSBDevice& device, QObject* context, DeviceOperation operation,
                         DeviceCompletion completion) {
    if (DeviceOperations* operations = DeviceOperations::Of(&device)) {
        return operations->Post(context, std::move(operation), std::move(completion));
    }
    // No worker to run it: the caller still hears about it, after it returned
    // (as it would from a worker), so it can release what it marked busy.
    if (completion && context) {
        QMetaObject::invokeMethod(
            context, [completion = std::move(completion)] { completion(devices::OperationOutcome{0, true}); },
            Qt::QueuedConnection);
    }
    return false;
}

DeviceOperations::DeviceOperations(devices::CUlviraUSBDevice& device, QObject* parent)
    : QObject(parent), device_(device) {
    Registry()[&device_] = this;
}

DeviceOperations::~DeviceOperations() {
    Stop();
    auto& registry = Registry();
    if (auto it = registry.find(&device_); it != registry.end() && it->second == this) registry.erase(it);
}

DeviceOperations* DeviceOperations::Of(const devices::CUlviraUSBDevice* device) {
    auto& registry = Registry();
    const auto it = registry.find(device);
    return it == registry.end() ? nullptr : it->second;
}

devices::DeviceWorker* DeviceOperations::Worker() const { return connected_ ? &device_.Worker() : nullptr; }

void DeviceOperations::Start() { connected_ = true; }

void DeviceOperations::Stop(const std::function<void()>& wake) {
    if (!connected_) return;
    connected_ = false;
    // Completions of this connection that are still on their way are stale.
    ++generation_;
    devices::DeviceWorker& worker = device_.Worker();
    worker.CancelQueued();
    if (wake) wake();
    // Once it returns nothing of this connection runs any more, and every
    // completion of it has been handed over (queued calls to `this`, which Qt
    // drops should `this` go first).
    worker.WaitForRunning();
}

bool DeviceOperations::Post(QObject* context, DeviceOperation operation, DeviceCompletion completion, Kind kind) {
    if (kind == Kind::User && ++pending_ == 1) emit BusyChanged(true);
    const uint64_t generation = generation_;
    QPointer<QObject> guard(context);
    // Runs on the worker (or here, when nothing will run) and hands over to
    // the UI thread. `this` outlives its operations (Stop waits for the running one); when `this`
    // goes first, Qt drops the queued call with it.
    auto finish = [this, generation, guard = std::move(guard), completion = std::move(completion),
                   kind](devices::OperationOutcome outcome) mutable {
        QMetaObject::invokeMethod(
            this,
            [this, generation, guard = std::move(guard), completion = std::move(completion), outcome, kind] {
                Finish(generation, guard, completion, outcome, kind);
            },
            Qt::QueuedConnection);
    };
    if (!connected_) {
        finish(devices::OperationOutcome{0, true});
        return false;
    }
    // No poster on the device's worker: the completion hops to the UI thread
    // itself (above), so the core stays free of Qt and the hop is guarded.
    device_.Worker().Post(std::move(operation), std::move(finish));
    return true;
}

void DeviceOperations::Finish(uint64_t generation, const QPointer<QObject>& context,
                              const DeviceCompletion& completion, devices::OperationOutcome outcome, Kind kind) {
    if (generation != generation_) outcome = devices::OperationOutcome{0, true};
    if (completion && context) completion(outcome);
    if (kind == Kind::User && pending_ > 0 && --pending_ == 0) emit BusyChanged(false);
}

}  // namespace pinecrest::ui
