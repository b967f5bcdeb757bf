#pragma once
// The macro page of the keyboard and the mouse as routes of the main window:
// the macro list (add, delete, rename, import, export), the step edits, the
// step menu and the recording buttons.
#include "ui/pages/macro/routes/macro_recording_shell.h"

namespace pinecrest::ui {

class PageRouter;

void RegisterMacroRoutes(PageRouter& router, MacroRecordingShell& shell);

}  // namespace pinecrest::ui
