/*
 * Tells whether a device is in an audio mode: its family's controls for the current lighting mode
 * do not hide the audio-style list.
 */
#include "core/features/companion/audio_mode.h"

#include "core/devices/common/usb_device.h"
#include "core/features/lighting/lighting_controls.h"

namespace pinecrest::features::companion {

bool InAudioMode(const devices::CUlviraUSBDevice& device) {
    const int mode = device.GetLightingSettings().mode;
    return lighting::LightingControlsFor(device.GetFamily(), mode).audioModeList != lighting::ControlState::Hidden;
}

}  // namespace pinecrest::features::companion
