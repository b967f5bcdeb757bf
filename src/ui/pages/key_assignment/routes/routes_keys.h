#pragma once
// The key assignment page of the keyboard and the mouse as routes of the main
// window: selecting a key, choosing what it does (every change is applied at
// once to the profile's key list and the captions), cancel, default, and
// saving the key table with its macros to the device on the device's worker.
#include "core/features/key_assignment/macro_names.h"

namespace pinecrest::ui {

class PageRouter;
struct RouteContext;

void RegisterKeyAssignmentRoutes(PageRouter& router);

// The key page's macro list of the page the notification came from, for the
// macro page to feed as the macro store changes (add, remove, rename). Null
// when the device has no key page.
features::key_assignment::IMacroNameObserver* KeyPageMacroNames(RouteContext& ctx);

// After the device was reset to its factory settings: the editor is hidden
// (the key it showed no longer holds what it showed) and, on a mouse, its
// fields go back to their start values.
void ResetKeyEditor(RouteContext& ctx);

}  // namespace pinecrest::ui
