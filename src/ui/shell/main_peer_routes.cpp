// The routes that the profile, system, DPI and key assignment pages register themselves; they
// come before the main window's own so their names are checked first.
#include "ui/shell/main_wnd.h"
#include "ui/pages/key_assignment/routes/routes_keys.h"
#include "ui/pages/profile/routes/routes_profile.h"
#include "ui/pages/recoil/routes/routes_recoil.h"
#include "ui/pages/settings/routes/routes_system_dpi.h"

namespace pinecrest::ui {

void CMainWnd::RegisterPeerRoutes() {
    RegisterProfileRoutes(router_);
    RegisterSystemDpiRoutes(router_);
    RegisterKeyAssignmentRoutes(router_);
    RegisterRecoilRoutes(router_);
}

}  // namespace pinecrest::ui
