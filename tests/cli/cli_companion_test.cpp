// The verbs for the running application, as far as they work without one:
// which arguments make them, what is refused before the bus is asked, and
// what the user is told when no application runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/cli_app.h"
#include "cli/verb_companion.h"

namespace pinecrest::cli {
namespace {

TEST(CompanionVerbs, LightingTakeReleaseStatusComeBeforeTheDeviceVerb) {
    struct Case {
        std::vector<std::string> args;
        bool companion;
    };
    const Case cases[] = {
        {{"take"}, true},          {{"release"}, true},         {{"status"}, true},
        {{"keyboard"}, false},     {{"take", "x"}, false},      {{"keyboard", "mode", "5"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCompanionVerb("lighting", c.args), c.companion) << ::testing::PrintToString(c.args);
    }
    EXPECT_TRUE(IsCompanionVerb("game", {}));
    EXPECT_TRUE(IsCompanionVerb("devices", {}));
    EXPECT_TRUE(IsCompanionVerb("spectrum", {"-"}));
}

struct CtlRun {
    int code;
    std::string out, err;
};

CtlRun RunCtl(const std::vector<std::string>& argv) {
    std::ostringstream out, err;
    const int code = RunCli(argv, out, err);
    return {code, out.str(), err.str()};
}

TEST(CompanionVerbs, BadArgumentsAreRefusedBeforeTheApplicationIsAsked) {
    const std::vector<std::string> cases[] = {
        {"game", "start", "0"},          {"game", "respawn", "0", "1"}, {"game", "start", "3", "1"},
        {"game", "start", "0", "mode"},  {"game", "start", "0", "256"}, {"devices", "extra"},
        {"spectrum"},
    };
    for (const auto& argv : cases) {
        // A bad argument is the user's to fix even when an application runs.
        const CtlRun r = RunCtl(argv);
        EXPECT_EQ(r.code, kExitUsage) << ::testing::PrintToString(argv) << r.err;
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(CompanionVerbs, WithoutASessionBusEachSaysNoApplicationRuns) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string keep = saved ? saved : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const std::vector<std::string> cases[] = {
        {"lighting", "status"}, {"lighting", "take"}, {"game", "end", "1", "2"}, {"devices"}, {"--json", "devices"},
    };
    for (const auto& argv : cases) {
        const CtlRun r = RunCtl(argv);
        EXPECT_EQ(r.code, kExitNoApplication) << ::testing::PrintToString(argv);
        EXPECT_NE(r.err.find("no application running"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
}

}  // namespace
}  // namespace pinecrest::cli
