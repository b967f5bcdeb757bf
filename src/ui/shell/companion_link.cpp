/*
 * Carries what companion programs and the sound capture ask for to the devices in the device list,
 * on the UI thread. A change of lighting owner is pushed to each device except headsets as a host
 * flag: through the device's worker when it runs, or set directly when it is offline. Spectrum
 * frames are kept as the last frame and folded into levels, which go to the current keyboard when
 * due. A game event changes the selected device's lighting and starts a restore wait, which a 100
 * ms timer polls until the remembered mode is posted back.
 */
#include "ui/shell/companion_link.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/detection/device_tables.h"
#include "core/devices/common/usb_device.h"
#include "core/features/companion/audio_mode.h"
#include "core/features/companion/audio_parameters.h"
#include "ui/device_list/device_list.h"
#include "ui/device_list/device_operations.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/page_refresh.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/lighting/routes/lighting_post.h"
#include "ui/shell/window_messages.h"

namespace pinecrest::ui {

namespace fc = features::companion;
using detection::Family;

namespace {

// While a game event's wait runs, how often its end is looked for.
constexpr int kRestoreCheckMs = 100;

// With no primary screen, an empty QSize is passed on.
QSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

}  // namespace

CompanionLink::CompanionLink(CDeviceList& list, QObject* parent)
    : QObject(parent), list_(list), restore_(SteadyClock::Instance()) {
    restoreTimer_.setInterval(kRestoreCheckMs);
    connect(&restoreTimer_, &QTimer::timeout, this, [this] { CheckRestore(); });
    // The device is dropped from the restore wait before it is destroyed, so TakeDue never returns
    // a device that no longer exists.
    connect(&list_, &CDeviceList::DeviceDestroying, this,
            [this](devices::CUlviraUSBDevice* device) { restore_.Forget(device); });
}

CompanionLink::~CompanionLink() = default;

std::vector<devices::CUlviraUSBDevice*> CompanionLink::Devices() const {
    return list_.Devices();
}

// ---- Lighting ownership ------------------------------------------------------------

void CompanionLink::ToggleLightControl() {
    ownership_.Toggle();
    // Toggling always emits. RequestLighting emits only when Apply reports a change, but both send
    // the host flag again either way.
    emit LightingOwnerChanged(ownership_.State());
    ApplyHostFlag();
}

bool CompanionLink::RequestLighting(long long request) {
    const auto parsed = fc::LightRequestOf(request);
    // A value that does not parse changes nothing and sends no flags.
    if (!parsed) return false;
    if (ownership_.Apply(*parsed)) emit LightingOwnerChanged(ownership_.State());
    ApplyHostFlag();
    return true;
}

void CompanionLink::SetSuspended(bool suspended) {
    // Repeating the same state returns early, so the awake state and the flags are not touched
    // again.
    if (ownership_.Suspended() == suspended) return;
    ownership_.SetSuspended(suspended);
    // FeedSpectrum and GameEvent check this awake state before they act.
    SetPowerAwake(!suspended);
    ApplyHostFlag();
}

void CompanionLink::ApplyHostFlag() {
    const int flag = ownership_.HostFlag();
    for (devices::CUlviraUSBDevice* device : Devices()) {
        if (device->GetFamily() == Family::Headset) continue;
        const DeviceOperations* operations = DeviceOperations::Of(device);
        if (!operations || !operations->Running()) {
            // Offline: only the flag; the keyboard is told when it is back.
            device->SetHostLighting(flag);
            continue;
        }
        // The pointer and flag are copied into the job, which ignores its stop token and returns
        // 0.
        PostDeviceOperation(*device, this, [device, flag](std::stop_token) {
            device->SetHostLighting(flag);
            return 0;
        });
    }
}

// ---- Spectrum ---------------------------------------------------------------------

CompanionLink::FeedResult CompanionLink::FeedSpectrum(std::span<const int32_t> frame) {
    // An empty frame is ignored without an error. The length check comes before the awake check,
    // so an oversized frame is reported as TooLong even while suspended.
    if (frame.empty()) return FeedResult::Ignored;
    if (!fc::SpectrumLevels::AcceptsFrame(frame.size())) return FeedResult::TooLong;
    if (!PowerAwake()) return FeedResult::Ignored;
    // The tail past the frame is zeroed. For example, a 300-value frame after a 500-value one
    // leaves positions 300 onward at 0, not holding old values.
    std::copy(frame.begin(), frame.end(), lastFrame_.begin());
    std::fill(lastFrame_.begin() + static_cast<std::ptrdiff_t>(frame.size()), lastFrame_.end(), 0);
    // This counts every accepted frame, even when no levels are due.
    ++framesTaken_;
    const fc::SpectrumDelivery due = levels_.Feed(frame);
    // Levels reach the keyboard only when one exists, its channel is open and it has audio
    // lighting. Otherwise they are computed but the delivery count stays the same.
    if (due.keyboard) {
        devices::CUlviraUSBDevice* keyboard = CurrentKeyboard();
        devices::AudioLighting* audio =
            keyboard && keyboard->Channel().IsOpen() ? keyboard->GetAudioLighting() : nullptr;
        if (audio) {
            audio->FeedAudioLevels(levels_.Keyboard().Means());
            ++keyboardDeliveries_;
        }
    }
    // Mice take no levels yet; their count still runs as the keyboards' does.
    if (due.mouse) ++mouseDeliveries_;
    return FeedResult::Taken;
}

bool CompanionLink::FeedAudioParameters(std::span<const uint8_t> bytes) {
    const auto values = fc::AudioParametersOf(bytes);
    if (!values) return false;
    devices::CUlviraUSBDevice* keyboard = CurrentKeyboard();
    // This returns true whenever the bytes parse, even with no keyboard. Unlike FeedSpectrum, it
    // does not check whether the channel is open.
    if (devices::AudioLighting* audio = keyboard ? keyboard->GetAudioLighting() : nullptr) audio->SetAudioParams(*values);
    return true;
}

devices::CUlviraUSBDevice* CompanionLink::CurrentKeyboard() const {
    // One keyboard object per product row; looked up without building a list,
    // as this runs for every spectrum.
    return list_.DeviceOfFamilyRow(detection::FamilyRowOf(Family::Keyboard));
}

bool CompanionLink::AnyDeviceInAudioMode() const {
    // Only a device that takes levels is worth capturing for.
    for (devices::CUlviraUSBDevice* device : list_.Devices()) {
        // A device counts only when its channel is open, it has audio lighting and it shows an
        // audio mode.
        if (device->Channel().IsOpen() && device->GetAudioLighting() && fc::InAudioMode(*device)) return true;
    }
    return false;
}

// ---- Game events ------------------------------------------------------------------

void CompanionLink::PostLighting(devices::CUlviraUSBDevice& device, std::function<int()> change) {
    devices::CUlviraUSBDevice* target = &device;
    // The page is looked up again when the callback runs, so a device whose page is gone by then
    // refreshes nothing.
    PostLightingWork(device, this, PrimaryScreenSize(), std::move(change), [this, target] {
        // The lighting page shows the mode the game chose (or the one restored).
        if (CDevicePageUI* page = list_.PageOf(target)) RefreshPageIfShown(*page);
    });
}

fc::GameEventCheck CompanionLink::GameEvent(fc::GameEvent event, long long wParam, long long mode) {
    devices::CUlviraUSBDevice* device = list_.CurrentDevice();
    const fc::GameEventCheck check = fc::CheckGameEvent(device, wParam, mode);
    if (check != fc::GameEventCheck::Accepted) return check;
    // While suspended, the event is reported as accepted, but no lighting is changed and no
    // restore wait is started.
    if (!PowerAwake()) return check;
    UiTrace(QStringLiteral("%1 %2 %3").arg(QLatin1String(fc::GameEventName(event))).arg(wParam).arg(mode));
    // Both values are narrowed to int only after CheckGameEvent has passed them.
    const int w = static_cast<int>(wParam);
    const int m = static_cast<int>(mode);
    PostLighting(*device, [device, w, m] { return fc::ApplyGameEvent(*device, w, m) ? 1 : 0; });
    // The restore wait starts after the change is posted; the timer then polls it every 100 ms.
    restore_.Start(device);
    restoreTimer_.start();
    return check;
}

void CompanionLink::CheckRestore() {
    devices::CUlviraUSBDevice* device = restore_.TakeDue();
    // The timer stops as soon as nothing is pending, even on a tick that returned no device.
    if (!restore_.Pending()) restoreTimer_.stop();
    if (!device) return;
    UiTrace(QStringLiteral("game lighting over: back to the remembered mode"));
    PostLighting(*device, [device] { return fc::RestoreAfterGameEvent(*device) ? 1 : 0; });
}

// ---- Audio style colour --------------------------------------------------------------

void CompanionLink::SendAudioStyleColour(const features::lighting::AudioStyleSet& set) {
    // The colour is stored so AudioStyleColour can return it; until the first call it is {0, 1,
    // 0}.
    styleColour_ = features::lighting::AudioStyleColourToSend(set);
    emit AudioStyleColourChanged(styleColour_[0], styleColour_[1], styleColour_[2]);
}

}  // namespace pinecrest::ui
