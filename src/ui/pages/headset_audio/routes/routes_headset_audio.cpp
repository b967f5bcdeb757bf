#include "ui/pages/headset_audio/routes/routes_headset_audio.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include <QPointer>
#include <QTimer>

#include "core/audio/audio_properties.h"
#include "core/devices/common/capabilities.h"
#include "core/devices/common/usb_device.h"
#include "core/features/headset_audio/audio_availability.h"
#include "core/features/headset_audio/audio_writer.h"
#include "core/features/headset_audio/headset_audio_model.h"
#include "core/features/headset_audio/slider_write_coalescer.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/headset_audio/headset_audio_controls.h"
#include "ui/pages/headset_audio/view/headset_audio_view.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace hc = headset_audio_controls;
namespace fh = features::headset_audio;

namespace {

using Clock = std::chrono::steady_clock;

// The sliders whose drags are coalesced: the ten bands, then the microphone
// and the monitoring level.
constexpr int kMicSliderSlot = hc::kBandSliders;
constexpr int kMonitorSliderSlot = hc::kBandSliders + 1;
constexpr int kSliderSlots = hc::kBandSliders + 2;

fh::HeadsetAudioState StateOf(devices::HeadsetAudio& audio) {
    fh::HeadsetAudioState s;
    s.settings = audio.AudioSettings();
    const std::vector<int32_t>& bands = audio.Bands();
    for (std::size_t i = 0; i < s.bands.size() && i < bands.size(); ++i) s.bands[i] = bands[i];
    s.presetNames = audio.UserPresetNames();
    s.micMuted = audio.MicMuted();
    s.monitorMuted = audio.MonitorMuted();
    return s;
}

// The pages' model lives with the voice page's widget: a device page that
// goes takes its audio state along, and a page only ever edits its own
// headset. UI thread only, like the profile the model edits.
class HeadsetAudioPageState : public QObject {
public:
    HeadsetAudioPageState(QObject* parent, const devices::CUlviraUSBDevice* device, devices::HeadsetAudio& audio)
        : QObject(parent),
          device(device),
          audio(audio),
          writer(audio.Binding(), audio.AudioBuffers()),
          model(writer, audio.HeadsetProfile(), [&audio] { audio.SaveProfileData(); }) {
        setObjectName(QStringLiteral("headset_audio_page_state"));
        for (QTimer& t : timers) {
            t.setSingleShot(true);
            t.setTimerType(Qt::PreciseTimer);
        }
        Reload();
    }

    // The device's audio state and what its backend offers, afresh.
    void Reload() {
        model.Load(StateOf(audio));
        availability = fh::ProbeAudioAvailability(audio.Binding(), audio.AudioBuffers());
    }
    // The model's state back into the device, which keeps it between pages.
    void HandBack() {
        const fh::HeadsetAudioState& s = model.State();
        audio.SetAudioSettings(s.settings);
        audio.SetAudioPageState(std::vector<int32_t>(s.bands.begin(), s.bands.end()), s.presetNames, s.micMuted,
                                s.monitorMuted);
    }

