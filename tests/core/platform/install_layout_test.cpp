/*
 * Checks how DataFolderFor picks the data folder for a program folder. Each test builds a small
 * tree under the temporary folder, with a "bin" folder and optional "skin" or
 * "share/pinecrest/DefaultData" folders, then compares the answer with the folder it expects.
 */
#include "core/platform/install_layout.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace pinecrest::platform {
namespace {

namespace fs = std::filesystem;

class InstallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("install_layout_" + std::to_string(::getpid()));
        // The process id keeps concurrent test processes apart, and remove_all clears a tree left
        // behind by an earlier run that ended early.
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(InstallLayoutTest, BuildTreeKeepsItsDataBesideTheProgram) {
    fs::create_directories(root_ / "bin" / "skin");
    // Even when an installed copy sits next to it, the build tree's own data wins.
    fs::create_directories(root_ / "share" / "pinecrest" / "skin");
    EXPECT_EQ(DataFolderFor(root_ / "bin"), root_ / "bin");
}

TEST_F(InstallLayoutTest, InstalledTreeKeepsItsDataUnderShare) {
    fs::create_directories(root_ / "share" / "pinecrest" / "DefaultData");
    EXPECT_EQ(DataFolderFor(root_ / "bin"), root_ / "share" / "pinecrest");
}

TEST_F(InstallLayoutTest, WithoutDataTheProgramFolderIsNamed) {
    EXPECT_EQ(DataFolderFor(root_ / "bin"), root_ / "bin");
}

}  // namespace
}  // namespace pinecrest::platform
