#pragma once
// What every UI test executable (tests/ui and its bus, sound and X11
// folders) needs from its process: a headless application whose settings,
// data and single-instance lock live in scratch folders, never in the real
// home, and a way to let the event loop run until something has happened.
// Header-only, since each folder builds its own executable.
#include <cstdlib>
#include <functional>
#include <memory>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "ui/kit/skin.h"
#include "ui/shell/app_paths.h"
#include "ui/shell/startup.h"

namespace pinecrest::ui::test::support {

// Offscreen Qt, and the XDG folders and temporary files under `root`.
inline void UseScratchFolders(const QByteArray& root) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_RUNTIME_DIR", root.constData(), 1);
    setenv("TMPDIR", root.constData(), 1);
}

// The process's one application, with the skin and its control classes set
// up. `name` must outlive it (a string literal).
inline std::unique_ptr<QApplication> StartHeadlessApplication(char* name) {
    static int argc = 1;
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Paths() = AppPaths::ForCurrentUser();
    Skin::Instance().Setup(Paths().SkinDir());
    RegisterControlClasses();
    return app;
}

// Runs the event loop until `done` holds (true) or `ms` pass (false).
inline bool RunEventsUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace pinecrest::ui::test::support
