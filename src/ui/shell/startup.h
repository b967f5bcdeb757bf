#pragma once
// Start-up and shutdown of the application, on an existing QApplication.
#include <functional>

#include <QString>

#include "ui/shell/main_wnd.h"

namespace pinecrest::ui {

struct StartupOptions {
    QString instanceName;  // empty: SingleInstance::DefaultName()
    MainWndOptions mainWindow;
    // Called once the main window has first come to the front (measurements).
    std::function<void(CMainWnd&)> onShown;
};

// Registers the control classes that layouts may name.
void RegisterControlClasses();

// Runs the program until "exit"; 0 on every path. A second start asks the
// first to come forward and returns at once, without a window.
int RunPinecrest(const StartupOptions& options = {});

}  // namespace pinecrest::ui
