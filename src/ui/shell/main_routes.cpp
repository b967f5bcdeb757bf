// The main window's page routes: the device list's own, and the routes whose
// pages come later (they leave a trace and do nothing).
#include "ui/shell/main_wnd.h"
#include "ui/pages/headset_audio/routes/routes_headset_audio.h"

#include "ui/pages/lighting/routes/lighting_shell.h"
#include "ui/pages/macro/routes/routes_macro.h"
#include "ui/shell/input_hook_factory.h"
#include "ui/shell/app_paths.h"
#include "ui/shell/hook_messages.h"

namespace pinecrest::ui {
namespace {

struct PendingRoute {
    NotifyType type;
    const char* name;
    bool prefix;
};

// Lighting page sliders.
constexpr PendingRoute kPendingRoutes[] = {
    {NotifyType::ValueChanged, "R_light_slider", false},
    {NotifyType::ValueChanged, "G_light_slider", false},
    {NotifyType::ValueChanged, "B_light_slider", false},
};

}  // namespace

void CMainWnd::RegisterRoutes() {
    RegisterPeerRoutes();
    RegisterHeadsetAudioRoutes(router_);
    lighting_ = std::make_unique<LightingShell>(*deviceList_, *this,
                                                Paths().DefaultDataDir() + QStringLiteral("/AudioFile.json"),
                                                Paths().UserDataFile(QStringLiteral("AudioFile.json")));
    RegisterLightingRoutes(router_, lighting_->Services());
    // The macro page's recording lives as long as the window; the hook's
    // events come back as the window's hook messages.
    auto* macros = new MacroRecordingShell(*deviceList_, *this, [this] { return MakeInputHook(this); });
    connect(this, &CMainWnd::HookMessage, macros, [macros](int target, const QString& name, qintptr wParam, qintptr lParam) {
        if (target == static_cast<int>(HookTarget::MacroEditor)) macros->OnHookMessage(name, wParam, lParam);
    });
    RegisterMacroRoutes(router_, *macros);
    RouteOptions noDevice;
    noDevice.needsDevice = false;
    router_.RegisterRoute(NotifyType::SelectChanged, QStringLiteral("device_select"), noDevice,
                          [this](RouteContext& context) {
                              QWidget* sender = context.msg.pSender;
                              auto* entry = sender ? qobject_cast<CDeviceOptionUI*>(sender->parentWidget()) : nullptr;
                              if (entry) deviceList_->SelectionChanged(entry);
                          });
    for (const PendingRoute& route : kPendingRoutes) {
        router_.RegisterPending(route.type, QString::fromLatin1(route.name), route.prefix);
    }
}

}  // namespace pinecrest::ui
