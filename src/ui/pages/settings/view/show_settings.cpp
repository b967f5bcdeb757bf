/*
 * Fills a device page's system and DPI controls from the device's current profile through a
 * SettingsView searching below pageRoot; a null pageRoot does nothing.
 */
#include "ui/pages/settings/view/show_settings.h"

#include "core/devices/common/capabilities.h"
#include "core/features/settings/settings_operations.h"
#include "ui/pages/settings/view/settings_view.h"

namespace pinecrest::ui {

namespace fs = features::settings;

void ShowSystemSettings(QWidget* pageRoot, devices::CUlviraUSBDevice& device) {
    if (!pageRoot) return;
    SettingsView view = SettingsView::Below(pageRoot);
    // The keyboard is tried first, so a device answering both lookups shows only the keyboard
    // page; one answering neither is left alone.
    if (devices::KeyboardSystemSettings* keyboard = fs::KeyboardSettingsOf(&device)) {
        view.Show(fs::KeyboardSystemViewOf(keyboard->GetSystemStages()));
    } else if (devices::MouseSettings* mouse = fs::MouseSettingsOf(&device)) {
        view.Show(fs::MouseSystemViewOf(mouse->GetMouseSystemStages()));
        // The DPI page also takes the active stage and the device's DPI facts, from which its view
        // holds the slider range.
        view.Show(fs::DpiPageViewOf(mouse->GetDpiStages(), mouse->GetActiveDpiStage(),
                                    mouse->DpiFacts()));
    }
}

}  // namespace pinecrest::ui
