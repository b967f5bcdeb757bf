/*
 * Registers the lighting page's routes on the page router: sliders, colour edits and palettes,
 * mode lists, custom key painting, audio lighting, same-mode sync and the music settings button.
 * Most handlers first get the device's Lighting through Lighting(ctx), which refuses while the
 * page shows layout values. They then update a fresh LightingView and post the record change with
 * PostLightingWork, which runs it on the device's worker in the order it was posted. The audio
 * style restorer is a function-local static that the shell sets; RestoreAudioStyles calls it.
 */
#include "ui/pages/lighting/routes/routes_lighting.h"

#include <map>
#include <memory>

#include <QPointer>
#include <QTimer>

#include "core/devices/common/usb_device.h"
#include "core/features/headset_audio/slider_write_coalescer.h"
#include "core/features/lighting/colour_edits.h"
#include "core/features/lighting/light_sync.h"
#include "core/features/lighting/lighting_operations.h"
#include "core/platform/clock.h"
#include "ui/controls/device_key_button.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/lighting/lighting_control_names.h"
#include "ui/pages/lighting/routes/lighting_post.h"
#include "ui/pages/lighting/view/lighting_view.h"
#include "ui/pages/lighting/view/show_lighting.h"
#include "ui/pages/settings/view/settings_view.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace fl = features::lighting;
namespace lc = lighting_controls;

namespace {

// A control on the page wins over a host control of the same name. Without a page, every name is
// looked up in the host.
LightingView::ControlFinder Finder(RouteContext& ctx) {
    return [page = ctx.page, host = &ctx.host](const QString& name) -> QWidget* {
        if (page) {
            if (QWidget* w = page->FindSubControl(name)) return w;
        }
        return host->FindControl(name);
    };
}
LightingView View(RouteContext& ctx) { return LightingView(Finder(ctx)); }

// A page whose controls do not show the profile yet holds the layout's
// values: storing one of them would overwrite the user's lighting.
devices::Lighting* Lighting(RouteContext& ctx) {
    devices::Lighting* lighting = fl::LightingOf(ctx.device);
    if (!lighting) return nullptr;
    if (ctx.page && !ctx.page->ShowsProfile()) {
        UiTrace(QStringLiteral("%1 ignored: the page does not show the profile yet").arg(ctx.msg.senderName));
        return nullptr;
    }
    return lighting;
}

// This is the context object for posted work: the page when the route has one, otherwise the
// control that sent the message.
QObject* Context(RouteContext& ctx) { return ctx.page ? static_cast<QObject*>(ctx.page) : ctx.msg.pSender.data(); }

void Post(RouteContext& ctx, std::function<int()> change, std::function<void()> done = {}) {
    PostLightingWork(*ctx.device, Context(ctx), ctx.host.ScreenSize(), std::move(change), std::move(done));
}

// The page's lighting record changes; the device writes it.
void Change(RouteContext& ctx, const fl::LightingChange& change) {
    devices::CUlviraUSBDevice* device = ctx.device;
    // ChangeLighting's true becomes 1, which is what makes PostLightingWork send the settings. An
    // unchanged record sends nothing.
    Post(ctx, [device, change] { return fl::ChangeLighting(*device, change) ? 1 : 0; });
}

void ChangeAudio(RouteContext& ctx, const profiles::AudioLightInfo& audio) {
    devices::CUlviraUSBDevice* device = ctx.device;
    // The audio controls show the new values before the change is posted, so the page is updated
    // at once.
    View(ctx).ShowAudio(audio);
    Post(ctx, [device, audio] { return fl::ChangeAudioLighting(*device, audio) ? 1 : 0; });
}

// The new colour was chosen on the page: the record takes it and the
// seven-colour cycle ends; every colour control shows it.
void ChooseColour(RouteContext& ctx, uint32_t rgb) {
    LightingView view = View(ctx);
    view.ShowColour(rgb);
    view.ShowSevenColour(false);
    Change(ctx, fl::LightingChange::OfColour(rgb));
}

// Packs three 8-bit channels as 0xRRGGBB. For example, Rgb(0x12, 0x34, 0x56) gives 0x123456.
uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }

