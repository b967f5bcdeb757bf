#pragma once
// The keyboard's system settings, the mouse's system and DPI settings, the
// defaults button and the desktop's own keyboard and mouse settings, as
// routes of the main window. Each settings route reads its control through
// the view, lets the settings model change the current profile (saved at
// once) and, where the device needs it now, posts the settings write to the
// device's worker.
#include "ui/pages/settings/routes/desktop_settings_launcher.h"
#include "ui/pages/settings/view/show_settings.h"

namespace pinecrest::ui {

class PageRouter;

void RegisterSystemDpiRoutes(PageRouter& router, SystemRouteServices services = {});

}  // namespace pinecrest::ui
