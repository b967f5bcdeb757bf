#pragma once
// Sending the current profile's settings to the route's device: the one place
// the settings routes touch the device, so the exchange runs on the device's
// worker and never on the UI thread.
namespace pinecrest::ui {

struct RouteContext;

// Posts the settings write of the current profile (for a mouse with the
// screen size the host took at start-up).
void PostSettingsWrite(RouteContext& ctx);
// The defaults button: the key table and the settings of the reloaded profile.
void PostDefaultsWrite(RouteContext& ctx);

}  // namespace pinecrest::ui
