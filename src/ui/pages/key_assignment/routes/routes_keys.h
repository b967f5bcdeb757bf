#pragma once
// The key assignment page of the keyboard and the mouse as routes of the main
// window: selecting a key, choosing what it does (every change is applied at
// once to the profile's key list and the captions), cancel, default, and
// saving the key table with its macros to the device on the device's worker.
namespace pinecrest::ui {

class PageRouter;

void RegisterKeyAssignmentRoutes(PageRouter& router);

}  // namespace pinecrest::ui
