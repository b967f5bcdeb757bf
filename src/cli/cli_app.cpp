#include "cli/cli_app.h"

#include <cstdio>
#include <ostream>

#include "cli/device_listing.h"
#include "cli/device_info.h"
#include "cli/simulated_devices.h"

namespace pinecrest::cli {

namespace {

void PrintUsage(std::ostream& err) {
    err << "usage: pinecrestctl [--simulate | --auto] <command>\n"
           "\n"
           "commands:\n"
           "  list                 detected interfaces and devices\n"
           "  info <device>        read and print a device's information block\n"
           "                       (device: keyboard, mouse, mousepad, headset)\n"
           "\n"
           "options:\n"
           "  --simulate           use the built-in simulated devices\n"
           "  --auto               real devices when one is present, else simulated\n";
}

}  // namespace

bool ParseArguments(const std::vector<std::string>& argv, CliOptions& options, std::ostream& err) {
    options = {};
    for (const auto& a : argv) {
        if (a == "--simulate") {
            options.backend = BackendChoice::Simulated;
        } else if (a == "--auto") {
            options.backend = BackendChoice::Auto;
        } else if (a == "-h" || a == "--help") {
            // Asked for, the usage is the answer, not an error.
            options.help = true;
            return true;
        } else if (!a.empty() && a[0] == '-') {
            err << "pinecrestctl: unknown option " << a << "\n";
            PrintUsage(err);
            return false;
        } else if (options.command.empty()) {
            options.command = a;
        } else {
            options.args.push_back(a);
        }
    }
    if (options.command == "list" && options.args.empty()) return true;
    if (options.command == "info" && options.args.size() == 1) return true;
    if (options.command.empty()) {
        err << "pinecrestctl: no command given\n";
    } else if (options.command != "list" && options.command != "info") {
        err << "pinecrestctl: unknown command " << options.command << "\n";
    } else {
        err << "pinecrestctl: wrong arguments for " << options.command << "\n";
    }
    PrintUsage(err);
    return false;
}

int RunCommand(const CliOptions& options, const std::shared_ptr<hid::IHidBackend>& backend, std::ostream& out,
               std::ostream& err) {
    if (options.help) {
        PrintUsage(out);
        return kExitOk;
    }
    if (options.command == "list") return ListDevices(backend, out, err);
    if (options.command == "info") return PrintDeviceInfo(backend, options.args.at(0), out, err);
    return kExitUsage;
}

int RunCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    CliOptions options;
    if (!ParseArguments(argv, options, err)) return kExitUsage;
    if (options.help) return RunCommand(options, nullptr, out, err);

    std::shared_ptr<hid::IHidBackend> backend;
    switch (options.backend) {
        case BackendChoice::Simulated: backend = MakeSimulatedDevices(); break;
        case BackendChoice::System: backend = hid::MakeSystemHidBackend(); break;
        case BackendChoice::Auto:
            backend = hid::MakeSystemHidBackend();
            if (!AnySupportedDevicePresent(backend)) {
                err << "No supported device found; using the simulated devices.\n";
                backend = MakeSimulatedDevices();
            }
            break;
    }
    if (!backend) {
        err << "pinecrestctl: HID access is not available on this system\n";
        return kExitCannotOpen;
    }
    return RunCommand(options, backend, out, err);
}

}  // namespace pinecrest::cli
