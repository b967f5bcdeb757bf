/*
 * Brings a device page up to date with its profile: system settings, headset audio, key captions,
 * lighting and the profile page's store when there is one. It then flags the page so that later
 * refreshes repeat the same steps. RefreshPageIfShown does nothing until ShowProfileOnPage has run
 * once for that page.
 */
#include "ui/pages/device/page_refresh.h"

#include "ui/pages/lighting/view/show_lighting.h"
#include "ui/pages/profile/routes/routes_profile.h"
#include "ui/pages/settings/view/show_settings.h"
#include "ui/pages/headset_audio/routes/routes_headset_audio.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/profile/view/device_profile_ui.h"

namespace pinecrest::ui {

void ShowProfileOnPage(CDevicePageUI& page) {
    ShowSystemSettings(&page, page.Device());
    ShowHeadsetAudio(&page, page.Device());
    page.RefreshKeyCaptions();
    ShowLighting(&page, page.Device());
    if (CDeviceProfileUI* profile = ProfilePageOf(&page)) profile->ShowStore();
    page.SetShowsProfile(true);
}

void RefreshPageIfShown(CDevicePageUI& page) {
    if (page.ShowsProfile()) ShowProfileOnPage(page);
}

}  // namespace pinecrest::ui
