#pragma once
// Device operations: how the UI runs an exchange with a device without
// waiting for it. Every exchange goes to the device's worker (one ordered
// queue per device); its completion comes back on the UI thread.
//
//     PostDeviceOperation(device, page,
//         [&device](std::stop_token) { return device.WriteSettings(0, 0); },
//         [page](devices::OperationOutcome outcome) {
//             if (!outcome.cancelled) page->ShowWriteResult(outcome.result);
//         });
//
// - Operations of one device run one at a time, in the order they were posted.
// - The completion runs on the UI thread, only while `context` still exists,
//   exactly once per post: `cancelled` when the operation never ran (device
//   unplugged or closed first, or it has no worker).
// - While any operation of a device is queued or running, the device counts
//   as busy: its entry and page show it (DeviceOperations::BusyChanged).
//   Background polls (the link watch, the battery) are posted as such and
//   do not: the entry would flash a busy cursor every time one runs.
// - Unplugging or closing cancels what is queued, wakes the running exchange
//   by closing the device's interfaces and joins the worker; completions of
//   that connection that were already on their way report `cancelled`.
//
// Call everything here on the UI thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

#include <QObject>
#include <QPointer>

#include "core/devices/common/device_worker.h"

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::ui {

using DeviceOperation = std::function<int(std::stop_token)>;
using DeviceCompletion = std::function<void(devices::OperationOutcome)>;

// Posts `operation` to the device's worker; `completion` (may be empty) runs
// on the UI thread afterwards if `context` is still alive. False when the
// device has no worker (not in the device list, or closed): the completion
// then still runs, later and cancelled, so nothing stays marked busy.
bool PostDeviceOperation(devices::CUlviraUSBDevice& device, QObject* context, DeviceOperation operation,
                         DeviceCompletion completion = {});

// The operations of one device: its worker for the time the device is
// connected, how many of its operations are under way, and the connection
// they belong to. The device list owns one per device object.
class DeviceOperations : public QObject {
    Q_OBJECT
public:
    explicit DeviceOperations(devices::CUlviraUSBDevice& device, QObject* parent = nullptr);
    ~DeviceOperations() override;

    // The one of a device, or null.
    static DeviceOperations* Of(const devices::CUlviraUSBDevice* device);

    // Who the exchange is for: the user (the device shows busy while it is
    // queued or running) or a periodic poll in the background (it does not).
    enum class Kind { User, Background };
    bool Post(QObject* context, DeviceOperation operation, DeviceCompletion completion, Kind kind = Kind::User);

    // A connection begins: operations go to the device's worker from now on.
    void Start();
    // The connection ends: queued operations are dropped, the running one is
    // asked to stop and woken by `wake` (closing the device's interfaces),
    // and waited for (the device's worker stays for the next connection). Completions still on their way are
    // delivered as cancelled. Returns at once when there is no worker.
    void Stop(const std::function<void()>& wake = {});

    bool Busy() const { return pending_ > 0; }
    int Pending() const { return pending_; }
    bool Running() const { return connected_; }
    // The device's worker while connected (null between connections).
    devices::DeviceWorker* Worker() const;

signals:
    // The first operation was posted / the last one completed.
    void BusyChanged(bool busy);

private:
    void Finish(uint64_t generation, const QPointer<QObject>& context, const DeviceCompletion& completion,
                devices::OperationOutcome outcome, Kind kind);

    devices::CUlviraUSBDevice& device_;
    bool connected_ = false;
    int pending_ = 0;  // user exchanges queued or running
    uint64_t generation_ = 0;  // advanced by every Stop
};

}  // namespace pinecrest::ui
