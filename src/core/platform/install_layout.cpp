/*
 * Finds the executable's folder through the Linux /proc/self/exe link and picks the data folder
 * beside it or in the installed share tree.
 */
#include "core/platform/install_layout.h"

#include <system_error>

namespace pinecrest::platform {

namespace fs = std::filesystem;

namespace {

// Either marker is enough: tests and tools may ship only one of them.
bool HoldsProgramData(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "skin", ec) || fs::is_directory(folder / "DefaultData", ec);
}

}  // namespace

fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, "." is used, so relative paths resolve from the working
    // directory.
    if (ec || exe.empty()) return fs::path(".");
    return exe.parent_path();
}

fs::path DataFolderFor(const fs::path& programFolder) {
    if (HoldsProgramData(programFolder)) return programFolder;
    // For /usr/bin this gives /usr/share/pinecrest.
    const fs::path installed = programFolder.parent_path() / "share" / kPackageName;
    if (HoldsProgramData(installed)) return installed;
    return programFolder;
}

fs::path ProgramDataFolder() { return DataFolderFor(ProgramFolder()); }

}  // namespace pinecrest::platform
