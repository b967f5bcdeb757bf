#pragma once
// The verbs that act on one device's settings, as the application's pages do:
//   profiles <device> [switch N | export FILE | import FILE | reset]
//   dpi <mouse> [stage N] [set DPI]
//   macros <device> [export NAME FILE | import FILE]
//   key <device> [KEY [ASSIGNMENT]]
//   lighting <device> [mode NAME|N] [brightness 0-4] [speed 0-4] [colour RRGGBB]
// Each checks all of its input before it writes anything; a bad argument is
// one line on `err` and kExitUsage.
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/device_session.h"

namespace pinecrest::cli {

struct VerbContext {
    DeviceSession& session;
    const std::vector<std::string>& args;  // after the device name
    bool json = false;
    std::ostream& out;
    std::ostream& err;
};

int RunProfilesVerb(VerbContext& context);
int RunDpiVerb(VerbContext& context);
int RunMacrosVerb(VerbContext& context);
int RunKeyVerb(VerbContext& context);
int RunLightingVerb(VerbContext& context);

// Whether the verb with these arguments only reads (then it may run beside
// the application).
bool VerbOnlyReads(const std::string& verb, const std::vector<std::string>& args);

// What a write the device did not confirm tells the user; kExitOk when written.
int ReportWrite(const devices::WriteResult& result, const std::string& what, std::ostream& err);

}  // namespace pinecrest::cli
