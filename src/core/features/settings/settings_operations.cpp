#include "core/features/settings/settings_operations.h"

#include <vector>

#include "core/devices/keyboard_device.h"
#include "core/devices/mouse_device.h"
#include "core/devices/usb_device.h"

namespace pinecrest::features::settings {
namespace {

// Stores the stage list when the edit took it, and saves.
template <class Edit>
bool ChangeStages(devices::CUlviraMouseDevice& mouse, Edit edit) {
    std::vector<profiles::DpiStage> stages = mouse.Profile().GetDpiStages();
    if (!edit(stages)) return false;
    mouse.Profile().SetDpiStages(stages);
    mouse.SaveProfileData();
    return true;
}

}  // namespace

devices::CUlviraKeyboardDevice* KeyboardSettingsOf(devices::CUlviraUSBDevice* device) {
    return dynamic_cast<devices::CUlviraKeyboardDevice*>(device);
}

devices::CUlviraMouseDevice* MouseSettingsOf(devices::CUlviraUSBDevice* device) {
    return dynamic_cast<devices::CUlviraMouseDevice*>(device);
}

bool ChangeKeyboardSetting(devices::CUlviraKeyboardDevice& keyboard, KeyboardSetting setting, int value) {
    profiles::KeyboardSystemStages stages = keyboard.Profile().GetSystemStages();
    const bool write = ApplyKeyboardSetting(stages, setting, value);
    keyboard.Profile().SetSystemStages(stages);
    keyboard.SaveProfileData();
    return write;
}

bool ChangeMouseSetting(devices::CUlviraMouseDevice& mouse, MouseSetting setting, int value, int scrollLines) {
    profiles::MouseSystemStages stages = mouse.Profile().GetMouseSystemStages();
    const bool write = ApplyMouseSetting(stages, setting, value, scrollLines);
    mouse.Profile().SetMouseSystemStages(stages);
    mouse.SaveProfileData();
    return write;
}

bool ChangeDpiStagePosition(devices::CUlviraMouseDevice& mouse, int n, int position) {
    return ChangeStages(mouse, [&](auto& stages) { return SetStagePosition(stages, n, position); });
}

bool ChangeDpiStageActive(devices::CUlviraMouseDevice& mouse, int n, bool active) {
    return ChangeStages(mouse, [&](auto& stages) { return SetStageActive(stages, n, active); });
}

bool ChangeDpiStageColour(devices::CUlviraMouseDevice& mouse, int n, uint32_t rgb) {
    return ChangeStages(mouse, [&](auto& stages) { return SetStageColour(stages, n, rgb); });
}

bool ChangeSelectedDpiStage(devices::CUlviraMouseDevice& mouse, int n, std::span<const std::optional<int>> positions) {
    std::vector<profiles::DpiStage> stages = mouse.Profile().GetDpiStages();
    if (!SelectStage(stages, n, positions)) return false;
    mouse.Profile().SetDpiStages(stages);
    mouse.Profile().SetActiveDpiStage(n);
    mouse.SaveProfileData();
    return true;
}

devices::WriteResult WriteDeviceSettings(devices::CUlviraUSBDevice& device, ScreenSize screen) {
    if (devices::CUlviraMouseDevice* mouse = MouseSettingsOf(&device)) {
        return mouse->WriteSettings(0, 0, 1, screen.width, screen.height);
    }
    return device.WriteSettings(0, 0);
}

devices::WriteResult WriteDefaults(devices::CUlviraUSBDevice& device, ScreenSize screen) {
    const devices::WriteResult keys = device.WriteCurrentKeyTable(0);
    const devices::WriteResult settings = WriteDeviceSettings(device, screen);
    // Families without a key table send none: only a key table that was
    // sent and not confirmed counts against the defaults.
    if (keys.IsWritten() || keys.Status() == devices::WriteStatus::NotSent) return settings;
    return keys;
}

}  // namespace pinecrest::features::settings
