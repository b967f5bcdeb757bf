// The main window's page routes: the device list's own, and the routes whose
// pages come later (they leave a trace and do nothing).
#include "ui/shell/main_wnd.h"
#include "ui/pages/headset_audio/routes/routes_headset_audio.h"

namespace pinecrest::ui {
namespace {

struct PendingRoute {
    NotifyType type;
    const char* name;
    bool prefix;
};

// Lighting and macro pages.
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
    {NotifyType::Click, "custom_bright_color_btn", false},
    {NotifyType::Click, "custom_off_color_btn", false},
    {NotifyType::Click, "deng_same_mode", false},
    {NotifyType::Click, "Close_bkColor_btn", false},
    {NotifyType::Click, "music_setting_btn", false},
    {NotifyType::Click, "color_option_", true},
    {NotifyType::Click, "audiocolor_option_", true},
    {NotifyType::SelectChanged, "deng_FXL_check", false},
    {NotifyType::SelectChanged, "deng_FXR_check", false},
    {NotifyType::SelectChanged, "deng_7color_check", false},
    {NotifyType::SelectChanged, "deng_7audiocolor_check", false},
    {NotifyType::SelectChanged, "audio_BkColor_check", false},
    {NotifyType::SelectChanged, "audio_FgColor_check", false},
    {NotifyType::ValueChanged, "deng_light_slider", false},
    {NotifyType::ValueChanged, "deng_speed_slider", false},
    {NotifyType::ValueChanged, "R_light_slider", false},
    {NotifyType::ValueChanged, "G_light_slider", false},
    {NotifyType::ValueChanged, "B_light_slider", false},
    {NotifyType::KillFocus, "deng_edit_R", false},
    {NotifyType::KillFocus, "deng_edit_G", false},
    {NotifyType::KillFocus, "deng_edit_B", false},
    {NotifyType::KillFocus, "deng_audioedit_R", false},
    {NotifyType::KillFocus, "deng_audioedit_G", false},
    {NotifyType::KillFocus, "deng_audioedit_B", false},
    {NotifyType::KillFocus, "macro_delay", false},
    {NotifyType::ItemSelect, "light_combo_modeSelect", false},
    {NotifyType::ItemSelect, "light_combo_custommodeSelect", false},
    {NotifyType::ItemSelect, "light_combo_ZZCCmodeSelect", false},
    {NotifyType::ItemSelect, "light_combo_audiomodeSelect", false},
    {NotifyType::ItemSelect, "macro_name_list", false},
    {NotifyType::ClickSelectEnd, "device_key_light", false},
    {NotifyType::ClickSelectEnd, "mouse_device_key_light", false},
    {NotifyType::ItemActivate, "macro_action", false},
};

}  // namespace

void CMainWnd::RegisterRoutes() {
    RegisterPeerRoutes();
    RegisterHeadsetAudioRoutes(router_);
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
