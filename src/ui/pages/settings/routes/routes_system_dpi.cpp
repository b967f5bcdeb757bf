/*
 * Registers the system-settings and DPI routes: keyboard polling, repeat and lock switches, mouse
 * pointer, scroll and precision, DPI stages, the reference DPI pair, the defaults button and the
 * desktop settings launcher. Most handlers fetch the device's keyboard or mouse settings and stop
 * when the page still shows layout values. They then update the view at once and pass a change
 * closure to PostSettingsChange. Each closure copies the settings pointer and values instead of
 * reading ctx. The reference DPI and desktop-settings routes skip the device requirement.
 */
#include "ui/pages/settings/routes/routes_system_dpi.h"

#include <array>

#include "core/devices/common/capabilities.h"
#include "core/features/settings/settings_operations.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/settings/routes/settings_write.h"
#include "ui/pages/settings/settings_controls.h"
#include "ui/pages/settings/view/settings_view.h"
#include "ui/pages/key_assignment/routes/routes_keys.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace fs = features::settings;
namespace sc = settings_controls;

namespace {

// The route's controls: its page's first, then the window's.
SettingsView::ControlFinder Finder(RouteContext& ctx) {
    // Page first, then the window; the page is captured as a plain pointer and the host by
    // address.
    return [page = ctx.page, host = &ctx.host](const QString& name) -> QWidget* {
        if (page) {
            if (QWidget* w = page->FindSubControl(name)) return w;
        }
        return host->FindControl(name);
    };
}
SettingsView View(RouteContext& ctx) { return SettingsView(Finder(ctx)); }

// A page whose controls do not show the loaded profile yet holds the
// layout's values: storing one of them would overwrite the user's setting.
// (Without a page the controls are the caller's own.)
bool PageShowsProfile(RouteContext& ctx) {
    // No page, or a page already showing the profile, lets the route go on; otherwise the sender's
    // name is traced and the change dropped.
    if (!ctx.page || ctx.page->ShowsProfile()) return true;
    UiTrace(QStringLiteral("%1 ignored: the page does not show the profile yet").arg(ctx.msg.senderName));
    return false;
}

devices::KeyboardSystemSettings* Keyboard(RouteContext& ctx) {
    auto* keyboard = fs::KeyboardSettingsOf(ctx.device);
    // Null both when the device has no keyboard settings and when the page is not ready, so
    // callers stop on one check.
    return keyboard && PageShowsProfile(ctx) ? keyboard : nullptr;
}
devices::MouseSettings* Mouse(RouteContext& ctx) {
    auto* mouse = fs::MouseSettingsOf(ctx.device);
    return mouse && PageShowsProfile(ctx) ? mouse : nullptr;
}

void ChangeKeyboard(RouteContext& ctx, devices::KeyboardSystemSettings* keyboard, fs::KeyboardSetting setting,
                    int value) {
    // The closure copies pointer, setting and value, so it does not depend on ctx.
    PostSettingsChange(ctx, [=] { return WriteWhen(fs::ChangeKeyboardSetting(*keyboard, setting, value)); });
}
void ChangeMouse(RouteContext& ctx, devices::MouseSettings* mouse, fs::MouseSetting setting, int value,
                 int scrollLines = 0) {
    // Only the scroll routes pass a line count; the other settings leave it 0.
    PostSettingsChange(ctx, [=] { return WriteWhen(fs::ChangeMouseSetting(*mouse, setting, value, scrollLines)); });
}

void Route(PageRouter& router, NotifyType type, const char* name, RouteHandler handler, bool prefix = false) {
    // With prefix set, a name is matched as a prefix, and ctx.split.index carries the number after
    // it.
    router.RegisterRoute(type, QLatin1String(name), prefix, std::move(handler));
}
void PrefixRoute(PageRouter& router, NotifyType type, const char* prefix, RouteHandler handler) {
    Route(router, type, prefix, std::move(handler), true);
}

void RegisterKeyboardRoutes(PageRouter& router) {
    // Only the option that became selected counts; the one cleared by the
    // same click reports too.
    PrefixRoute(router, NotifyType::SelectChanged, sc::kPollingRateOption, [](RouteContext& ctx) {
        // A cleared option returns before the profile check, so it is never traced as ignored.
        if (!SenderChecked(ctx.msg)) return;
        // A device with keyboard settings uses the keyboard polling table; otherwise the mouse's
        // report-rate table.
        if (auto* keyboard = Keyboard(ctx)) {
            // The clamped index is both shown and sent, so the view and the device agree.
            const int option = fs::ClampOptionIndex(ctx.split.index, fs::kKeyboardPollingOptions);
            View(ctx).ShowOption(sc::kPollingRateOption, fs::kKeyboardPollingOptions, option);
            ChangeKeyboard(ctx, keyboard, fs::KeyboardSetting::PollingRate, option);
        } else if (auto* mouse = Mouse(ctx)) {
            const int option = fs::ClampOptionIndex(ctx.split.index, fs::kMousePollingOptions);
            View(ctx).ShowOption(sc::kPollingRateOption, fs::kMousePollingOptions, option);
            ChangeMouse(ctx, mouse, fs::MouseSetting::ReportRate, option);
        }
    });
    PrefixRoute(router, NotifyType::SelectChanged, sc::kRepeatDelayOption, [](RouteContext& ctx) {
        auto* keyboard = Keyboard(ctx);
        if (!keyboard || !SenderChecked(ctx.msg)) return;
        const int option = fs::ClampOptionIndex(ctx.split.index, fs::kRepeatDelayOptions);
        View(ctx).ShowRepeatDelay(option);
        ChangeKeyboard(ctx, keyboard, fs::KeyboardSetting::RepeatDelay, option);
    });
    const std::array<std::pair<const char*, fs::KeyboardSetting>, 3> switches{{
        {sc::kWinLock, fs::KeyboardSetting::WinLock},
        {sc::kWFlag, fs::KeyboardSetting::WFlag},
        {sc::kSixKey, fs::KeyboardSetting::SixKey},
    }};
    for (const auto& [name, setting] : switches) {
        Route(router, NotifyType::SelectChanged, name, [setting](RouteContext& ctx) {
            if (auto* keyboard = Keyboard(ctx))
                ChangeKeyboard(ctx, keyboard, setting, SenderChecked(ctx.msg) ? 1 : 0);
        });
    }
    Route(router, NotifyType::ValueChanged, sc::kRepeatRateSlider, [](RouteContext& ctx) {
        if (auto* keyboard = Keyboard(ctx))
            ChangeKeyboard(ctx, keyboard, fs::KeyboardSetting::RepeatRate, SenderValue(ctx.msg));
    });
    Route(router, NotifyType::Click, sc::kRepeatTestReset, [](RouteContext& ctx) {
        // Only clears the view's repeat test; nothing is written to the device.
        if (Keyboard(ctx)) View(ctx).ClearRepeatTest();
    });
}

void RegisterMouseSystemRoutes(PageRouter& router) {
    const std::array<std::pair<const char*, fs::MouseSetting>, 2> sliders{{
        {sc::kPointerSpeedSlider, fs::MouseSetting::PointerSpeed},
        {sc::kDoubleClickSlider, fs::MouseSetting::DoubleClick},
    }};
    for (const auto& [name, setting] : sliders) {
        Route(router, NotifyType::ValueChanged, name, [setting](RouteContext& ctx) {
            if (auto* mouse = Mouse(ctx)) ChangeMouse(ctx, mouse, setting, SenderValue(ctx.msg));
        });
    }
    Route(router, NotifyType::ValueChanged, sc::kScrollSpeedSlider, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const int lines = SenderValue(ctx.msg);
        View(ctx).ShowScrolling(false, lines);
        // The slider shows line scrolling and sends its line count with value 0.
        ChangeMouse(ctx, mouse, fs::MouseSetting::ScrollLines, 0, lines);
    });
    Route(router, NotifyType::SelectChanged, sc::kScrollsPage, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const bool page = SenderChecked(ctx.msg);
        // Without a slider the stored line count stays; it is read where the
        // profile is changed.
        const std::optional<int> slider = View(ctx).SliderValue(sc::kScrollSpeedSlider);
        // Only with a slider is the view updated; the change is posted either way.
        if (slider) View(ctx).ShowScrolling(page, *slider);
        PostSettingsChange(ctx, [mouse, page, slider] {
            const int lines = slider.value_or(mouse->GetMouseSystemStages().WheelScrollLines);
            return WriteWhen(fs::ChangeMouseSetting(*mouse, fs::MouseSetting::ScrollPage, page ? 1 : 0, lines));
        });
    });
    Route(router, NotifyType::SelectChanged, sc::kPointerPrecision, [](RouteContext& ctx) {
        if (auto* mouse = Mouse(ctx))
            ChangeMouse(ctx, mouse, fs::MouseSetting::Precision, SenderChecked(ctx.msg) ? 1 : 0);
    });
}

