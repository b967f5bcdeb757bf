#pragma once
// The settings pages' operations on a device: a change goes into the current
// profile's record and the profile is saved at once (on the caller's thread:
// it is a local file); sending the settings to the device is a separate call,
// WriteDeviceSettings, so the page can run it on the device's worker.
//
// Each Change… returns whether the device needs the settings written now.
#include <cstdint>
#include <optional>
#include <span>

#include "core/devices/common/write_result.h"
#include "core/features/settings/dpi_stages.h"
#include "core/features/settings/system_settings.h"

namespace pinecrest::devices {
class CUlviraUSBDevice;
class KeyboardSystemSettings;
class MouseSettings;
}  // namespace pinecrest::devices

namespace pinecrest::features::settings {

// The screen the pointer settings are meant for, taken once at start-up.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The device's keyboard or mouse settings, or null when it has none. The one
// place that asks what a device is; the routes never do.
devices::KeyboardSystemSettings* KeyboardSettingsOf(devices::CUlviraUSBDevice* device);
devices::MouseSettings* MouseSettingsOf(devices::CUlviraUSBDevice* device);

bool ChangeKeyboardSetting(devices::KeyboardSystemSettings& keyboard, KeyboardSetting setting, int value);
bool ChangeMouseSetting(devices::MouseSettings& mouse, MouseSetting setting, int value, int scrollLines);

// The DPI stage edits of dpi_stages.h on the mouse's profile. False when the
// edit was refused (nothing stored, nothing to write).
bool ChangeDpiStagePosition(devices::MouseSettings& mouse, int n, int position);
bool ChangeDpiStageActive(devices::MouseSettings& mouse, int n, bool active);
bool ChangeDpiStageColour(devices::MouseSettings& mouse, int n, uint32_t rgb);
// Also makes stage n the active one.
bool ChangeSelectedDpiStage(devices::MouseSettings& mouse, int n, std::span<const std::optional<int>> positions);

// Sends the settings of the current profile (for a mouse with the screen
// size). Device I/O: run it on the device's worker.
devices::WriteResult WriteDeviceSettings(devices::CUlviraUSBDevice& device, ScreenSize screen);
// The defaults button's device part: the key table and the settings of the
// reloaded profile. Device I/O as well; the first write that was not
// confirmed decides the result (a family without a key table sends none).
devices::WriteResult WriteDefaults(devices::CUlviraUSBDevice& device, ScreenSize screen);

}  // namespace pinecrest::features::settings