    const devices::CUlviraUSBDevice* device;
    devices::HeadsetAudio& audio;
    fh::BindingAudioWriter writer;
    fh::HeadsetAudioModel model;
    fh::AudioAvailability availability;
    std::array<fh::SliderWriteCoalescer, kSliderSlots> coalescers;
    std::array<QTimer, kSliderSlots> timers;
};

QWidget* PageWidget(RouteContext& ctx, const char* name) {
    const QString n = QLatin1String(name);
    if (ctx.page) {
        if (QWidget* w = ctx.page->FindSubControl(n)) return w;
    }
    return ctx.host.FindControl(n);
}

HeadsetAudioView ViewOf(QWidget* pageRoot) { return HeadsetAudioView::Below(pageRoot); }

HeadsetAudioView View(RouteContext& ctx) {
    return HeadsetAudioView([page = QPointer<CDevicePageUI>(ctx.page), host = &ctx.host](const QString& name) {
        if (page) {
            if (QWidget* w = page->FindSubControl(name)) return w;
        }
        return host->FindControl(name);
    });
}

// The state kept on `voicePage` for `device`, made on first use.
HeadsetAudioPageState* StateOn(QWidget* voicePage, devices::CUlviraUSBDevice& device) {
    devices::HeadsetAudio* audio = device.GetHeadsetAudio();
    if (!voicePage || !audio) return nullptr;
    // No Q_OBJECT on the state (its class is local), so look it up by type.
    for (QObject* child : voicePage->children()) {
        auto* s = dynamic_cast<HeadsetAudioPageState*>(child);
        if (!s) continue;
        if (s->device == &device) return s;
        // Another device object's: a page belongs to one device object, so
        // that one is gone.
        delete s;
        break;
    }
    return new HeadsetAudioPageState(voicePage, &device, *audio);
}

HeadsetAudioPageState* State(RouteContext& ctx) {
    if (!ctx.device) return nullptr;
    return StateOn(PageWidget(ctx, hc::kVoicePage), *ctx.device);
}

void Show(RouteContext& ctx, HeadsetAudioPageState& state) {
    state.HandBack();
    View(ctx).Show(state.model.Page(), state.availability);
}

bool Checked(RouteContext& ctx) { return ctx.msg.wParam != 0; }

// A slider's value: the notification carries it; the slider itself when not.
int SliderValue(RouteContext& ctx, const QString& name) {
    return View(ctx).SliderValue(name).value_or(static_cast<int>(ctx.msg.wParam));
}

// What a slider's value drives, for the slot's writes.
void ApplySlider(HeadsetAudioPageState& s, int slot, int value) {
    if (slot < hc::kBandSliders) {
        s.model.MoveBandSlider(slot, value);
        s.model.ChangeEqBand(slot);
        return;
    }
    // While dragging the level is only heard; it is stored once let go.
    const bool mic = slot == kMicSliderSlot;
    if (mic) s.model.MoveMicrophoneSlider(value);
    else s.model.MoveMonitoringSlider(value);
    s.writer.WriteFloat(audio::Endpoint::Recording, mic ? audio::property::kMicLevel : audio::property::kMonitorLevel,
                        static_cast<float>(value) / 100.0f, mic ? audio::kAllChannels : audio::kMonitorChannel);
}

// Writes the slot's held value when its time has come, else waits for it.
void WriteHeldWhenDue(HeadsetAudioPageState& s, int slot, QPointer<CDevicePageUI> page, IRouteHost* host) {
    fh::SliderWriteCoalescer& coalescer = s.coalescers[static_cast<std::size_t>(slot)];
    const auto now = Clock::now();
    if (const auto held = coalescer.TakeDue(now)) {
        ApplySlider(s, slot, *held);
        s.HandBack();
        HeadsetAudioView([page, host](const QString& name) -> QWidget* {
            if (page) {
                if (QWidget* w = page->FindSubControl(name)) return w;
            }
            return host->FindControl(name);
        }).Show(s.model.Page(), s.availability);
        return;
    }
    const auto due = coalescer.NextDue();
    if (!due) return;
    // A timer may fire a little early; it then simply waits again.
    QTimer& timer = s.timers[static_cast<std::size_t>(slot)];
    QObject::disconnect(&timer, nullptr, nullptr, nullptr);
    QObject::connect(&timer, &QTimer::timeout, &s,
                     [&s, slot, page, host] { WriteHeldWhenDue(s, slot, page, host); });
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
    timer.start(std::max<int>(1, static_cast<int>(wait.count())));
}

// A drag step: written at once when the slot's last write is 50 ms old, else
// held and written when its time comes (the release writes the final value
// anyway).
void Dragged(RouteContext& ctx, HeadsetAudioPageState& s, int slot, int value) {
    if (s.coalescers[static_cast<std::size_t>(slot)].Offer(value, Clock::now())) {
        ApplySlider(s, slot, value);
        return;
    }
    if (s.timers[static_cast<std::size_t>(slot)].isActive()) return;
    WriteHeldWhenDue(s, slot, QPointer<CDevicePageUI>(ctx.page), &ctx.host);
}

// The drag is over: nothing held may be written after the final value.
void Released(HeadsetAudioPageState& s, int slot) {
    s.timers[static_cast<std::size_t>(slot)].stop();
    s.coalescers[static_cast<std::size_t>(slot)] = fh::SliderWriteCoalescer{};
}

}  // namespace

void ShowHeadsetAudio(QWidget* pageRoot, devices::CUlviraUSBDevice& device) {
    if (!pageRoot || !device.GetHeadsetAudio()) return;
    QWidget* voicePage = CWindowBase::FindSubControlByName(pageRoot, QLatin1String(hc::kVoicePage));
    HeadsetAudioPageState* state = StateOn(voicePage, device);
    if (!state) return;
    state->Reload();
    ViewOf(pageRoot).Show(state->model.Page(), state->availability);
}

