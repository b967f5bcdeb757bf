/*
 * Posts a lighting change to the device's operation runner, or applies it on the spot when there
 * is none. On the posted path the change runs on the worker, and WriteLighting sends the settings,
 * using the screen size, only when the change answers 1. The completion traces a cancelled or
 * failed outcome and then calls done.
 */
#include "ui/pages/lighting/routes/lighting_post.h"

#include "core/channel/command_codes.h"
#include "core/devices/common/usb_device.h"
#include "core/features/lighting/lighting_operations.h"
#include "ui/device_list/device_operations.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

void PostLightingWork(devices::CUlviraUSBDevice& device, QObject* context, QSize screen, std::function<int()> change,
                      std::function<void()> done) {
    const DeviceOperations* operations = DeviceOperations::Of(&device);
    // With no runner, or one that is not running, change still runs here so the profile keeps the
    // edit. Its answer is ignored.
    if (!operations || !operations->Running()) {
        change();
        UiTrace(QStringLiteral("lighting stored, not sent: the device has no connection"));
        if (done) done();
        return;
    }
    devices::CUlviraUSBDevice* target = &device;
    PostDeviceOperation(
        device, context,
        [target, screen, change = std::move(change)](std::stop_token) {
            // Any answer other than 1 ends the operation as a success with nothing sent.
            if (change() != 1) return channel::kResultOk;
            return features::lighting::WriteLighting(*target, screen.width(), screen.height()).Code();
        },
        [done = std::move(done)](devices::OperationOutcome outcome) {
            // A cancelled outcome and a failed result are only traced; done runs in every case.
            if (outcome.cancelled) UiTrace(QStringLiteral("lighting change dropped: the device went away"));
            else if (outcome.result != channel::kResultOk)
                UiTrace(QStringLiteral("lighting change not confirmed (%1)").arg(outcome.result));
            if (done) done();
        });
}

}  // namespace pinecrest::ui
