/*
 * Tests the command-line tool's argument parsing, and its list and info commands on a simulated
 * HID bus, including the exit codes and messages for help and for failures. RunOn follows the
 * tool's own path. It parses the arguments and returns the usage code without touching the backend
 * when they are refused; otherwise it runs the parsed command on the given backend and captures
 * both output streams. The help test calls RunCli instead, because help has to win before any
 * command runs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_app.h"
#include "cli/device_info.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::cli {
namespace {

struct Run {
    int code;
    std::string out, err;
};

Run RunOn(const std::shared_ptr<hid::IHidBackend>& backend, std::vector<std::string> argv) {
    std::ostringstream out, err;
    CliOptions options;
    // A refused command line stops here with kExitUsage, so the backend is never reached.
    if (!ParseArguments(argv, options, err)) return {kExitUsage, out.str(), err.str()};
    int code = RunCommand(options, backend, out, err);
    return {code, out.str(), err.str()};
}

TEST(CliArguments, CommandsAndOptionsAreChecked) {
    // The backend is checked only for accepted cases; refused cases must print text containing
    // "usage:".
    struct Case { std::vector<std::string> argv; bool ok; BackendChoice backend; };
    const Case cases[] = {
        {{"list"}, true, BackendChoice::System},
        {{"--simulate", "list"}, true, BackendChoice::Simulated},
        {{"--auto", "info", "mouse"}, true, BackendChoice::Auto},
        {{}, false, BackendChoice::System},
        {{"info"}, false, BackendChoice::System},
        {{"list", "extra"}, false, BackendChoice::System},
        {{"flash"}, false, BackendChoice::System},
        {{"--verbose", "list"}, false, BackendChoice::System},
    };
    for (const auto& c : cases) {
        CliOptions options;
        std::ostringstream err;
        EXPECT_EQ(ParseArguments(c.argv, options, err), c.ok) << ::testing::PrintToString(c.argv);
        if (c.ok) EXPECT_EQ(options.backend, c.backend);
        else EXPECT_NE(err.str().find("usage:"), std::string::npos);
    }
}

TEST(CliOnSimulator, ListShowsInterfacesAndOneEntryPerDevice) {
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->Plug(sim::SimDeviceKind::KeyboardWired);
    auto mouse = bus->Plug(sim::SimDeviceKind::MouseWired);
    // The receiver is plugged with the wired mouse's firmware, which is what makes it the same
    // device as the cable below.
    bus->Plug(sim::SimDeviceKind::MouseReceiver, bus->Firmware(mouse));
    auto r = RunOn(bus, {"list"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(r.out.find("vid_379a&pid_0909&mi_01&col04"), std::string::npos);
    EXPECT_NE(r.out.find("mouse (receiver)"), std::string::npos);
    // Cable and receiver of one mouse are one device.
    size_t devices = r.out.find("Devices:");
    ASSERT_NE(devices, std::string::npos);
    std::string tail = r.out.substr(devices);
    // If every line ends in a newline, three counts the heading plus one line each for the
    // keyboard and the mouse; a separate receiver entry would make it four.
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 3) << tail;
}

TEST(CliOnSimulator, InfoPrintsTheKeyboardsInformationBlock) {
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->Plug(sim::SimDeviceKind::KeyboardWired);
    // The capitalised "Keyboard" is accepted here, while the other tests use lower case.
    auto r = RunOn(bus, {"info", "Keyboard"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(r.out.find("keys in key table:  126"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("link state:         0x34"), std::string::npos) << r.out;
}

TEST(CliArguments, HelpPrintsTheUsageOnStandardOutputAndSucceeds) {
    for (const char* flag : {"--help", "-h"}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCli({flag}, out, err), kExitOk) << flag;
        EXPECT_NE(out.str().find("usage: pinecrestctl"), std::string::npos) << flag;
        EXPECT_TRUE(err.str().empty()) << flag;
    }
    // Help wins over a command that would otherwise run.
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"list", "--help"}, out, err), kExitOk);
    EXPECT_NE(out.str().find("usage: pinecrestctl"), std::string::npos);
}

TEST(CliOnSimulator, FailuresGiveAClearMessageAndANonZeroExit) {
    // An empty bus gives kExitNoDevice both for list and for a known device kind, but an unknown
    // kind such as toaster is a usage error instead.
    auto empty = std::make_shared<sim::SimHidBus>();
    auto none = RunOn(empty, {"list"});
    EXPECT_EQ(none.code, kExitNoDevice);
    EXPECT_NE(none.err.find("No supported device"), std::string::npos);

    auto missing = RunOn(empty, {"info", "mouse"});
    EXPECT_EQ(missing.code, kExitNoDevice);
    EXPECT_NE(missing.err.find("No mouse found"), std::string::npos);

    auto unknown = RunOn(empty, {"info", "toaster"});
    EXPECT_EQ(unknown.code, kExitUsage);

    auto bus = std::make_shared<sim::SimHidBus>();
    auto kb = bus->Plug(sim::SimDeviceKind::KeyboardWired);
    // replyStatus 0xFF makes the simulated keyboard refuse its commands; the error text must
    // include -102 and the exit code must be kExitDeviceError.
    bus->SetFaults(kb, {.replyStatus = 0xFF});
    auto refused = RunOn(bus, {"info", "keyboard"});
    EXPECT_EQ(refused.code, kExitDeviceError);
    EXPECT_NE(refused.err.find("-102"), std::string::npos) << refused.err;
}

TEST(CliHints, PermissionProblemsAreNamed) {
    // The hint is chosen from the path. A hidraw node that does not exist is reported as no longer
    // existing, and a simulated path as a device that did not answer.
    EXPECT_NE(OpenFailureHint("hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw-does-not-exist").find("no longer exists"),
              std::string::npos);
    EXPECT_NE(OpenFailureHint("sim#vid_379a#1").find("did not answer"), std::string::npos);
}

}  // namespace
}  // namespace pinecrest::cli
