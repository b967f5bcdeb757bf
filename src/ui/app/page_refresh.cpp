/*
 * Fills a device page with its profile (system settings, key captions and the profile page's store
 * when there is one), then flags the page so RefreshPageIfShown redoes this only while that flag
 * is set.
 */
#include "ui/app/page_refresh.h"

#include "ui/app/routes_profile.h"
#include "ui/app/routes_system_dpi.h"
#include "ui/pages/device_page.h"
#include "ui/pages/device_profile_ui.h"

namespace pinecrest::ui {

void ShowProfileOnPage(CDevicePageUI& page) {
    ShowSystemSettings(&page, page.Device());
    page.RefreshKeyCaptions();
    if (CDeviceProfileUI* profile = ProfilePageOf(&page)) profile->ShowStore();
    page.SetShowsProfile(true);
}

void RefreshPageIfShown(CDevicePageUI& page) {
    if (page.ShowsProfile()) ShowProfileOnPage(page);
}

}  // namespace pinecrest::ui