void SetTarget(profiles::AudioLightInfo& a, uint32_t rgb) {
    const auto r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8), b = static_cast<uint8_t>(rgb);
    // A set ColorTypeFlags sends the colour to the foreground, otherwise to the background. For
    // example, with foreground 0xFF0000, choosing 0xFF0000 again keeps SevenColorFlags, while
    // choosing 0x00FF00 clears it.
    if (a.ColorTypeFlags) {
        // A foreground colour chosen by hand ends the audio colour cycle.
        if (Rgb(a.FgColorR, a.FgColorG, a.FgColorB) != rgb) a.SevenColorFlags = false;
        a.FgColorR = r, a.FgColorG = g, a.FgColorB = b;
    } else {
        a.BkColorR = r, a.BkColorG = g, a.BkColorB = b;
    }
}

// Slider drags: at most one write per interval while dragging, and the
// value the slider stops at always.
struct SliderDrag {
    // Decides whether an offered value is written now or held until NextDue.
    features::headset_audio::SliderWriteCoalescer coalescer;
    // A single-shot timer armed for the held value's due time.
    QTimer timer;
    // The device, context and screen come from the latest route call and are used when the timer
    // posts later.
    devices::CUlviraUSBDevice* device = nullptr;
    // A QPointer, so posting stops once the context object is gone.
    QPointer<QObject> context;
    QSize screen;
    // True for the brightness slider, false for the speed slider.
    bool brightness = true;
};

fl::LightingChange SliderChange(bool brightness, int value) {
    fl::LightingChange change;
    (brightness ? change.brightness : change.speed) = value;
    return change;
}

// Wakes when the held value may be written (rounded up to whole ms).
void StartHoldTimer(SliderDrag& drag, IClock::TimePoint now) {
    const auto due = drag.coalescer.NextDue();
    if (!due) return;
    // Rounding up keeps the timer from firing before the due time; for example, 2.3 ms left gives
    // a 3 ms wait. A due time already past gives 0 through the max below.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
    drag.timer.start(std::max<int>(0, static_cast<int>(wait.count())));
}

void PostSlider(SliderDrag& drag, int value) {
    // Nothing is posted before a route has set the device, or after the context has gone.
    if (!drag.device || !drag.context) return;
    devices::CUlviraUSBDevice* device = drag.device;
    const fl::LightingChange change = SliderChange(drag.brightness, value);
    PostLightingWork(*device, drag.context, drag.screen,
                     [device, change] { return fl::ChangeLighting(*device, change) ? 1 : 0; });
}

void RegisterSliderRoutes(PageRouter& router) {
    for (const bool brightness : {true, false}) {
        // Each slider gets its own shared state, so brightness and speed drags are coalesced
        // separately. The timer's slot holds only a weak_ptr, because a strong capture would keep
        // the state alive through its own timer.
        auto drag = std::make_shared<SliderDrag>();
        drag->brightness = brightness;
        drag->timer.setSingleShot(true);
        QObject::connect(&drag->timer, &QTimer::timeout, [weak = std::weak_ptr<SliderDrag>(drag)] {
            auto d = weak.lock();
            if (!d) return;
            const auto now = SteadyClock::Instance().Now();
            if (const auto value = d->coalescer.TakeDue(now)) PostSlider(*d, *value);
            else StartHoldTimer(*d, now);  // woke a moment early: the value is still held
        });
        const char* name = brightness ? lc::kBrightnessSlider : lc::kSpeedSlider;
        auto take = [drag](RouteContext& ctx) {
            drag->device = ctx.device;
            drag->context = Context(ctx);
            drag->screen = ctx.host.ScreenSize();
        };
        router.RegisterRoute(NotifyType::MoveValueChanged, QLatin1String(name), false, [drag, take](RouteContext& ctx) {
            if (!Lighting(ctx)) return;
            take(ctx);
            const auto now = SteadyClock::Instance().Now();
            const int value = SenderValue(ctx.msg);
            // Offer answers true when the value may be written now. Otherwise the value is held
            // and the timer is armed for its due time.
            if (drag->coalescer.Offer(value, now)) {
                PostSlider(*drag, value);
            } else {
                StartHoldTimer(*drag, now);
            }
        });
        // Released (or moved without a drag): the final value, always.
        router.RegisterRoute(NotifyType::ValueChanged, QLatin1String(name), false, [drag, take](RouteContext& ctx) {
            if (!Lighting(ctx)) return;
            take(ctx);
            // Stopping the timer first keeps a held drag value from being posted after the final
            // one.
            drag->timer.stop();
            const int value = SenderValue(ctx.msg);
            // Offering the final value and then taking with a time an hour ahead clears whatever
            // the coalescer holds. The value itself is posted directly below.
            drag->coalescer.Offer(value, SteadyClock::Instance().Now());
            drag->coalescer.TakeDue(SteadyClock::Instance().Now() + std::chrono::hours(1));
            PostSlider(*drag, value);
        });
    }
}

