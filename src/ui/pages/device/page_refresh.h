#pragma once
// Bringing a device's pages up to date with the device's profile. The device
// reads its profile when it opens, and reads it again whenever it reports a
// change (profile switched on the device, DPI button, factory reset); every
// such event ends here, so what the pages show is always what the profile
// holds, and the routes may trust a page's controls from then on.
namespace pinecrest::ui {

class CDevicePageUI;

// Fills every page of the device from its loaded profile (system and DPI
// settings, key captions, the profile list) without notifications, and marks
// the page as showing the profile.
void ShowProfileOnPage(CDevicePageUI& page);

// The same, for a page that already showed its profile once; a page whose
// device has not read its profile yet is left alone (its values would be
// the layout's, not the user's).
void RefreshPageIfShown(CDevicePageUI& page);

}  // namespace pinecrest::ui
