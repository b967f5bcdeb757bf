#include "ui/pages/settings/routes/settings_write.h"

#include "core/devices/usb_device.h"
#include "core/features/settings/settings_operations.h"
#include "ui/kit/ui_trace.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace fs = features::settings;

namespace {

fs::ScreenSize Screen(RouteContext& ctx) {
    const QSize size = ctx.host.ScreenSize();
    return {size.width(), size.height()};
}

template <class Write>
void Run(RouteContext& ctx, const char* what, Write write) {
    if (!ctx.device) return;
    // The device reports a write it could not confirm on its own list entry.
    const int result = write(*ctx.device, Screen(ctx));
    if (result != channel::kResultOk) UiTrace(QStringLiteral("%1 not confirmed (%2)").arg(QLatin1String(what)).arg(result));
}

}  // namespace

void PostSettingsWrite(RouteContext& ctx) { Run(ctx, "settings write", fs::WriteDeviceSettings); }

void PostDefaultsWrite(RouteContext& ctx) { Run(ctx, "defaults write", fs::WriteDefaults); }

}  // namespace pinecrest::ui