void RegisterHeadsetAudioRoutes(PageRouter& router) {
    // Every route: headset only, on its page's state, and the page shown afresh after.
    auto route = [&router](NotifyType type, const char* name, bool prefix,
                           std::function<void(RouteContext&, HeadsetAudioPageState&)> handler) {
        RouteOptions options;
        options.prefix = prefix;
        router.RegisterRoute(type, QLatin1String(name), options, [handler](RouteContext& ctx) {
            if (!ctx.device || !ctx.device->GetHeadsetAudio()) return;
            HeadsetAudioPageState* state = State(ctx);
            if (!state) return;
            handler(ctx, *state);
            Show(ctx, *state);
        });
    };

    // ---- Equaliser ----
    route(NotifyType::SelectChanged, hc::kEqOption, true, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        // Only the option that became checked counts; the one it replaced
        // reports too.
        if (ctx.numbered && Checked(ctx)) s.model.SelectEqPreset(ctx.split.index);
    });
    route(NotifyType::MoveValueChanged, hc::kBandSlider, true, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        if (!ctx.numbered || ctx.split.index < 0 || ctx.split.index >= hc::kBandSliders) return;
        Dragged(ctx, s, ctx.split.index, static_cast<int>(ctx.msg.wParam));
    });
    route(NotifyType::ValueChanged, hc::kBandSlider, true, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        if (!ctx.numbered || ctx.split.index < 0 || ctx.split.index >= hc::kBandSliders) return;
        Released(s, ctx.split.index);
        s.model.MoveBandSlider(ctx.split.index, SliderValue(ctx, ctx.msg.senderName));
        s.model.ChangeEqBand(ctx.split.index);
    });
    route(NotifyType::ItemSelect, hc::kPresetList, false, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        s.model.ChoosePresetInList(View(ctx).SelectedPreset());
        s.model.ApplyUserPreset();
    });
    route(NotifyType::Click, hc::kSavePreset, false, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        s.model.EditPresetName(View(ctx).PresetName());
        if (s.model.SaveUserPreset() == fh::SavePresetResult::DuplicateName)
            ctx.host.ShowNotice(QLatin1String(hc::kDuplicateNameText));
    });
    route(NotifyType::Click, hc::kDeletePreset, false,
          [](RouteContext&, HeadsetAudioPageState& s) { s.model.DeleteUserPreset(); });

    // ---- Microphone and monitoring ----
    route(NotifyType::SelectChanged, hc::kMicOption, false,
          [](RouteContext&, HeadsetAudioPageState& s) { s.model.ToggleMicrophone(); });
    route(NotifyType::SelectChanged, hc::kMonitorOption, false,
          [](RouteContext&, HeadsetAudioPageState& s) { s.model.ToggleMonitoring(); });
    route(NotifyType::MoveValueChanged, hc::kMicSlider, false, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        Dragged(ctx, s, kMicSliderSlot, static_cast<int>(ctx.msg.wParam));
    });
    route(NotifyType::MoveValueChanged, hc::kMonitorSlider, false, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        Dragged(ctx, s, kMonitorSliderSlot, static_cast<int>(ctx.msg.wParam));
    });
    route(NotifyType::ValueChanged, hc::kMicSlider, false, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        Released(s, kMicSliderSlot);
        s.model.MoveMicrophoneSlider(SliderValue(ctx, QLatin1String(hc::kMicSlider)));
        s.model.SetMicrophoneLevel();
    });
    route(NotifyType::ValueChanged, hc::kMonitorSlider, false, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        Released(s, kMonitorSliderSlot);
        s.model.MoveMonitoringSlider(SliderValue(ctx, QLatin1String(hc::kMonitorSlider)));
        s.model.SetMonitoringLevel();
    });

    // ---- Voice changer ----
    route(NotifyType::SelectChanged, hc::kMagicEnable, false, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        s.model.SetVoiceChangerOption(View(ctx).IsChecked(hc::kMagicEnable));
        s.model.SetVoiceChanger();
    });
    route(NotifyType::SelectChanged, hc::kMagicOption, true, [](RouteContext& ctx, HeadsetAudioPageState& s) {
        if (ctx.numbered && Checked(ctx)) s.model.SelectVoiceEffect(ctx.split.index);
    });
}

}  // namespace pinecrest::ui
