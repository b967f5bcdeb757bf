// The main window's page routes: the device list's own, and the routes whose
// pages come later (they leave a trace and do nothing).
#include "ui/shell/main_wnd.h"
#include "ui/pages/headset_audio/routes/routes_headset_audio.h"

#include "ui/pages/lighting/routes/lighting_shell.h"
#include "ui/shell/app_paths.h"

namespace pinecrest::ui {
namespace {

struct PendingRoute {
    NotifyType type;
    const char* name;
    bool prefix;
};

// Macro page.
constexpr PendingRoute kPendingRoutes[] = {
    {NotifyType::Click, "macro_btn_starredio", false},
    {NotifyType::Click, "macro_btn_stopredio", false},
    {NotifyType::Click, "macro_btn_save", false},
    {NotifyType::Click, "macro_btn_cancel", false},
    {NotifyType::Click, "macro_btn_up", false},
    {NotifyType::Click, "macro_btn_down", false},
    {NotifyType::Click, "macro_btn_uptop", false},
    {NotifyType::Click, "macro_btn_downbottom", false},
    {NotifyType::Click, "macro_btn_delete", false},
    {NotifyType::Click, "macro_btn_deleteall", false},
    {NotifyType::Click, "macro_btn_name_add", false},
    {NotifyType::Click, "macro_btn_name_sub", false},
    {NotifyType::Click, "macro_btn_name_edit", false},
    {NotifyType::ValueChanged, "R_light_slider", false},
    {NotifyType::ValueChanged, "G_light_slider", false},
    {NotifyType::ValueChanged, "B_light_slider", false},
    {NotifyType::KillFocus, "macro_delay", false},
    {NotifyType::ItemSelect, "macro_name_list", false},
    {NotifyType::ItemActivate, "macro_action", false},
};

}  // namespace

void CMainWnd::RegisterRoutes() {
    RegisterPeerRoutes();
    RegisterHeadsetAudioRoutes(router_);
    lighting_ = std::make_unique<LightingShell>(*deviceList_, *this,
                                                Paths().DefaultDataDir() + QStringLiteral("/AudioFile.json"),
                                                Paths().UserDataFile(QStringLiteral("AudioFile.json")));
    RegisterLightingRoutes(router_, lighting_->Services());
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
