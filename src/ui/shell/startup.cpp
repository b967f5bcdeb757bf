/*
 * Runs the application from start to exit on an existing QApplication. It loads private fonts and
 * claims the single-instance lock, leaving at once as a second copy. It then sweeps stale
 * temporary files, sets up the skin, the control classes and the registered messages, and runs the
 * main window's event loop. The window is shut down and destroyed inside its block, before the
 * skin is released and the fonts are removed.
 */
#include "ui/shell/startup.h"

#include <filesystem>

#include <QApplication>

#include "core/devices/data_folders.h"
#include "core/profiles/stale_temporary_files.h"

#include "ui/shell/app_paths.h"
#include "ui/shell/private_fonts.h"
#include "ui/shell/single_instance.h"
#include "ui/windows/update_info_list_item.h"
#include "ui/shell/window_messages.h"
#include "ui/controls/color_palette.h"
#include "ui/kit/control_factory.h"
#include "ui/kit/skin.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"

namespace pinecrest::ui {

void RegisterControlClasses() {
    auto& factory = ControlFactory::Instance();
    factory.RegistControl(QStringLiteral("CUpdateInfoListItemUI"),
                          [](QWidget* parent) { return new CUpdateInfoListItemUI(parent); });
    factory.RegistControl(QStringLiteral("CColorPaletteUI"), [](QWidget* parent) { return new CColorPaletteUI(parent); });
    RegisterDeviceControls();
}

int RunPinecrest(const StartupOptions& options) {
    PrivateFonts fonts;
    fonts.Load(Paths().FontDir());
    UiTrace(QStringLiteral("instance message %1").arg(UwmInstanceMsg()));

    SingleInstance instance(options.instanceName.isEmpty() ? SingleInstance::DefaultName() : options.instanceName);
    if (instance.Claim() == SingleInstance::Role::Second) {
        UiTrace(QStringLiteral("already running; asked the first copy to come forward"));
        return 0;
    }

    // Only the copy that runs sweeps: a second start has left above, and the
    // sweep spares files whose writer is still alive anyway.
    const std::filesystem::path uiData = Paths().userDataDir.toStdU16String();
    const std::filesystem::path deviceData = devices::DataRoots::ForCurrentUser().userDataRoot;
    profiles::SweepStaleTemporaryFiles(uiData);
    // When the device data root is the same path as the UI data folder, it is swept only once.
    if (deviceData != uiData) profiles::SweepStaleTemporaryFiles(deviceData);

    Skin::Instance().Setup(Paths().SkinDir());
    RegisterControlClasses();
    RegisterGuidMessages();
    // Closing the last window does not end the event loop, so exec returns only on an explicit
    // quit.
    QApplication::setQuitOnLastWindowClosed(false);

    int exitCode = 0;
    {
        CMainWnd window(options.mainWindow);
        if (window.Create()) {
            QObject::connect(&instance, &SingleInstance::ActivationRequested, &window,
                             [&window] { window.PostMessage(UwmInstanceMsg(), 0, 1); });
            if (options.onShown) {
                // The lambda holds its own connection and disconnects it on the first
                // BroughtToFront, so onShown runs at most once.
                auto connection = std::make_shared<QMetaObject::Connection>();
                *connection = QObject::connect(&window, &CMainWnd::BroughtToFront, &window, [&window, &options, connection] {
                    QObject::disconnect(*connection);
                    options.onShown(window);
                });
            }
            exitCode = QApplication::exec();
            window.Shutdown();
        } else {
            UiTrace(QStringLiteral("main window could not be built"));
        }
    }
    Skin::Instance().Release();
    fonts.Remove();
    UiTrace(QStringLiteral("exit %1").arg(exitCode));
    return 0;
}

}  // namespace pinecrest::ui
