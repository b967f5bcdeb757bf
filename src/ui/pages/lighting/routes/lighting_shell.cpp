/*
 * Joins the lighting sync engine and the audio style store to the device list and the main window.
 * The constructor connects two list signals, registers the global audio style restorer and sets
 * the default window runner. The destructor clears that restorer before stopping the sync. Start
 * loads the styles before it starts the sync thread. The callbacks in Services all capture this,
 * so they are only usable while the shell exists.
 */
#include "ui/pages/lighting/routes/lighting_shell.h"

#include "core/devices/common/usb_device.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/windows/music_wnd.h"

namespace pinecrest::ui {

namespace fl = features::lighting;

LightingShell::LightingShell(CDeviceList& list, CWindowBase& window, QString defaultFile, QString userFile)
    : list_(list),
      window_(window),
      audioStyles_(defaultFile.toStdString(), userFile.toStdString(), &noSink_) {
    // The engine must let go of a device before it is destroyed.
    QObject::connect(&list_, &CDeviceList::DeviceDestroying, &list_,
                     [this](devices::CUlviraUSBDevice* device) { sync_.Forget(device); });
    // Fewer than two devices: nothing to synchronise with any more.
    QObject::connect(&list_, &CDeviceList::SyncAvailabilityChanged, &list_, [this](bool available) {
        // Only losing availability does anything here. Every device's sync flag is cleared, and
        // the engine is woken so it can see the flags.
        if (available) return;
        for (devices::CUlviraUSBDevice* device : list_.Devices()) device->SetLightSync(false);
        sync_.Wake();
    });
    SetAudioStyleRestorer([this] { RestoreAudioStyles(); });
    // The default runner shows the style window over the main window at the window's scale.
    runner_ = [this](fl::AudioStyleSet& set) { return RunAudioStyleWindow(&window_, window_.Scale(), set); };
}

LightingShell::~LightingShell() {
    SetAudioStyleRestorer({});
    Stop();
}

void LightingShell::Start() {
    audioStyles_.Load();
    sync_.Start();
}

void LightingShell::Stop() { sync_.Stop(); }

void LightingShell::OpenAudioStyleWindow() {
    // windowOpen_ blocks a second window while the runner has not yet returned.
    if (windowOpen_ || !runner_) return;
    windowOpen_ = true;
    // The window edits a copy. Only an answer of 1 stores it through Confirm, so a window closed
    // any other way leaves the styles unchanged.
    fl::AudioStyleSet set = audioStyles_.Get();
    if (runner_(set) == 1) audioStyles_.Confirm(set);
    windowOpen_ = false;
}

LightingServices LightingShell::Services() {
    LightingServices services;
    services.sync = &sync_;
    services.devices = [this] { return list_.Devices(); };
    services.pageOf = [this](devices::CUlviraUSBDevice* device) -> QWidget* { return list_.PageOf(device); };
    services.openAudioStyles = [this] { OpenAudioStyleWindow(); };
    return services;
}

}  // namespace pinecrest::ui
