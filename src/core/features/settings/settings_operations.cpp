/*
 * Carries the settings pages' edits into a device's current profile. Each Change… copies a record
 * or stage list out of the keyboard or mouse settings and lets the rules of system_settings and
 * dpi_stages alter the copy. It then stores the copy back and saves the profile. The Write…
 * functions are the separate device step: they use the mouse's own settings write when the device
 * has mouse settings, and the device's write otherwise.
 */
#include "core/features/settings/settings_operations.h"

#include <vector>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/usb_device.h"

namespace pinecrest::features::settings {
namespace {

// Stores the stage list when the edit took it, and saves.
template <class Edit>
bool ChangeStages(devices::MouseSettings& mouse, Edit edit) {
    std::vector<profiles::DpiStage> stages = mouse.GetDpiStages();
    // The edit works on a copy, so a refused edit stores nothing and saves nothing.
    if (!edit(stages)) return false;
    mouse.SetDpiStages(stages);
    mouse.SaveProfileData();
    return true;
}

}  // namespace

devices::KeyboardSystemSettings* KeyboardSettingsOf(devices::CUlviraUSBDevice* device) {
    // A null device gives null, so callers can pass whatever device they hold.
    return device ? device->GetKeyboardSystemSettings() : nullptr;
}

devices::MouseSettings* MouseSettingsOf(devices::CUlviraUSBDevice* device) {
    return device ? device->GetMouseSettings() : nullptr;
}

// Unlike the stage edits, the record is stored and saved whatever ApplyKeyboardSetting returns;
// its result only tells the caller whether the keyboard needs a write.
bool ChangeKeyboardSetting(devices::KeyboardSystemSettings& keyboard, KeyboardSetting setting, int value) {
    profiles::KeyboardSystemStages stages = keyboard.GetSystemStages();
    const bool write = ApplyKeyboardSetting(stages, setting, value);
    keyboard.SetSystemStages(stages);
    keyboard.SaveProfileData();
    return write;
}

bool ChangeMouseSetting(devices::MouseSettings& mouse, MouseSetting setting, int value, int scrollLines) {
    profiles::MouseSystemStages stages = mouse.GetMouseSystemStages();
    // As for the keyboard, only the report rate asks for a write, but every change is stored and
    // saved.
    const bool write = ApplyMouseSetting(stages, setting, value, scrollLines);
    mouse.SetMouseSystemStages(stages);
    mouse.SaveProfileData();
    return write;
}

bool ChangeDpiStagePosition(devices::MouseSettings& mouse, int n, int position) {
    return ChangeStages(mouse, [&](auto& stages) { return SetStagePosition(stages, n, position); });
}

bool ChangeDpiStageActive(devices::MouseSettings& mouse, int n, bool active) {
    return ChangeStages(mouse, [&](auto& stages) { return SetStageActive(stages, n, active); });
}

bool ChangeDpiStageColour(devices::MouseSettings& mouse, int n, uint32_t rgb) {
    return ChangeStages(mouse, [&](auto& stages) { return SetStageColour(stages, n, rgb); });
}

bool ChangeSelectedDpiStage(devices::MouseSettings& mouse, int n, std::span<const std::optional<int>> positions) {
    std::vector<profiles::DpiStage> stages = mouse.GetDpiStages();
    if (!SelectStage(stages, n, positions)) return false;
    mouse.SetDpiStages(stages);
    // Set after the stage list is stored, so the active index refers to the list that SelectStage
    // may have grown.
    mouse.SetActiveDpiStage(n);
    mouse.SaveProfileData();
    return true;
}

devices::WriteResult WriteDeviceSettings(devices::CUlviraUSBDevice& device, ScreenSize screen) {
    // A device with mouse settings is written through them, which also take the screen size; any
    // other device uses its own WriteSettings.
    if (devices::MouseSettings* mouse = MouseSettingsOf(&device)) {
        return mouse->WriteSettings(0, 0, 1, screen.width, screen.height);
    }
    return device.WriteSettings(0, 0);
}

devices::WriteResult WriteDefaults(devices::CUlviraUSBDevice& device, ScreenSize screen) {
    // The key table goes first, and the settings are sent whether or not it was confirmed, so both
    // writes are always attempted.
    devices::KeyAssignments* keyTable = device.GetKeyAssignments();
    const devices::WriteResult keys = keyTable ? keyTable->WriteCurrentKeyTable(0) : devices::WriteResult::NotSent();
    const devices::WriteResult settings = WriteDeviceSettings(device, screen);
    // Families without a key table send none: only a key table that was
    // sent and not confirmed counts against the defaults.
    if (keys.IsWritten() || keys.Status() == devices::WriteStatus::NotSent) return settings;
    return keys;
}

}  // namespace pinecrest::features::settings
