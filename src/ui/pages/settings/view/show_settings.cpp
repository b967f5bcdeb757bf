#include "ui/pages/settings/view/show_settings.h"

#include "core/devices/keyboard_device.h"
#include "core/devices/mouse_device.h"
#include "core/features/settings/settings_operations.h"
#include "ui/pages/settings/view/settings_view.h"

namespace pinecrest::ui {

namespace fs = features::settings;

void ShowSystemSettings(QWidget* pageRoot, devices::CUlviraUSBDevice& device) {
    if (!pageRoot) return;
    SettingsView view = SettingsView::Below(pageRoot);
    if (devices::CUlviraKeyboardDevice* keyboard = fs::KeyboardSettingsOf(&device)) {
        view.Show(fs::KeyboardSystemViewOf(keyboard->Profile().GetSystemStages()));
    } else if (devices::CUlviraMouseDevice* mouse = fs::MouseSettingsOf(&device)) {
        view.Show(fs::MouseSystemViewOf(mouse->Profile().GetMouseSystemStages()));
        view.Show(fs::DpiPageViewOf(mouse->Profile().GetDpiStages(), mouse->Profile().GetActiveDpiStage(),
                                    mouse->DpiFacts()));
    }
}

}  // namespace pinecrest::ui
