#include "ui/pages/settings/routes/settings_write.h"

#include "core/channel/command_codes.h"
#include "core/devices/usb_device.h"
#include "core/features/settings/settings_operations.h"
#include "ui/device_list/device_operations.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace fs = features::settings;

namespace {

using Write = int (*)(devices::CUlviraUSBDevice&, fs::ScreenSize);

// The device's worker runs the exchange; the device itself marks a write it
// could not confirm on its list entry, and the list shows the device busy
// while its operations run. What is left here is the trace of the outcome.
void Post(RouteContext& ctx, const char* what, Write write) {
    if (!ctx.device) return;
    const QSize size = ctx.host.ScreenSize();
    const fs::ScreenSize screen{size.width(), size.height()};
    devices::CUlviraUSBDevice* device = ctx.device;
    QObject* context = ctx.page ? static_cast<QObject*>(ctx.page) : ctx.msg.pSender.data();
    PostDeviceOperation(
        *device, context, [device, screen, write](std::stop_token) { return write(*device, screen); },
        [what](devices::OperationOutcome outcome) {
            if (outcome.cancelled) UiTrace(QStringLiteral("%1 dropped: the device went away").arg(QLatin1String(what)));
            else if (outcome.result != channel::kResultOk)
                UiTrace(QStringLiteral("%1 not confirmed (%2)").arg(QLatin1String(what)).arg(outcome.result));
        });
}

}  // namespace

void PostSettingsWrite(RouteContext& ctx) { Post(ctx, "settings write", fs::WriteDeviceSettings); }

void PostDefaultsWrite(RouteContext& ctx) { Post(ctx, "defaults write", fs::WriteDefaults); }

}  // namespace pinecrest::ui
