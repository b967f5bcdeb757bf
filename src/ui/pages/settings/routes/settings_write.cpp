#include "ui/pages/settings/routes/settings_write.h"

#include "core/channel/command_codes.h"
#include "core/devices/common/usb_device.h"
#include "core/features/settings/settings_operations.h"
#include "ui/device_list/device_operations.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace fs = features::settings;

namespace {

// The device marks a write it could not confirm on its own list entry, and
// the list shows the device busy while its operations run; what is left here
// is the trace and the route's own follow-up.
void Post(RouteContext& ctx, const char* what, std::function<int(devices::CUlviraUSBDevice&, fs::ScreenSize)> run,
          std::function<void(bool)> shown) {
    if (!ctx.device) return;
    const QSize size = ctx.host.ScreenSize();
    const fs::ScreenSize screen{size.width(), size.height()};
    devices::CUlviraUSBDevice* device = ctx.device;
    QObject* context = ctx.page ? static_cast<QObject*>(ctx.page) : ctx.msg.pSender.data();
    PostDeviceOperation(
        *device, context, [device, screen, run = std::move(run)](std::stop_token) { return run(*device, screen); },
        [what, shown = std::move(shown)](devices::OperationOutcome outcome) {
            const int r = outcome.result;
            if (outcome.cancelled) UiTrace(QStringLiteral("%1 dropped: the device went away").arg(QLatin1String(what)));
            else if (r != channel::kResultOk && r != kChangeStored && r != kChangeRefused)
                UiTrace(QStringLiteral("%1 not confirmed (%2)").arg(QLatin1String(what)).arg(r));
            if (shown) shown(!outcome.cancelled && r != kChangeRefused);
        });
}

}  // namespace

void PostSettingsChange(RouteContext& ctx, SettingsChange change, std::function<void(bool)> shown) {
    if (!ctx.device) return;
    const DeviceOperations* operations = DeviceOperations::Of(ctx.device);
    if (!operations || !operations->Running()) {
        // No connection to send it over (the device is closing or not in the
        // list): the user's choice is still kept in the profile, which the
        // next connection sends. Only the local file is touched here.
        const int answer = change();
        UiTrace(QStringLiteral("%1 stored, not sent: the device has no connection").arg(ctx.msg.senderName));
        if (shown) shown(answer != kChangeRefused);
        return;
    }
    Post(
        ctx, "settings change",
        [change = std::move(change)](devices::CUlviraUSBDevice& device, fs::ScreenSize screen) {
            const int answer = change();
            return answer == 1 ? fs::WriteDeviceSettings(device, screen).Code() : answer;
        },
        std::move(shown));
}

void PostDefaults(RouteContext& ctx) {
    Post(
        ctx, "defaults",
        [](devices::CUlviraUSBDevice& device, fs::ScreenSize screen) {
            device.ReloadProfile();
            return fs::WriteDefaults(device, screen).Code();
        },
        {});
}

}  // namespace pinecrest::ui