void RegisterColourRoutes(PageRouter& router) {
    struct Edit {
        const char* name;
        fl::ColourComponent component;
    };
    const Edit edits[] = {{lc::kEditR, fl::ColourComponent::Red},
                          {lc::kEditG, fl::ColourComponent::Green},
                          {lc::kEditB, fl::ColourComponent::Blue}};
    for (const Edit& e : edits) {
        // On focus loss the typed text is applied to a copy of the light info. The edit shows the
        // text ApplyColourEdit returns, and the resulting colour goes through ChooseColour like
        // any other choice.
        router.RegisterRoute(NotifyType::KillFocus, QLatin1String(e.name), false, [e](RouteContext& ctx) {
            devices::Lighting* lighting = Lighting(ctx);
            if (!lighting) return;
            LightingView view = View(ctx);
            profiles::LightInfo info = lighting->GetLightInfo();
            const std::string shown = fl::ApplyColourEdit(info, e.component, view.EditText(e.name).toStdString());
            view.ShowEditText(e.name, QString::fromStdString(shown));
            ChooseColour(ctx, Rgb(info.Red, info.Green, info.Blue));
        });
    }
    router.RegisterRoute(NotifyType::Other, QLatin1String(lc::kPalette), false, [](RouteContext& ctx) {
        if (ctx.msg.sType != QLatin1String("colorchanged") || !Lighting(ctx)) return;
        // wParam carries the colour; masking to 24 bits drops any high byte.
        ChooseColour(ctx, static_cast<uint32_t>(ctx.msg.wParam) & 0xFFFFFFu);
    });
    router.RegisterRoute(NotifyType::Click, QLatin1String(lc::kColourOption), true, [](RouteContext& ctx) {
        if (!Lighting(ctx)) return;
        // An option whose colour the view cannot read changes nothing.
        if (const auto rgb = View(ctx).OptionColour(ctx.msg.senderName)) ChooseColour(ctx, *rgb);
    });
    router.RegisterRoute(NotifyType::Click, QLatin1String(lc::kColourButton), false, [](RouteContext& ctx) {
        devices::Lighting* lighting = Lighting(ctx);
        if (!lighting) return;
        uint32_t chosen = 0;
        // The picker starts at the current colour, and any answer other than 1 counts as a cancel.
        if (ctx.host.OpenColorPicker(fl::ColourOf(lighting->GetLightInfo()), &chosen) != 1) return;
        ChooseColour(ctx, chosen & 0xFFFFFFu);
    });
    router.RegisterRoute(NotifyType::SelectChanged, QLatin1String(lc::kSevenColour), false, [](RouteContext& ctx) {
        if (Lighting(ctx)) Change(ctx, fl::LightingChange::OfMultiColour(SenderChecked(ctx.msg)));
    });
    // Only the option that became selected counts; the one cleared reports too.
    for (const char* name : {lc::kDirectionLeft, lc::kDirectionRight}) {
        router.RegisterRoute(NotifyType::SelectChanged, QLatin1String(name), false, [name](RouteContext& ctx) {
            if (!Lighting(ctx) || !SenderChecked(ctx.msg)) return;
            // name is compared by pointer with the constant it was registered with.
            Change(ctx, fl::LightingChange::OfDirection(name == lc::kDirectionLeft ? 1 : 0));
        });
    }
}

