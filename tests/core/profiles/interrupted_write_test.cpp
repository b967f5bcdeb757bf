// A write killed at any moment must leave the old document or the new one,
// complete: never a missing or half-written profile.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/profiles/json_file.h"
#include "core/profiles/temp_folder.h"

namespace pinecrest::profiles {
namespace {

using testing::TempFolder;

// 2000 keys and 600 colour entries push the rendered text past 100000 bytes, so a write lasts long
// enough to be killed part-way. Since `version` goes into every value, the two versions differ all
// through the file.
Json::Value LargeProfile(int version) {
    Json::Value doc;
    doc["profilename"] = "Version " + std::to_string(version);
    doc["profileUUID"] = "2025_01_17_07_11_35_042";
    Json::Value& device = doc["Device"][0];
    for (Json::ArrayIndex k = 0; k < 2000; ++k) {
        device["KeyList"][k]["Assignment"] = version * 100000 + static_cast<int>(k);
        device["KeyList"][k]["DefaultAssignment"] = static_cast<int>(k);
    }
    for (Json::ArrayIndex g = 0; g < 4; ++g)
        for (Json::ArrayIndex k = 0; k < 150; ++k) device["CustomLightMode"]["LightColorInfo"][g][k]["Red"] = version;
    return doc;
}

TEST(InterruptedWriteTest, KilledWriterLeavesOldOrNewDocument) {
    TempFolder dir;
    const auto file = dir / "2025_01_17_07_11_35_042.Json";
    // Rendered once here as the exact bytes a complete write of each version leaves, to compare
    // against what survives each kill.
    const std::string versions[2] = {CJsonFile::RenderStyled(LargeProfile(1)), CJsonFile::RenderStyled(LargeProfile(2))};
    ASSERT_GT(versions[0].size(), 100000u);
    ASSERT_TRUE(CJsonFile().WriteJson(file, LargeProfile(1)));

    // A fixed seed gives the same delays on every run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    for (int round = 0; round < 12; ++round) {
        // Each round forks a child that writes versions 1 and 2 in turn forever, then kills it
        // with SIGKILL after a random 0 to 40 ms, so the child runs no cleanup.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            const CJsonFile json;
            const Json::Value docs[2] = {LargeProfile(1), LargeProfile(2)};
            // The child never leaves this loop; only the kill ends it.
            for (unsigned i = 0;; ++i) json.WriteJson(file, docs[i % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        // The file must equal one complete version byte for byte, never empty, missing or cut
        // short.
        const std::string onDisk = TempFolder::ReadText(file);
        EXPECT_TRUE(onDisk == versions[0] || onDisk == versions[1])
            << "round " << round << ": " << onDisk.size() << " bytes";
        EXPECT_TRUE(CJsonFile().ReadJson(file).isObject()) << "round " << round;
    }
}

}  // namespace
}  // namespace pinecrest::profiles
