#pragma once
// pinecrestctl: the command-line tool. Kept apart from main() so tests can run
// it on a simulated bus and read what it prints.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/hid/hid_backend.h"

namespace pinecrest::cli {

enum class BackendChoice { System, Simulated, Auto };

struct CliOptions {
    BackendChoice backend = BackendChoice::System;
    std::string command;            // "list", "info", "profiles", "dpi", "macros"
    std::vector<std::string> args;  // command arguments (the device first)
    bool help = false;              // -h / --help: the usage on standard output, exit 0
    bool json = false;              // --json: read verbs print one JSON document
};

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitNoDevice = 1;
inline constexpr int kExitCannotOpen = 2;
inline constexpr int kExitDeviceError = 3;
inline constexpr int kExitApplicationRunning = 4;  // the running application holds the devices
inline constexpr int kExitNoApplication = 5;       // a verb for the running application, and none runs
inline constexpr int kExitRefused = 6;             // the running application refused the request

// Parses argv; on error prints usage to `err` and returns false.
bool ParseArguments(const std::vector<std::string>& argv, CliOptions& options, std::ostream& err);

// Runs a parsed command on `backend`.
int RunCommand(const CliOptions& options, const std::shared_ptr<hid::IHidBackend>& backend, std::ostream& out,
               std::ostream& err);

// The whole tool: parse, choose the backend, run.
int RunCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace pinecrest::cli