void RegisterModeRoutes(PageRouter& router) {
    router.RegisterRoute(NotifyType::ItemSelect, QLatin1String(lc::kModeList), false, [](RouteContext& ctx) {
        devices::Lighting* lighting = Lighting(ctx);
        const int mode = static_cast<int>(ctx.msg.wParam);
        // A negative index, meaning no selection, is ignored.
        if (!lighting || mode < 0) return;
        profiles::LightInfo info = lighting->GetLightInfo();
        fl::LightingPageContext page;
        // The control set is worked out for the new mode with the profile's current custom entry,
        // then the mode change is posted.
        page.customEntry = info.CustomGroup;
        page.sameModeFlag = true;
        View(ctx).Apply(fl::LightingControlsFor(ctx.device->GetFamily(), mode, page));
        Change(ctx, fl::LightingChange::OfMode(mode));
    });
    router.RegisterRoute(NotifyType::ItemSelect, QLatin1String(lc::kZzccList), false, [](RouteContext& ctx) {
        if (Lighting(ctx) && ctx.msg.wParam >= 0) Change(ctx, fl::LightingChange::OfZzccMode(static_cast<int>(ctx.msg.wParam)));
    });
    router.RegisterRoute(NotifyType::ItemSelect, QLatin1String(lc::kCustomList), false, [](RouteContext& ctx) {
        devices::Lighting* lighting = Lighting(ctx);
        const int entry = static_cast<int>(ctx.msg.wParam);
        // Devices without custom keys ignore this list, as do negative indices.
        if (!lighting || !fl::CustomKeysOf(ctx.device) || entry < 0) return;
        const profiles::LightInfo info = lighting->GetLightInfo();
        fl::LightingPageContext page;
        page.customEntry = entry;
        page.sameModeFlag = true;
        // The controls follow the current mode with the new entry. The worker stores the entry and
        // shows it on the device, and the settings are sent only when the record changed.
        View(ctx).Apply(fl::LightingControlsFor(ctx.device->GetFamily(), info.SelectItem, page));
        devices::CUlviraUSBDevice* device = ctx.device;
        Post(ctx, [device, entry] {
            const bool changed = fl::ChangeLighting(*device, fl::LightingChange::OfCustomGroup(entry));
            fl::ShowCustomEntry(*device, entry);
            return changed ? 1 : 0;
        });
    });
}

// The keys the user coloured are kept as the selected custom entry of the
// profile and their mask is sent.
void PaintKeys(RouteContext& ctx, std::vector<int> keys, bool all, bool on) {
    devices::Lighting* lighting = Lighting(ctx);
    if (!lighting || !fl::CustomKeysOf(ctx.device)) return;
    const profiles::LightInfo info = lighting->GetLightInfo();
    // The group and colour are read here on the UI thread, so the worker paints with what the page
    // held when the click was handled.
    const int group = info.CustomGroup;
    const uint32_t rgb = fl::ColourOf(info);
    devices::CUlviraUSBDevice* device = ctx.device;
    QPointer<CDevicePageUI> page = ctx.page;
    Post(
        ctx,
        [device, keys = std::move(keys), all, on, rgb, group] {
            if (all) fl::PaintAllCustomKeys(*device, rgb, on);
            else fl::PaintCustomKeys(*device, keys, rgb, on);
            fl::StoreCustomEntry(*device, group);
            // Answering 0 skips WriteLighting. The repaint of the page's key colours happens in
            // the completion below.
            return 0;
        },
        [page] {
            // A page closed before the work finished is skipped.
            if (page) page->PushLightColours();
        });
}

// Painting keys one by one is for the user's own entries of the custom mode.
bool PaintsKeys(RouteContext& ctx) {
    devices::Lighting* lighting = fl::LightingOf(ctx.device);
    if (!lighting || !fl::CustomKeysOf(ctx.device)) return false;
    const profiles::LightInfo info = lighting->GetLightInfo();
    // Painting is allowed only in the custom mode with a user entry, that is, at or above
    // kFirstUserCustomEntry.
    return info.SelectItem == fl::kCustomMode && info.CustomGroup >= fl::kFirstUserCustomEntry;
}

