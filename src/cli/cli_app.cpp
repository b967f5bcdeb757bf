/*
 * Runs the pinecrestctl command line: parses the arguments into a CliOptions, picks the HID
 * backend, then sends the command to one of three handlers. Help and the running-application verbs
 * skip backend creation and run with a null backend. "list" and "info" work straight on the
 * backend. The device verbs open a DeviceSession for the named family first. Every path ends in
 * one of the kExit* codes.
 */
#include "cli/cli_app.h"

#include <cstdio>
#include <ostream>

#include "cli/device_info.h"
#include "cli/device_listing.h"
#include "cli/device_session.h"
#include "cli/running_application.h"
#include "cli/simulated_devices.h"
#include "cli/verb_companion.h"
#include "cli/verbs.h"
#include "core/devices/common/data_folders.h"

namespace pinecrest::cli {

namespace {

// Writes to whichever stream it is given: standard output when help was asked for, the error
// stream when parsing failed.
void PrintUsage(std::ostream& err) {
    err << "usage: pinecrestctl [--simulate | --auto] [--json] <command>\n"
           "\n"
           "commands (device: keyboard, mouse, mousepad, headset):\n"
           "  list                              detected interfaces and devices\n"
           "  info <device>                     read and print a device's information block\n"
           "  profiles <device>                 the device's profiles (* the selected one)\n"
           "  profiles <device> switch N        select profile N and write it to the device\n"
           "  profiles <device> export FILE     save the selected profile to FILE\n"
           "  profiles <device> import FILE     add the profile in FILE\n"
           "  profiles <device> reset           the selected profile back to its defaults\n"
           "  dpi <mouse> [stage N] [set DPI]   show the DPI stages, make stage N active, set a DPI\n"
           "  macros <device>                   the device's macros\n"
           "  macros <device> export NAME FILE  save macro NAME to FILE\n"
           "  macros <device> import FILE       add the macro in FILE\n"
           "  lighting <device>                 the lighting effect, its settings and the effects on offer\n"
           "  lighting <device> [mode NAME|N] [brightness 0-4] [speed 0-4] [colour RRGGBB]\n"
           "                                    change the lighting and write it to the device\n"
           "  key <device>                      every key and what it does\n"
           "  key <device> KEY ASSIGNMENT       give KEY a new function and write it to the device;\n"
           "                                    KEY: a, f5, lctrl, numenter, left, dpi-up, key_12, ...\n"
           "                                    ASSIGNMENT: ctrl+a, mouse:left, media:mute, system:sleep,\n"
           "                                    shortcut:copy, dpi:cycle, gun:1, macro:NAME[:hold|:x3],\n"
           "                                    fn, none, default\n"
           "\n"
           "commands for the running application (over the desktop session bus):\n"
           "  lighting take|release|status      take back or hand over the device lighting, or show who has it\n"
           "  game <start|end|kill|death> <0|1|2> <mode>\n"
           "                                    game-event lighting on the selected device (mode for 5 s)\n"
           "  devices                           the supported devices, as the application reports them\n"
           "  spectrum <file|->                 spectrum frames, one a line of up to 500 numbers\n"
           "\n"
           "options:\n"
           "  --simulate           use the built-in simulated devices\n"
           "  --auto               real devices when one is present, else simulated\n"
           "  --json               read commands print JSON\n"
           "\n"
           "Profiles and macros are the application's own (the same files). While the\n"
           "application runs it holds the real devices: commands that change something\n"
           "then stop with exit code 4 and leave everything as it was. The commands for\n"
           "the running application end with exit code 5 when none runs, 6 when it\n"
           "refuses the request.\n";
}

// Checks the command name only. "lighting" also belongs to the running-application verbs, so
// callers must test IsCompanionVerb first, as RunCommand does. Otherwise "lighting status" would
// be taken for a device called "status".
bool IsDeviceVerb(const std::string& command) {
    return command == "profiles" || command == "dpi" || command == "macros" || command == "key" || command == "lighting";
}

// Needs at least one argument, the device name; ParseArguments accepts a device verb only when
// args is non-empty.
int RunDeviceVerb(const CliOptions& options, const std::shared_ptr<hid::IHidBackend>& backend, std::ostream& out,
                  std::ostream& err) {
    const auto family = ParseFamilyName(options.args.at(0));
    if (!family) {
        err << "pinecrestctl: unknown device \"" << options.args[0] << "\" (keyboard, mouse, mousepad or headset)\n";
        return kExitUsage;
    }
    // The running-application lock is checked only for real backends and only for verbs that
    // change something. An Auto run that fell back to the simulated devices has already been
    // relabelled Simulated by RunCli, so it skips this check.
    if (options.backend != BackendChoice::Simulated && !VerbOnlyReads(options.command, options.args)) {
        if (const auto pid = RunningApplicationPid()) {
            err << "pinecrestctl: the application is running (process " << *pid
                << ") and holds the devices; make the change on its pages, or end it from its tray menu first\n";
            return kExitApplicationRunning;
        }
    }
    int code = kExitOk;
    std::unique_ptr<DeviceSession> session =
        DeviceSession::Open(backend, *family, devices::DataRoots::ForCurrentUser(), err, code);
    if (!session) return code;
    // Drops the device name, so that for "profiles mouse switch 2" the verb sees {"switch", "2"}.
    const std::vector<std::string> rest(options.args.begin() + 1, options.args.end());
    VerbContext context{*session, rest, options.json, out, err};
    if (options.command == "profiles") return RunProfilesVerb(context);
    if (options.command == "dpi") return RunDpiVerb(context);
    if (options.command == "key") return RunKeyVerb(context);
    if (options.command == "lighting") return RunLightingVerb(context);
    // IsDeviceVerb allows only five names and the other four are handled above, so anything
    // reaching this line is "macros".
    return RunMacrosVerb(context);
}

}  // namespace

// Options may appear anywhere among the words. The first word that is not an option becomes the
// command and later ones become its arguments, so "--json info mouse" and "info --json mouse"
// parse the same.
bool ParseArguments(const std::vector<std::string>& argv, CliOptions& options, std::ostream& err) {
    // Clears whatever the caller passed in, so no earlier parse can leak a flag or an argument
    // into this one.
    options = {};
    for (const auto& a : argv) {
        if (a == "--simulate") {
            options.backend = BackendChoice::Simulated;
        } else if (a == "--auto") {
            options.backend = BackendChoice::Auto;
        } else if (a == "--json") {
            options.json = true;
        } else if (a == "-h" || a == "--help") {
            // Asked for, the usage is the answer, not an error.
            options.help = true;
            // Returns at once, so the words after -h are neither read nor checked.
            return true;
        } else if (a.size() > 1 && a[0] == '-') {  // "-" alone is an argument (standard input)
            err << "pinecrestctl: unknown option " << a << "\n";
            PrintUsage(err);
            return false;
        } else if (options.command.empty()) {
            options.command = a;
        } else {
            options.args.push_back(a);
        }
    }
    // Each accepted shape returns true here: "list" with no arguments, "info" with exactly one, a
    // device verb with at least one, or a running-application verb. For example, "info" alone or
    // "info mouse extra" falls through to the error messages below.
    if (IsCompanionVerb(options.command, options.args)) return true;
    if (options.command == "list" && options.args.empty()) return true;
    if (options.command == "info" && options.args.size() == 1) return true;
    if (IsDeviceVerb(options.command) && !options.args.empty()) return true;
    // From here on the command is rejected; these branches only choose between three messages. For
    // example, "lighting" with no arguments is a known name and reports "wrong arguments for
    // lighting".
    if (options.command.empty()) {
        err << "pinecrestctl: no command given\n";
    } else if (options.command != "list" && options.command != "info" && !IsDeviceVerb(options.command) &&
               options.command != "game" && options.command != "devices" && options.command != "spectrum") {
        err << "pinecrestctl: unknown command " << options.command << "\n";
    } else {
        err << "pinecrestctl: wrong arguments for " << options.command << "\n";
    }
    PrintUsage(err);
    return false;
}

int RunCommand(const CliOptions& options, const std::shared_ptr<hid::IHidBackend>& backend, std::ostream& out,
               std::ostream& err) {
    // Help is checked before anything else, so the usage prints even when the backend is null.
    if (options.help) {
        PrintUsage(out);
        return kExitOk;
    }
    if (IsCompanionVerb(options.command, options.args)) {
        return RunCompanionVerb(options.command, options.args, options.json, out, err);
    }
    if (options.command == "list") return ListDevices(backend, out, err);
    if (options.command == "info") return PrintDeviceInfo(backend, options.args.at(0), out, err);
    if (IsDeviceVerb(options.command)) return RunDeviceVerb(options, backend, out, err);
    // This is reached only if RunCommand is called with options that ParseArguments would not have
    // accepted.
    return kExitUsage;
}

int RunCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    CliOptions options;
    if (!ParseArguments(argv, options, err)) return kExitUsage;
    // Help and the running-application verbs return before any backend is made, so they work where
    // HID access is not available.
    if (options.help) return RunCommand(options, nullptr, out, err);
    // The running application's verbs need no devices of their own.
    if (IsCompanionVerb(options.command, options.args)) return RunCommand(options, nullptr, out, err);

    std::shared_ptr<hid::IHidBackend> backend;
    switch (options.backend) {
        case BackendChoice::Simulated: backend = MakeSimulatedDevices(); break;
        case BackendChoice::System: backend = hid::MakeSystemHidBackend(); break;
        // Auto tries the system backend first. AnySupportedDevicePresent returns false for a null
        // backend, so a system without HID access also falls back to the simulated set.
        case BackendChoice::Auto:
            backend = hid::MakeSystemHidBackend();
            if (!AnySupportedDevicePresent(backend)) {
                err << "No supported device found; using the simulated devices.\n";
                backend = MakeSimulatedDevices();
                // Relabelling the choice is what lets RunDeviceVerb skip the running-application
                // check for the simulated fallback.
                options.backend = BackendChoice::Simulated;
            }
            break;
    }
    // Only a System choice can arrive here with a null backend; both other branches end with the
    // simulated set.
    if (!backend) {
        err << "pinecrestctl: HID access is not available on this system\n";
        return kExitCannotOpen;
    }
    return RunCommand(options, backend, out, err);
}

}  // namespace pinecrest::cli
