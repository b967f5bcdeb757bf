#pragma once
// The input hook this desktop allows: the X11 hook on an X server with
// XInput 2, the low-level hooks on Windows, else the application's own
// window only (the page tells the user so).
#include <memory>

#include "core/platform/input_hook.h"

class QWidget;

namespace pinecrest::ui {

// `window`: the main window (it takes the keyboard while recording).
std::unique_ptr<platform::IInputHook> MakeInputHook(QWidget* window);

}  // namespace pinecrest::ui