void RegisterCustomRoutes(PageRouter& router) {
    router.RegisterRoute(NotifyType::Click, QLatin1String(lc::kCustomAllOn), false,
                         [](RouteContext& ctx) { PaintKeys(ctx, {}, true, true); });
    router.RegisterRoute(NotifyType::Click, QLatin1String(lc::kCustomAllOff), false,
                         [](RouteContext& ctx) { PaintKeys(ctx, {}, true, false); });
    for (const char* picture : {lc::kKeyboardPicture, lc::kMousePicture}) {
        router.RegisterRoute(NotifyType::ClickSelectEnd, QLatin1String(picture), false, [](RouteContext& ctx) {
            std::vector<int> keys;
            QWidget* panel = ctx.msg.pSender;
            if (!panel) return;
            // Every area-selected button is cleared, even when nothing gets painted, so a
            // selection never carries over. Only names starting with key_ and ending in a number
            // add that number; for example, key_12 adds 12 and key_x is skipped.
            for (auto* key : panel->findChildren<CDeviceKeyButtonUI*>()) {
                if (!key->IsAreaSelected()) continue;
                key->SetAreaSelected(0);
                bool ok = false;
                const int index = key->objectName().section(QLatin1Char('_'), -1).toInt(&ok);
                if (ok && key->objectName().startsWith(QLatin1String("key_"))) keys.push_back(index);
            }
            // Repainting the panel removes the cleared selection from view.
            panel->update();
            if (keys.empty() || !PaintsKeys(ctx)) return;
            PaintKeys(ctx, std::move(keys), false, true);
        });
    }
}

void RegisterAudioRoutes(PageRouter& router) {
    auto current = [](RouteContext& ctx) { return Lighting(ctx); };
    router.RegisterRoute(NotifyType::ItemSelect, QLatin1String(lc::kAudioModeList), false, [current](RouteContext& ctx) {
        // The whole audio state is read from the controls and applied.
        if (devices::Lighting* l = current(ctx)) ChangeAudio(ctx, View(ctx).ReadAudio(l->GetAudioLightInfo(), true));
    });
    router.RegisterRoute(NotifyType::SelectChanged, QLatin1String(lc::kAudioSevenColour), false,
                         [current](RouteContext& ctx) {
                             if (devices::Lighting* l = current(ctx))
                                 ChangeAudio(ctx, View(ctx).ReadAudio(l->GetAudioLightInfo(), true));
                         });
    for (const char* name : {lc::kAudioBackground, lc::kAudioForeground}) {
        router.RegisterRoute(NotifyType::SelectChanged, QLatin1String(name), false, [current](RouteContext& ctx) {
            devices::Lighting* l = current(ctx);
            // Only the box that becomes checked acts, because the box being cleared reports too.
            if (!l || !SenderChecked(ctx.msg)) return;
            ChangeAudio(ctx, View(ctx).ReadAudio(l->GetAudioLightInfo(), false));
        });
    }
    router.RegisterRoute(NotifyType::Other, QLatin1String(lc::kAudioPalette), false, [current](RouteContext& ctx) {
        devices::Lighting* l = current(ctx);
        if (!l || ctx.msg.sType != QLatin1String("colorchanged")) return;
        profiles::AudioLightInfo a = l->GetAudioLightInfo();
        // The masked palette colour goes to the foreground or the background through SetTarget.
        SetTarget(a, static_cast<uint32_t>(ctx.msg.wParam) & 0xFFFFFFu);
        ChangeAudio(ctx, a);
    });
    router.RegisterRoute(NotifyType::Click, QLatin1String(lc::kAudioColourOption), true, [current](RouteContext& ctx) {
        devices::Lighting* l = current(ctx);
        if (!l) return;
        const auto rgb = View(ctx).OptionColour(ctx.msg.senderName);
        if (!rgb) return;
        profiles::AudioLightInfo a = l->GetAudioLightInfo();
        SetTarget(a, *rgb);
        ChangeAudio(ctx, a);
    });
    struct Edit {
        const char* name;
        fl::ColourComponent component;
    };
    const Edit edits[] = {{lc::kAudioEditR, fl::ColourComponent::Red},
                          {lc::kAudioEditG, fl::ColourComponent::Green},
                          {lc::kAudioEditB, fl::ColourComponent::Blue}};
    for (const Edit& e : edits) {
        router.RegisterRoute(NotifyType::KillFocus, QLatin1String(e.name), false, [current, e](RouteContext& ctx) {
            devices::Lighting* l = current(ctx);
            if (!l) return;
            LightingView view = View(ctx);
            // The edit's text is applied on top of the audio state read from the controls. The
            // typed text is written back afterwards because ChangeAudio reshows every audio
            // control first.
            profiles::AudioLightInfo a = view.ReadAudio(l->GetAudioLightInfo(), false);
            const QString typed = view.EditText(e.name);
            fl::ApplyAudioColourEdit(a, e.component, typed.toStdString());
            ChangeAudio(ctx, a);
            // The audio edits keep what was typed.
            view.ShowEditText(e.name, typed);
        });
    }
    router.RegisterRoute(NotifyType::Click, QLatin1String(lc::kBlackBackground), false, [current](RouteContext& ctx) {
        devices::Lighting* l = current(ctx);
        if (!l) return;
        profiles::AudioLightInfo a = l->GetAudioLightInfo();
        // Only the background is blacked out; the foreground and the flags stay as they were.
        a.BkColorR = a.BkColorG = a.BkColorB = 0;
        ChangeAudio(ctx, a);
    });
}

