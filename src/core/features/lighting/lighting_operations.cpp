/*
 * Applies lighting-page edits to a device's current profile and light records. A LightingChange is
 * merged into the stored record by Changed. ChangeLighting and ChangeAudioLighting store the
 * record, leave synchronised lighting, save the profile and re-apply the device's rendering. The
 * per-key functions copy colours between a custom entry and the device's light records in either
 * direction. WriteLighting and StoreCustomEntry are the calls that reach the hardware.
 */
#include "core/features/lighting/lighting_operations.h"

#include <algorithm>

#include "core/devices/common/usb_device.h"
#include "core/features/settings/settings_operations.h"

namespace pinecrest::features::lighting {
namespace {

// Clamps instead of wrapping: 300 gives 255 and -1 gives 0.
uint8_t Byte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

profiles::LightInfo Changed(profiles::LightInfo info, const LightingChange& change) {
    if (change.mode) info.SelectItem = Byte(*change.mode);
    if (change.brightness) info.Light = Byte(*change.brightness);
    if (change.speed) info.Speed = Byte(*change.speed);
    if (change.colour) {
        // Shifting then casting keeps one byte each. For example, 0x12A4FF gives Red 0x12, Green
        // 0xA4 and Blue 0xFF. Bits above the low 24 are dropped.
        info.Red = static_cast<uint8_t>(*change.colour >> 16);
        info.Green = static_cast<uint8_t>(*change.colour >> 8);
        info.Blue = static_cast<uint8_t>(*change.colour);
        // Choosing a colour ends the seven-colour cycle.
        info.MultiColor = false;
    }
    // This runs after the colour, so a change that sets both, as StartSync does, keeps the given
    // multiColour.
    if (change.multiColour) info.MultiColor = *change.multiColour;
    // Any non-zero direction is stored as 1.
    if (change.direction) info.Fx = *change.direction != 0 ? 1 : 0;
    if (change.zzccMode) info.ZZCCLedMode = Byte(*change.zzccMode);
    if (change.customGroup) info.CustomGroup = Byte(*change.customGroup);
    return info;
}

uint32_t ColourOf(const profiles::LightInfo& info) {
    return (uint32_t{info.Red} << 16) | (uint32_t{info.Green} << 8) | info.Blue;
}

devices::Lighting* LightingOf(devices::CUlviraUSBDevice* device) { return device ? device->GetLighting() : nullptr; }

devices::CustomKeyLighting* CustomKeysOf(devices::CUlviraUSBDevice* device) {
    return device ? device->GetCustomKeyLighting() : nullptr;
}

bool ChangeLighting(devices::CUlviraUSBDevice& device, const LightingChange& change) {
    devices::Lighting* lighting = device.GetLighting();
    if (!lighting) return false;
    const profiles::LightInfo info = Changed(lighting->GetLightInfo(), change);
    lighting->SetLightInfo(info);
    // A direct edit takes the device out of synchronised lighting, which is why StartSync sets the
    // flag again afterwards.
    device.SetLightSync(false);
    device.SaveProfileData();
    device.ApplyProfileLighting();
    // The custom mode shows the selected entry's own colours.
    if (info.SelectItem == kCustomMode) ShowCustomEntry(device, info.CustomGroup);
    return true;
}

bool ChangeAudioLighting(devices::CUlviraUSBDevice& device, const profiles::AudioLightInfo& audio) {
    devices::Lighting* lighting = device.GetLighting();
    if (!lighting) return false;
    lighting->SetAudioLightInfo(audio);
    device.SetLightSync(false);
    device.SaveProfileData();
    device.ApplyProfileLighting();
    return true;
}

devices::WriteResult WriteLighting(devices::CUlviraUSBDevice& device, int screenWidth, int screenHeight) {
    return settings::WriteDeviceSettings(device, settings::ScreenSize{screenWidth, screenHeight});
}

bool ShowCustomEntry(devices::CUlviraUSBDevice& device, int group) {
    devices::CustomKeyLighting* custom = device.GetCustomKeyLighting();
    if (!custom || group < 0) return false;
    const std::vector<profiles::PerKeyColor> colours = custom->GetCustomKeyColours(group);
    // An entry longer than 126 positions is cut to 126.
    const int n = std::min<int>(static_cast<int>(colours.size()), kCustomKeyPositions);
    for (int i = 0; i < n; ++i) {
        devices::LightRecord r = device.GetLightRecord(i);
        r.red = colours[i].Red;
        r.green = colours[i].Green;
        r.blue = colours[i].Blue;
        r.lit = colours[i].IsBright ? 1 : 0;
        device.Lights().Set(i, r);
    }
    return true;
}

int PaintCustomKeys(devices::CUlviraUSBDevice& device, std::span<const int> keys, uint32_t rgb, bool on) {
    if (!device.GetCustomKeyLighting()) return 0;
    // Positions are bounded by both 126 and the device's light count. A duplicate key is painted
    // and counted each time it appears.
    const int limit = std::min(kCustomKeyPositions, device.LightCount());
    int changed = 0;
    for (int key : keys) {
        if (key < 0 || key >= limit) continue;
        devices::LightRecord r = device.GetLightRecord(key);
        // Switching off stores black and lit 0, not the colour.
        r.red = on ? static_cast<uint8_t>(rgb >> 16) : 0;
        r.green = on ? static_cast<uint8_t>(rgb >> 8) : 0;
        r.blue = on ? static_cast<uint8_t>(rgb) : 0;
        r.lit = on ? 1 : 0;
        device.Lights().Set(key, r);
        ++changed;
    }
    return changed;
}

int PaintAllCustomKeys(devices::CUlviraUSBDevice& device, uint32_t rgb, bool on) {
    // Builds the positions 0 to 125 so that PaintCustomKeys applies its usual bounds.
    std::vector<int> keys(kCustomKeyPositions);
    for (int i = 0; i < kCustomKeyPositions; ++i) keys[i] = i;
    return PaintCustomKeys(device, keys, rgb, on);
}

int StoreCustomEntry(devices::CUlviraUSBDevice& device, int group) {
    devices::CustomKeyLighting* custom = device.GetCustomKeyLighting();
    if (!custom || group < 0) return 0;
    std::vector<profiles::PerKeyColor> colours = custom->GetCustomKeyColours(group);
    // Only the first n colours are overwritten from the records. Any later positions keep their
    // stored values.
    const int n = std::min({static_cast<int>(colours.size()), kCustomKeyPositions, device.LightCount()});
    for (int i = 0; i < n; ++i) {
        const devices::LightRecord r = device.GetLightRecord(i);
        colours[i].Red = r.red;
        colours[i].Green = r.green;
        colours[i].Blue = r.blue;
        colours[i].IsBright = r.lit ? 1 : 0;
    }
    custom->SetCustomKeyColours(group, colours);
    device.SaveProfileData();
    // The profile is saved before the mask is sent, and the channel's result is returned as is.
    return custom->WriteCustomLightMask(group);
}

}  // namespace pinecrest::features::lighting
