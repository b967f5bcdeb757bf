/*
 * Picks the input hook for the build's platform and, off Windows, for the running display server.
 */
#include "ui/shell/input_hook_factory.h"

#include <QGuiApplication>

#include "ui/shell/own_window_input_hook.h"
#include "ui/shell/x11_input_hook.h"

namespace pinecrest::ui {

#if defined(_WIN32)
std::unique_ptr<platform::IInputHook> MakeWindowsInputHook();
#endif

std::unique_ptr<platform::IInputHook> MakeInputHook(QWidget* window) {
#if defined(_WIN32)
    (void)window;
    return MakeWindowsInputHook();
#else
    // The X11 hook is used only on the xcb platform with X11InputHook::Available true; any other
    // platform falls back to the own-window hook.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && X11InputHook::Available())
        return std::make_unique<X11InputHook>(window);
    return std::make_unique<OwnWindowInputHook>();
#endif
}

}  // namespace pinecrest::ui