void RegisterSameModeRoute(PageRouter& router, const LightingServices& services) {
    router.RegisterRoute(NotifyType::Click, QLatin1String(lc::kSameMode), false, [services](RouteContext& ctx) {
        // The route needs the engine, the device source and a page that shows the profile.
        if (!services.sync || !services.devices || !Lighting(ctx)) return;
        const std::vector<devices::CUlviraUSBDevice*> all = services.devices();
        // StartSync returns the devices whose lighting it changed. Each one has its page reshown,
        // when it has a page, and gets an unconditional write, since the change answers 1.
        const std::vector<devices::CUlviraUSBDevice*> changed = fl::StartSync(*ctx.device, all, *services.sync);
        for (devices::CUlviraUSBDevice* device : changed) {
            if (services.pageOf) {
                if (QWidget* page = services.pageOf(device)) ShowLighting(page, *device);
            }
            // Every device's write uses the clicking page, or the sender, as its context.
            PostLightingWork(*device, Context(ctx), ctx.host.ScreenSize(), [] { return 1; });
        }
    });
}

std::function<void()>& AudioStyleRestorer() {
    // There is one restorer for the process. It is empty until the shell sets it, and
    // RestoreAudioStyles does nothing while it is empty.
    static std::function<void()> restore;
    return restore;
}

}  // namespace

void PaintClickedKey(RouteContext& ctx, int key) {
    // Keys outside 0 to kCustomKeyPositions-1 are ignored, as are pages not on a user custom
    // entry.
    if (key < 0 || key >= fl::kCustomKeyPositions || !PaintsKeys(ctx)) return;
    PaintKeys(ctx, {key}, false, true);
}

void SetAudioStyleRestorer(std::function<void()> restore) { AudioStyleRestorer() = std::move(restore); }

void RestoreAudioStyles() {
    if (AudioStyleRestorer()) AudioStyleRestorer()();
}

void RegisterLightingRoutes(PageRouter& router, LightingServices services) {
    RegisterSliderRoutes(router);
    RegisterColourRoutes(router);
    RegisterModeRoutes(router);
    RegisterCustomRoutes(router);
    RegisterAudioRoutes(router);
    RegisterSameModeRoute(router, services);
    // The music settings button opens the style window only when that service was provided.
    router.RegisterRoute(NotifyType::Click, QLatin1String(lc::kMusicSettings), false, [services](RouteContext&) {
        if (services.openAudioStyles) services.openAudioStyles();
    });
}

}  // namespace pinecrest::ui