void RegisterDpiRoutes(PageRouter& router) {
    PrefixRoute(router, NotifyType::SelectChanged, sc::kDpiEnable, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const bool active = SenderChecked(ctx.msg);
        const int n = ctx.split.index;
        PostSettingsChange(
            ctx, [=] { return WriteUnlessRefused(fs::ChangeDpiStageActive(*mouse, n, active)); },
            [view = View(ctx), n, active](bool taken) mutable {
                // A true result shows the row's enabled state; false is only traced, and the row
                // keeps what it showed.
                if (taken) view.ShowStageRowEnabled(n, active);
                else UiTrace(QStringLiteral("DPI stage %1 does not exist; not enabled").arg(n));
            });
    });
    PrefixRoute(router, NotifyType::SelectChanged, sc::kDpiSelect, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse || !SenderChecked(ctx.msg)) return;
        const int n = ctx.split.index;
        // Out-of-range stage numbers are dropped before anything is shown.
        if (n < 0 || n >= fs::kDpiStageCount) return;
        SettingsView view = View(ctx);
        view.ShowOption(sc::kDpiSelect, fs::kDpiStageCount, n);
        // Slider positions are read from the view now and copied in, so the change uses what the
        // page showed at the click.
        PostSettingsChange(ctx, [mouse, n, positions = view.DpiSliderPositions()] {
            return WriteUnlessRefused(fs::ChangeSelectedDpiStage(*mouse, n, positions));
        });
    });
    PrefixRoute(router, NotifyType::ValueChanged, sc::kDpiSlider, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const int position = SenderValue(ctx.msg);
        const int n = ctx.split.index;
        // The DPI label follows the released slider; MoveValueChanged below does the same while
        // dragging but writes nothing.
        View(ctx).ShowStageDpi(n, mouse->DpiFacts().DpiOfPosition(position));
        PostSettingsChange(ctx, [=] { return WriteUnlessRefused(fs::ChangeDpiStagePosition(*mouse, n, position)); });
    });
    PrefixRoute(router, NotifyType::MoveValueChanged, sc::kDpiSlider, [](RouteContext& ctx) {
        if (auto* mouse = Mouse(ctx))
            View(ctx).ShowStageDpi(ctx.split.index, mouse->DpiFacts().DpiOfPosition(SenderValue(ctx.msg)));
    });
    PrefixRoute(router, NotifyType::KillFocus, sc::kDpiEdit, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const devices::MouseDpiFacts facts = mouse->DpiFacts();
        // Typed text is trimmed and turned into a slider position, then slider and label are
        // redrawn from that position, so the edit settles on the value the position stands for.
        const int position = facts.PositionOfDpiText(SenderText(ctx.msg, Finder(ctx)).trimmed().toStdString());
        const int n = ctx.split.index;
        SettingsView view = View(ctx);
        view.ShowStagePosition(n, position);
        view.ShowStageDpi(n, facts.DpiOfPosition(position));
        PostSettingsChange(ctx, [=] { return WriteUnlessRefused(fs::ChangeDpiStagePosition(*mouse, n, position)); });
    });
    PrefixRoute(router, NotifyType::Click, sc::kDpiColour, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        const int n = ctx.split.index;
        if (!mouse || n < 0 || n >= fs::kDpiStageCount) return;
        uint32_t chosen = 0;
        // Only a picker result of 1 goes on; any other result leaves the colour unchanged.
        if (ctx.host.OpenColorPicker(fs::StageColour(mouse->GetDpiStages(), n), &chosen) != 1) return;
        // Keeps the low 24 bits, e.g. 0xFF112233 becomes 0x112233.
        const uint32_t rgb = chosen & 0xFFFFFFu;
        View(ctx).ShowStageColour(n, rgb);
        PostSettingsChange(ctx, [=] { return WriteUnlessRefused(fs::ChangeDpiStageColour(*mouse, n, rgb)); });
    });

    // The reference DPI pair works without a device.
    RouteOptions anyDevice;
    anyDevice.prefix = true;
    anyDevice.needsDevice = false;
    router.RegisterRoute(NotifyType::MoveValueChanged, QLatin1String(sc::kTelmoDpiSlider), anyDevice,
                         [](RouteContext& ctx) { View(ctx).ShowTelmoDpi(ctx.split.index, SenderValue(ctx.msg), false); });
    router.RegisterRoute(NotifyType::KillFocus, QLatin1String(sc::kTelmoDpiEdit), anyDevice, [](RouteContext& ctx) {
        // Typed reference DPI is clamped from its text and shown with the flag true; dragging
        // passes false.
        const int value = fs::ClampTelmoDpiText(SenderText(ctx.msg, Finder(ctx)).toStdString());
        View(ctx).ShowTelmoDpi(ctx.split.index, value, true);
    });
}

}  // namespace

void RegisterSystemDpiRoutes(PageRouter& router, SystemRouteServices services) {
    RouteOptions confirmDefaults;
    // The defaults route is registered with a confirmation text id.
    confirmDefaults.confirmTextId = QStringLiteral("message_text_22");
    router.RegisterRoute(NotifyType::Click, QLatin1String(sc::kDefaults), confirmDefaults, [](RouteContext& ctx) {
        ResetKeyEditor(ctx);
        PostDefaults(ctx);
    });

    RegisterKeyboardRoutes(router);
    RegisterMouseSystemRoutes(router);
    RegisterDpiRoutes(router);

    RouteOptions anyDevice;
    anyDevice.prefix = true;
    anyDevice.needsDevice = false;
    // Services are resolved once at registration, so every click uses the same finder and
    // launcher; split.index picks keyboard (0) or mouse (1).
    router.RegisterRoute(NotifyType::Click, QLatin1String(sc::kDesktopSettings), anyDevice,
                         [services = WithDefaults(std::move(services))](RouteContext& ctx) {
                             OpenDesktopDeviceSettings(ctx.split.index, services, ctx.host);
                         });
}

}  // namespace pinecrest::ui
