#pragma once
// The desktop's own keyboard and mouse settings, opened from the system pages
// ("windowdeviceset_0" keyboard, "windowdeviceset_1" mouse). Started detached:
// the program lives on after this one and is never waited for.
#include <functional>
#include <optional>
#include <utility>

#include <QString>
#include <QStringList>

namespace pinecrest::ui {

class IRouteHost;

// How a program is started (detached); tests record calls.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
// Where a program lives on PATH; empty when it is not installed.
using ProgramFinder = std::function<QString(const QString& name)>;

struct SystemRouteServices {
    ProgramLauncher launch;  // empty: QProcess::startDetached
    ProgramFinder find;      // empty: QStandardPaths::findExecutable
};

// The desktop's keyboard (n = 0) or mouse (n = 1) settings program with its
// arguments, when one is installed.
std::optional<std::pair<QString, QStringList>> DesktopDeviceSettingsCommand(int n, const ProgramFinder& find);

// Starts the program for n; without one the user is told why nothing opens
// ("message_text_31"). Other n do nothing.
void OpenDesktopDeviceSettings(int n, const SystemRouteServices& services, IRouteHost& host);

// The services with the machine's own finder and launcher where `services`
// leaves them empty.
SystemRouteServices WithDefaults(SystemRouteServices services);

}  // namespace pinecrest::ui
