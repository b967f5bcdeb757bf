/*
 * Picks and starts the desktop's own keyboard or mouse settings program.
 * DesktopDeviceSettingsCommand asks the finder for each known settings program in turn and returns
 * the first one installed, with the page argument for the device kind. OpenDesktopDeviceSettings
 * launches that command or shows a notice when none is found. WithDefaults fills empty services
 * with QStandardPaths lookup and QProcess detached start.
 */
#include "ui/pages/settings/routes/desktop_settings_launcher.h"

#include <array>

#include <QProcess>
#include <QStandardPaths>

#include "ui/kit/ui_trace.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

std::optional<std::pair<QString, QStringList>> DesktopDeviceSettingsCommand(int n, const ProgramFinder& find) {
    // Only 0 and 1 are valid; an empty finder yields no command.
    if ((n != 0 && n != 1) || !find) return std::nullopt;
    const bool keyboard = n == 0;
    // The desktops whose settings have a page per input device.
    struct Candidate {
        const char* program;
        const char* keyboardPage;
        const char* mousePage;
    };
    static constexpr std::array<Candidate, 2> kCandidates{{
        {"gnome-control-center", "keyboard", "mouse"},
        {"systemsettings", "kcm_keyboard", "kcm_mouse"},
    }};
    // The order sets preference: the first program found wins.
    for (const Candidate& c : kCandidates) {
        const QString path = find(QLatin1String(c.program));
        if (!path.isEmpty()) return std::make_pair(path, QStringList{QLatin1String(keyboard ? c.keyboardPage : c.mousePage)});
    }
    return std::nullopt;
}

void OpenDesktopDeviceSettings(int n, const SystemRouteServices& services, IRouteHost& host) {
    if (n != 0 && n != 1) return;
    const auto command = DesktopDeviceSettingsCommand(n, services.find);
    if (!command) {
        UiTrace(QStringLiteral("no desktop settings program for windowdeviceset_%1").arg(n));
        host.ShowNotice(QStringLiteral("message_text_31"));
        return;
    }
    // A failed or missing launcher is only traced; the user sees no notice.
    if (!services.launch || !services.launch(command->first, command->second))
        UiTrace(QStringLiteral("could not start %1").arg(command->first));
}

SystemRouteServices WithDefaults(SystemRouteServices services) {
    if (!services.find) services.find = [](const QString& name) { return QStandardPaths::findExecutable(name); };
    if (!services.launch) {
        services.launch = [](const QString& program, const QStringList& args) {
            return QProcess::startDetached(program, args);
        };
    }
    return services;
}

}  // namespace pinecrest::ui
