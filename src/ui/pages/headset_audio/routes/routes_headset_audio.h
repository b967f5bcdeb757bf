#pragma once
// The headset's voice and voice-changer page routes: equaliser presets, band
// sliders, user presets (choose, save, delete), microphone and monitoring
// switches and levels, voice changer and its effect. Each runs the headset
// audio model's operation on the page's state, hands the changed state back
// to the device and shows the page afresh.
class QWidget;

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::ui {

class PageRouter;

void RegisterHeadsetAudioRoutes(PageRouter& router);

// Fills the two pages below `pageRoot` from the device's audio settings (after
// the device read its profile, after a profile switch). Other families are
// left alone.
void ShowHeadsetAudio(QWidget* pageRoot, devices::CUlviraUSBDevice& device);

}  // namespace pinecrest::ui
