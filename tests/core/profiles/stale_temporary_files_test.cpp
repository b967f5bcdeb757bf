// The start-up sweep of temporary files left by saves that were cut short.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

#include "core/profiles/json_file.h"
#include "core/profiles/stale_temporary_files.h"
#include "temp_folder.h"

namespace pinecrest::profiles {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// An accepted name has a non-empty file name, then ".tmp", then a pid made only of digits, an
// underscore, and a counter made only of digits, with nothing after. Pid 0 is refused, and the pid
// is checked only for accepted names.
TEST(StaleTemporaryFiles, OnlyTheExactNamePatternIsOurs) {
    struct Case {
        const char* name;
        bool ours;
        long pid;
    };
    const Case cases[] = {
        {"ProfileList.ini.tmp1234_0", true, 1234},
        {"2024_01_01_00_00_00_001.Json.tmp77_12", true, 77},
        {"ProfileList.ini", false, 0},
        {".tmp12_3", false, 0},               // no file before it
        {"a.tmp12_", false, 0},               // no counter
        {"a.tmp_3", false, 0},                // no pid
        {"a.tmp12x_3", false, 0},
        {"a.tmp12_3.bak", false, 0},
        {"notes.tmp", false, 0},
        {"a.tmp0_1", false, 0},
    };
    for (const Case& c : cases) {
        long pid = 0;
        EXPECT_EQ(IsOurTemporaryFileName(c.name, &pid), c.ours) << c.name;
        if (c.ours) {
            EXPECT_EQ(pid, c.pid) << c.name;
        }
    }
}

// The sweep removes matching files at the root and one folder down whose writer is not running. It
// leaves alone a running writer's file, a name outside the pattern, and a file two levels deep,
// even though a symlink also reaches that file, so the count is 2.
TEST(StaleTemporaryFiles, StartUpRemovesAStaleOneAndKeepsOneOfARunningWriter) {
    TempFolder scratch;
    const fs::path root = scratch.path() / "NORDA Pinecrest 104";
    const fs::path device = root / "keyboard";
    const fs::path deeper = device / "nested";
    fs::create_directories(deeper);
    const long gone = 999999;
    const long alive = 4242;
    const fs::path stale = device / ("ProfileList.ini.tmp" + std::to_string(gone) + "_0");
    const fs::path staleTop = root / ("main.ini.tmp" + std::to_string(gone) + "_3");
    const fs::path fresh = device / ("ProfileList.ini.tmp" + std::to_string(alive) + "_1");
    const fs::path userFile = device / "ProfileList.ini.tmp-notes";
    const fs::path tooDeep = deeper / ("x.Json.tmp" + std::to_string(gone) + "_0");
    for (const fs::path& p : {stale, staleTop, fresh, userFile, tooDeep}) TempFolder::WriteText(p, "x");
    fs::create_symlink(deeper, device / "link");

    // Only 4242 counts as running here, so the two files carrying 999999 are the stale ones.
    const std::set<long> running{alive};
    const std::size_t removed =
        SweepStaleTemporaryFiles(root, [&](long pid) { return running.count(pid) > 0; });
    EXPECT_EQ(removed, 2u);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleTop));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(userFile));
    EXPECT_TRUE(fs::exists(tooDeep));

    // With the real process check: this process is a running writer.
    const fs::path ours = device / ("ProfileList.ini.tmp" + std::to_string(::getpid()) + "_0");
    TempFolder::WriteText(ours, "x");
    // Without a predicate the sweep asks the system, and this process is alive, so its file stays.
    SweepStaleTemporaryFiles(root);
    EXPECT_TRUE(fs::exists(ours));
}

// This process must count as running, and pid 0 never does.
TEST(StaleTemporaryFiles, OurOwnProcessCountsAsRunning) {
    EXPECT_TRUE(ProcessIsRunning(static_cast<long>(::getpid())));
    EXPECT_FALSE(ProcessIsRunning(0));
}

}  // namespace
}  // namespace pinecrest::profiles
